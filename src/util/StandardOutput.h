#ifndef DORV_STANDARDOUTPUT_H
#define DORV_STANDARDOUTPUT_H

#include <cstddef>
#include <string>

// Standard output of both programs.  std::cout is rerouted (install) into a
// buffer that reaches descriptor 1 at each flush; the output builders hand
// over whole texts (an answer set together with its cost line) with write.
// Every write runs with SIGINT, SIGTERM and SIGXCPU held back, so the kill
// handler never finds a text half written: a kill that comes meanwhile is
// handled as soon as the text is out.  The first write that fails ends the
// process at once with "Generic error: Cannot write to standard output."
// (110).
namespace StandardOutput {

// Reroutes std::cout; called once at the start of each program.
void install();

// Writes text whole (after whatever std::cout holds).
void write(const std::string& text);
void write(const char* data, size_t size);

// For the kill handler: writes text that is ready with write(2) alone; if
// that fails, the error line on standard error and the end of the process
// with 110.
void writeFromSignalHandler(const char* data, size_t size);

// The signals of the kill handler held back (or let through again); the
// calls nest.
void holdSignals();
void releaseSignals();

// For the tests that kill the programs while they print: at most this many
// bytes per write(2), and a function called after each one (with the
// signals still held back).  0 and null in the programs.
extern size_t chunkLimit;
extern void (*afterChunk)();

}

#endif
