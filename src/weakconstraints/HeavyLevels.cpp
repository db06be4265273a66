/*
 * Detects levels too heavy for a bound aggregate and runs oll on a level instead.
 */
#include "weakconstraints/HeavyLevels.h"

#include "weakconstraints/Oll.h"

bool levelTooHeavyForBounds(Solver& solver, unsigned level)
{
    const Cost limit = static_cast<Cost>(1) << 63;
    Cost sum = solver.getPrecomputedCost(level);
    // Stops at 2^63, before further weights could wrap the sum back below the limit.
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level) && sum < limit; ++i)
        sum += solver.getOptimizationLiteral(level, i).weight;
    return sum >= limit;
}

unsigned runWithOll(Solver& solver, bool disjCoresPreprocessing)
{
    Oll oll(solver);
    oll.setDisjCoresPreprocessing(disjCoresPreprocessing);
    return oll.run();
}
