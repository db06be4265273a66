#ifndef DORV_HEAVYLEVELS_H
#define DORV_HEAVYLEVELS_H

#include "Solver.h"

// The slack counters of an aggregate reach about twice its bound and the
// sum of its weights, so a bound aggregate over a level whose weights sum
// to 2^63 or more would wrap round.  The model-guided algorithms leave such
// a level to the core-guided oll, whose aggregates count with unit weights.
bool levelTooHeavyForBounds(Solver& solver, unsigned level);
// Optimizes the current level with oll: 0 no model, OPTIMUM_FOUND, or
// INTERRUPTED.
unsigned runWithOll(Solver& solver, bool disjCoresPreprocessing);

#endif
