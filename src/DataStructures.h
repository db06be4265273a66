#ifndef DORV_DATASTRUCTURES_H
#define DORV_DATASTRUCTURES_H

#include <utility>
#include "Literal.h"
#include "stl/Vector.h"
#include "stl/WatchedList.h"

class Clause;
class Propagator;
class PostPropagator;

// Everything the engine keeps per literal.  Each list is visited when the
// literal becomes FALSE.
struct DataStructures
{
    DataStructures() : isOptimizationLiteral_(false) {}

    // Clauses watching this literal (at position 0 or 1).
    WatchedList<Clause*> variableWatchedLists;
    // Every stored input clause containing the literal; only until
    // preprocessing ends.
    Vector<Clause*> variableAllOccurrences;
    Vector<PostPropagator*> variablePostPropagators;
    // Propagators with the watch position they want back.
    Vector<std::pair<Propagator*, int> > variablePropagators;
    // For each binary clause (this literal v other), the other literal.
    Vector<Literal> variableBinaryClauses;
    bool isOptimizationLiteral_;
};

#endif
