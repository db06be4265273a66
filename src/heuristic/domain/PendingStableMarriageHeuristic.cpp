// Stand-in until the stable-marriage heuristic exists: decides by activity.
// Delete this file when StableMarriageHeuristic.cpp defines the builder.
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/MinisatHeuristic.h"

Heuristic* createStableMarriageHeuristic(Solver& solver, float, unsigned, unsigned, unsigned)
{
    return new domain::MinisatHeuristic(solver);
}
