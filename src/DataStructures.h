#ifndef DORV_DATASTRUCTURES_H
#define DORV_DATASTRUCTURES_H

#include <utility>
#include "Literal.h"
#include "stl/Vector.h"
#include "stl/WatchedList.h"

class Clause;
class Propagator;
class PostPropagator;

// What the first two propagation stages read per literal, side by side in
// one flat table indexed by literal: the clauses watching the literal (at
// position 0 or 1) and, for each binary clause (this literal v other), the
// other literal.  Both are visited when the literal becomes FALSE.
struct LiteralWatches
{
    WatchedList<Clause*> variableWatchedLists;
    Vector<Literal> variableBinaryClauses;
};

// The rest the engine keeps per literal (a flat table too).  Each list is
// visited when the literal becomes FALSE.
struct DataStructures
{
    DataStructures() : isOptimizationLiteral_(false) {}

    // Every stored input clause containing the literal; only until
    // preprocessing ends.
    Vector<Clause*> variableAllOccurrences;
    Vector<PostPropagator*> variablePostPropagators;
    // Propagators with the watch position they want back.
    Vector<std::pair<Propagator*, int> > variablePropagators;
    bool isOptimizationLiteral_;
};

#endif
