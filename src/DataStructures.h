#ifndef DORV_DATASTRUCTURES_H
#define DORV_DATASTRUCTURES_H

#include <utility>
#include "Literal.h"
#include "stl/ChunkPool.h"
#include "stl/Vector.h"
#include "stl/WatchedList.h"

class Clause;
class Propagator;
class PostPropagator;

// What the first two propagation stages read per literal, side by side in
// one flat table indexed by literal, half a cache line per literal: for
// each binary clause (this literal v other) the other literal, and the
// clauses watching the literal (at position 0 or 1).  Both are visited when
// the literal becomes FALSE.
struct alignas(32) LiteralWatches
{
    Vector<Literal> variableBinaryClauses;
    WatchedList<Clause*> variableWatchedLists;
};

static_assert(sizeof(LiteralWatches) == 32, "the lists of a literal fill half a cache line");

// The propagators of a literal with the watch position they want back, and
// its post-propagators; only literals that have some get a record.
struct LiteralListeners
{
    Vector<std::pair<Propagator*, int> > variablePropagators;
    Vector<PostPropagator*> variablePostPropagators;
};

// What the preprocessor keeps per literal (a flat table too, freed when
// preprocessing ends).  The lists take their storage from the engine's
// occurrence pool.
typedef PoolVector<Clause*> OccurrenceList;
struct DataStructures
{
    // Every stored input clause containing the literal.
    OccurrenceList variableAllOccurrences;
};

#endif
