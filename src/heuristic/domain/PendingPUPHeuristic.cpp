// Stand-in until the partner-units heuristic exists: decides by activity.
// Delete this file when PUPHeuristic.cpp defines the builder.
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/MinisatHeuristic.h"

Heuristic* createPUPHeuristic(Solver& solver, bool, bool, bool, bool)
{
    return new domain::MinisatHeuristic(solver);
}
