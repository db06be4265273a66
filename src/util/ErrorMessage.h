#ifndef DORV_ERRORMESSAGE_H
#define DORV_ERRORMESSAGE_H

#include <string>

// Fatal-error reporters.  Each writes one line "<kind>: <message>" to standard
// error and ends the process at once: 110 for a generic error, 100 for
// malformed input.  Nothing is cleaned up and no output builder is told.
class ErrorMessage
{
public:
    static constexpr int GENERIC_ERROR_EXIT_CODE = 110;
    static constexpr int PARSING_ERROR_EXIT_CODE = 100;

    [[noreturn]] static void errorGeneric(const char* message);
    [[noreturn]] static void errorGeneric(const std::string& message) { errorGeneric(message.c_str()); }
    [[noreturn]] static void errorDuringParsing(const char* message);
    [[noreturn]] static void errorDuringParsing(const std::string& message) { errorDuringParsing(message.c_str()); }

    // Flushes standard output; a generic error when anything written to it
    // could not be written (a full disk, a closed descriptor).
    static void checkStandardOutput();

    // Called in place of ending the process when set (the fuzz targets
    // throw from it to go on with the next input); it must not return.
    using FatalHook = void (*)(int exitCode, const char* kind, const char* message);
    static FatalHook fatalHook;

    // From then on, an allocation that fails anywhere, and a std::bad_alloc
    // that nothing catches, is the generic error "Out of memory." (110)
    // rather than an abort.
    static void reportOutOfMemory();
};

#endif
