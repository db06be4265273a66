#ifndef DORV_DOMAIN_HEURISTICFACTORIES_H
#define DORV_DOMAIN_HEURISTICFACTORIES_H

// Builders of the problem-specific heuristics of dorv-domain.  Each one is
// defined next to its heuristic (e.g. BinPackingHeuristic.cpp); see the top
// of HeuristicSelection.cpp for how a heuristic that is still missing is
// stood in for.

class Solver;
class Heuristic;

// Display names, in the line "<name> will not be used because the input was
// not in the correct format" of a heuristic that lacks its atoms.
constexpr const char* PUP_HEURISTIC_NAME = "PuP heuristic";
constexpr const char* COLOURING_HEURISTIC_NAME = "colouring heuristic ";
constexpr const char* BINPACKING_HEURISTIC_NAME = "bin packing heuristic";
constexpr const char* CCP_HEURISTIC_NAME = "ccp heuristic";
constexpr const char* SM_HEURISTIC_NAME = "stable marriage heuristic";

Heuristic* createBinPackingHeuristic(Solver& solver);
Heuristic* createColouringHeuristic(Solver& solver);
Heuristic* createCCPHeuristic(Solver& solver, bool orderFromSources, bool matchingFirst);
Heuristic* createPUPHeuristic(Solver& solver, bool quickPup, bool quickPupStar, bool pred, bool predStar);
Heuristic* createStableMarriageHeuristic(Solver& solver, float pRandom, unsigned maxSteps, unsigned restartSeconds,
                                         unsigned neighbourhoodSeconds);

#endif
