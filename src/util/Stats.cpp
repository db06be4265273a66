/*
 * Times the phases of a run and writes them with the engine's counters as one line. startPhase
 * records monotonic start times, and print turns them into lengths and formats everything by hand
 * into a stack buffer.
 */
#include "util/Stats.h"

#ifdef DORV_STATS

#include <atomic>
#include <cstdint>
#include <time.h>
#include <unistd.h>
#include "Solver.h"

namespace dorv {
namespace stats {

namespace {

// Start of each phase in nanoseconds, 0 while it has not started.
volatile int64_t phaseStart[3] = {0, 0, 0};
std::atomic<bool> printed(false);

int64_t now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

// Appends text at p; returns the new end.
char* put(char* p, const char* text)
{
    while(*text) *p++ = *text++;
    return p;
}

char* putNumber(char* p, uint64_t n)
{
    char digits[24];
    int k = 0;
    // Digits come out lowest first and are copied back in reverse; do-while makes 0 print as "0".
    do { digits[k++] = char('0' + n % 10); n /= 10; } while(n > 0);
    while(k > 0) *p++ = digits[--k];
    return p;
}

// Seconds with three decimals.
char* putSeconds(char* p, int64_t ns)
{
    if(ns < 0) ns = 0;
    // Truncates, does not round: 1234567890 ns is 1234 ms and prints as 1.234.
    uint64_t ms = (uint64_t)(ns / 1000000);
    p = putNumber(p, ms / 1000);
    *p++ = '.';
    unsigned rest = (unsigned)(ms % 1000);
    *p++ = char('0' + rest / 100);
    *p++ = char('0' + rest / 10 % 10);
    *p++ = char('0' + rest % 10);
    return p;
}

// Length of a phase: from its start to the start of the next started one
// (or to end).
int64_t length(int phase, int64_t end)
{
    if(phaseStart[phase] == 0) return 0;
    // A skipped phase is passed over: with READ at 100, SEARCH at 500 and no PREPROCESS, READ
    // lasts 400 and PREPROCESS 0.
    for(int next = phase + 1; next < 3; ++next)
        if(phaseStart[next] != 0) return phaseStart[next] - phaseStart[phase];
    return end - phaseStart[phase];
}

}

void startPhase(Phase phase) { phaseStart[phase] = now(); }

void print(const Solver& solver)
{
    // The atomic exchange lets only the first caller through, even if a signal interrupts print.
    if(printed.exchange(true)) return;
    int64_t end = now();
    // Labels, four 20-digit counters and three times need at most 208 characters.
    char line[256];
    char* p = line;
    p = put(p, "c stats decisions ");
    p = putNumber(p, solver.numberOfChoices);
    p = put(p, " conflicts ");
    p = putNumber(p, solver.conflicts);
    p = put(p, " propagations ");
    p = putNumber(p, solver.propagations);
    p = put(p, " restarts ");
    p = putNumber(p, solver.numberOfRestarts);
    p = put(p, " read_s ");
    p = putSeconds(p, length(READ, end));
    p = put(p, " preprocess_s ");
    p = putSeconds(p, length(PREPROCESS, end));
    p = put(p, " search_s ");
    p = putSeconds(p, length(SEARCH, end));
    *p++ = '\n';
    ssize_t ignored = write(STDERR_FILENO, line, p - line);
    (void)ignored;
}

}
}

#endif
