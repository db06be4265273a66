#ifndef DORV_SCHEDULES_H
#define DORV_SCHEDULES_H

#include <cstdint>

// The engine's schedules and limits: when learned clauses are deleted, when
// the search restarts, when watch lists are trimmed and the learned-clause
// arena compacted, and how far the preprocessor goes.  The engine reads them
// only through schedules().
//
// A build with -DDORV_TEST_SCHEDULES=ON (the sanitizer builds of the tests)
// takes them from the environment variable DORV_TEST_SCHEDULES, a list of
// name=value separated by ',' (names as in Schedules.cpp), so a test can make
// them tiny and reach rare paths on small inputs; it also counts how often
// those paths ran and, when DORV_TEST_COUNTERS names a file, appends one
// line of counters to it at exit.  Any other build has the defaults below as
// constants and no counters.
namespace dorv {

struct Schedules
{
    // Glucose policy: deletion rounds, restarts and restart blocking.
    int firstReduce = 2000;
    int incReduce = 300;
    int specialIncReduce = 1000;
    unsigned lbdQueueSize = 50;
    unsigned trailQueueSize = 5000;
    double restartMargin = 0.8;
    double blockingMargin = 1.4;
    uint64_t blockingAfter = 10000;
    // Minisat policy: restart unit and the learned-clause limit.
    unsigned restartUnit = 0; // 0: the unit asked for (100 from the options)
    double learnedSizeFactor = 1.0 / 3.0;
    unsigned learnedSizeAdjustStart = 100;
    // Watch lists are trimmed at every trimEvery-th restart; tightTrim cuts
    // every list with spare room, not only those with more than twice.
    unsigned trimEvery = 16;
    bool tightTrim = false;
    // The arena is compacted at every chance, not only when worth it.
    bool compactAlways = false;
    // Level-0 simplification after every restart, not rationed.
    bool simplifyAlways = false;
    // Preprocessor limits.
    unsigned maxVariablesForSimplification = 250000;
    unsigned subsumptionLimit = 1000;
    unsigned manyOccurrences = 8;
    unsigned maxLiteralsOfCandidate = 300;
};

#ifdef DORV_TEST_SCHEDULES
const Schedules& schedules();

// Counters of the paths the test schedules are meant to reach.
struct PathCounters
{
    uint64_t restarts = 0;
    uint64_t deletionRounds = 0;
    uint64_t learnedDeleted = 0;       // by deletion rounds
    uint64_t reasonsDeleted = 0;       // of those, clauses still a reason: a fault
    uint64_t simplifications = 0;      // level-0 simplifications that ran
    uint64_t satisfiedRemoved = 0;     // clauses they removed
    uint64_t compactions = 0;          // compactions that moved the arena
    uint64_t trims = 0;                // trims of the watch lists
    uint64_t listsTrimmed = 0;         // lists they cut
    uint64_t blockedRestarts = 0;
    uint64_t preprocessings = 0;       // preprocessor passes run
    uint64_t preprocessingsSkipped = 0;// passes skipped for too many variables
    uint64_t eliminated = 0;           // variables eliminated
};
PathCounters& pathCounters();
#define DORV_PATH_COUNT(statement) statement
#else
inline constexpr Schedules defaultSchedules{};
constexpr const Schedules& schedules() { return defaultSchedules; }
#define DORV_PATH_COUNT(statement)
#endif

}

#endif
