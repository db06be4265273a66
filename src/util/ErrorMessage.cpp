#include "util/ErrorMessage.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

[[noreturn]] void report(const char* kind, const char* message, int exitCode)
{
    std::fprintf(stderr, "%s: %s\n", kind, message);
    std::fflush(stderr);
    std::exit(exitCode);
}

void outOfMemory()
{
    // No memory is left for destructors or exit handlers: what has been
    // printed is flushed, then the process ends at once.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", "Generic error", "Out of memory.");
    std::fflush(stderr);
    std::_Exit(ErrorMessage::GENERIC_ERROR_EXIT_CODE);
}

}

void ErrorMessage::errorGeneric(const char* message)
{
    report("Generic error", message, GENERIC_ERROR_EXIT_CODE);
}

void ErrorMessage::errorDuringParsing(const char* message)
{
    report("Error during parsing", message, PARSING_ERROR_EXIT_CODE);
}

void ErrorMessage::reportOutOfMemory()
{
    std::set_new_handler(outOfMemory);
}
