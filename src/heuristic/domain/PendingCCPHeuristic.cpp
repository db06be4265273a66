// Stand-in until the combined configuration heuristic exists: decides by activity.
// Delete this file when CCPHeuristic.cpp defines the builder.
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/MinisatHeuristic.h"

Heuristic* createCCPHeuristic(Solver& solver, bool, bool)
{
    return new domain::MinisatHeuristic(solver);
}
