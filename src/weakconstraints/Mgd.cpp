#include "weakconstraints/Mgd.h"

#include "Solver.h"
#include "weakconstraints/HeavyLevels.h"

unsigned Mgd::run()
{
    if(levelTooHeavyForBounds(solver, level_)) return runWithOll(solver, disjCoresPreprocessing);
    solver.sortOptimizationLiterals(level_);
    unsigned models = 0;
    unsigned result;
    while((result = solver.solve(assumptions)) == COHERENT)
    {
        foundAnswerSet(solver.computeCostOfModel(level_));
        ++models;

        // The best cost so far without the part fixed before the level.
        // At most the sum of the level's weights, which is below 2^63 here.
        uint64_t bound = static_cast<uint64_t>(ub_ - solver.getPrecomputedCost(level_));
        if(bound == 0 || solver.getCurrentDecisionLevel() == 0) break;

        std::vector<Literal> literals;
        std::vector<uint64_t> weights;
        for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level_); ++i)
        {
            OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
            if(solver.getDecisionLevel(data.lit) == 0)
            {
                // Fixed true: paid by every model, so out of the bound.
                if(solver.isTrue(data.lit)) bound -= data.weight < bound ? data.weight : bound;
                continue;
            }
            if(data.removed || solver.isTrue(data.lit))
            {
                literals.push_back(data.lit);
                weights.push_back(data.weight);
                data.removed = 1;
            }
        }
        resetSolver();
        Var id = addAuxVariable();
        processAndAddAggregate(createAggregate(id, literals, weights), bound);
        assumptions.push_back(Literal(id, NEGATIVE));
    }
    resetSolver();
    // A search stopped by a limit proves nothing about cheaper models.
    if(result == INTERRUPTED) return INTERRUPTED;
    if(models == 0) return INCOHERENT;
    createAggregateFromOptimizationLiterals();
    return OPTIMUM_FOUND;
}
