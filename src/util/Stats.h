#ifndef DORV_STATS_H
#define DORV_STATS_H

// Counters for benchmarking, built with -DDORV_STATS=ON.  At exit (or on a
// kill signal) the programs write one line to standard error:
//   c stats decisions D conflicts C propagations P restarts R read_s X preprocess_s Y search_s Z
// Without DORV_STATS every hook is empty and no counter exists.

class Solver;

#ifdef DORV_STATS
#define DORV_STAT(statement) statement
#else
#define DORV_STAT(statement)
#endif

namespace dorv {
namespace stats {

enum Phase { READ = 0, PREPROCESS = 1, SEARCH = 2 };

#ifdef DORV_STATS
// The given phase starts now (the previous one, if any, ends).
void startPhase(Phase phase);
// Writes the line for the engine; async-signal-safe (write(2) only), so the
// signal handler may call it.  The line is written at most once.
void print(const Solver& solver);
#else
inline void startPhase(Phase) {}
inline void print(const Solver&) {}
#endif

}
}

#endif
