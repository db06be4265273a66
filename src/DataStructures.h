#ifndef DORV_DATASTRUCTURES_H
#define DORV_DATASTRUCTURES_H

#include <cstdint>
#include <utility>
#include "Literal.h"
#include "stl/Vector.h"
#include "stl/WatchedList.h"

class Clause;
class Propagator;
class PostPropagator;

// An entry of a watch list: the clause, and a literal of it (by index)
// that may let the walk leave the clause alone.  When the entry was last
// written, at walk number stamp, blocker was the clause's other watched
// literal.  A watched literal only moves while its own list is walked, so
// as long as blocker's list has not been walked since that number, blocker
// is still the other watch; if it is also true, the walk would have kept
// the clause as it is.  Stamp 0 says nothing.  Entries compare by clause.
struct Watch
{
    Watch() : clause(nullptr), blocker(0), stamp(0) {}
    Watch(Clause* c) : clause(c), blocker(0), stamp(0) {}
    Watch(Clause* c, uint32_t otherIndex, uint32_t walk) : clause(c), blocker(otherIndex), stamp(walk) {}
    bool operator==(const Watch& w) const { return clause == w.clause; }
    bool operator!=(const Watch& w) const { return clause != w.clause; }

    Clause* clause;
    uint32_t blocker;
    uint32_t stamp;
};

// What the four propagation stages read per literal, side by side in one
// flat table indexed by literal, one cache line per literal: for each
// binary clause (this literal v other) the other literal, the clauses
// watching the literal (at position 0 or 1), the propagators with the watch
// position they want back, and the post-propagators.  All are visited when
// the literal becomes FALSE.
struct alignas(64) LiteralWatches
{
    Vector<Literal> variableBinaryClauses;
    WatchedList<Watch> variableWatchedLists;
    Vector<std::pair<Propagator*, int> > variablePropagators;
    Vector<PostPropagator*> variablePostPropagators;
};

static_assert(sizeof(LiteralWatches) == 64, "the lists of a literal fill one cache line");

// The rest the engine keeps per literal (a flat table too).
struct DataStructures
{
    DataStructures() : isOptimizationLiteral_(false) {}

    // Every stored input clause containing the literal; only until
    // preprocessing ends.
    Vector<Clause*> variableAllOccurrences;
    bool isOptimizationLiteral_;
};

#endif
