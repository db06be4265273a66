#include "util/ErrorMessage.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void report(const char* kind, const char* message, int exitCode)
{
    std::fprintf(stderr, "%s: %s\n", kind, message);
    std::fflush(stderr);
    std::exit(exitCode);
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
