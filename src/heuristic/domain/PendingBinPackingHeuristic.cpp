// Stand-in until the bin-packing heuristic exists: decides by activity.
// Delete this file when BinPackingHeuristic.cpp defines the builder.
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/MinisatHeuristic.h"

Heuristic* createBinPackingHeuristic(Solver& solver)
{
    return new domain::MinisatHeuristic(solver);
}
