#include "util/ErrorMessage.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>

ErrorMessage::FatalHook ErrorMessage::fatalHook = nullptr;

namespace {

[[noreturn]] void report(const char* kind, const char* message, int exitCode)
{
    if (ErrorMessage::fatalHook != nullptr)
        ErrorMessage::fatalHook(exitCode, kind, message);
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

std::terminate_handler previousTerminate = nullptr;

// A std::bad_alloc thrown without the new handler (an array size that cannot
// be represented, for one) and never caught ends as running out does.
void onTerminate()
{
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        }
        catch (const std::bad_alloc&) {
            outOfMemory();
        }
        catch (...) {
        }
    }
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

}

void ErrorMessage::checkStandardOutput()
{
    std::cout.flush();
    bool failed = !std::cout.good();
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        failed = true;
    if (failed)
        errorGeneric("Cannot write to standard output.");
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
    previousTerminate = std::set_terminate(onTerminate);
}
