#include "weakconstraints/HeavyLevels.h"

#include "weakconstraints/Oll.h"

bool levelTooHeavyForBounds(Solver& solver, unsigned level)
{
    const uint64_t limit = UINT64_C(1) << 63;
    uint64_t sum = solver.getPrecomputedCost(level);
    if(sum >= limit) return true;
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level); ++i)
    {
        uint64_t w = solver.getOptimizationLiteral(level, i).weight;
        if(w >= limit - sum) return true;
        sum += w;
    }
    return false;
}

unsigned runWithOll(Solver& solver, bool disjCoresPreprocessing)
{
    Oll oll(solver);
    oll.setDisjCoresPreprocessing(disjCoresPreprocessing);
    return oll.run();
}
