// Stand-in until the graph-colouring heuristic exists: decides by activity.
// Delete this file when ColouringHeuristic.cpp defines the builder.
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/MinisatHeuristic.h"

Heuristic* createColouringHeuristic(Solver& solver)
{
    return new domain::MinisatHeuristic(solver);
}
