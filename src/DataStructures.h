#ifndef DORV_DATASTRUCTURES_H
#define DORV_DATASTRUCTURES_H

#include <utility>
#include "Literal.h"
#include "stl/Vector.h"
#include "stl/WatchedList.h"

class Clause;
class Propagator;
class PostPropagator;

// What the four propagation stages read per literal, side by side in one
// flat table indexed by literal, one cache line per literal: for each
// binary clause (this literal v other) the other literal, the clauses
// watching the literal (at position 0 or 1), the propagators with the watch
// position they want back, and the post-propagators.  All are visited when
// the literal becomes FALSE.
struct alignas(64) LiteralWatches
{
    Vector<Literal> variableBinaryClauses;
    WatchedList<Clause*> variableWatchedLists;
    Vector<std::pair<Propagator*, int> > variablePropagators;
    Vector<PostPropagator*> variablePostPropagators;
};

static_assert(sizeof(LiteralWatches) == 64, "the lists of a literal fill one cache line");

// What the preprocessor keeps per literal (a flat table too, freed when
// preprocessing ends).
struct DataStructures
{
    // Every stored input clause containing the literal.
    Vector<Clause*> variableAllOccurrences;
};

#endif
