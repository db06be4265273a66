#include "util/ErrorMessage.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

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
