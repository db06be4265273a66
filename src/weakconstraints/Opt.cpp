#include "weakconstraints/Opt.h"

#include "Aggregate.h"
#include "Solver.h"
#include "weakconstraints/HeavyLevels.h"

unsigned Opt::run()
{
    if(levelTooHeavyForBounds(solver, level_)) return runWithOll(solver, disjCoresPreprocessing);
    solver.sortOptimizationLiterals(level_);
    if(!disableprefchoices_) solver.addPreferredChoicesFromOptimizationLiterals(level_);

    unsigned models = 0;
    unsigned result;
    while((result = solver.solve(assumptions)) == COHERENT)
    {
        Cost cost = solver.computeCostOfModel(level_);
        foundAnswerSet(cost);
        ++models;
        // A model without assumptions and decisions is the only one left.
        if(cost == 0 || solver.getCurrentDecisionLevel() == 0 || !updateOptimizationAggregate(cost)) break;
    }
    // A search stopped by a limit proves nothing about cheaper models.
    if(result == INTERRUPTED) return INTERRUPTED;
    if(models == 0) return INCOHERENT;
    return completedLevel() ? OPTIMUM_FOUND : OPTIMUM_FOUND_STOP;
}

bool Opt::updateOptimizationAggregate(Cost cost)
{
    Cost precomputed = solver.getPrecomputedCost(level_);
    if(precomputed >= cost) return false;
    resetSolver();
    // At most the sum of the level's weights, which is below 2^63 here.
    uint64_t bound = static_cast<uint64_t>(cost - precomputed);
    if(aggregate != nullptr) return aggregate->updateBound(solver, bound);
    createOptimizationAggregate(bound);
    return true;
}

void Opt::createOptimizationAggregate(uint64_t bound)
{
    std::vector<Literal> literals;
    std::vector<uint64_t> weights;
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level_); ++i)
    {
        const OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        literals.push_back(data.lit);
        weights.push_back(data.weight);
    }
    varId = addAuxVariable();
    Var id = addAuxVariable();
    // Guard false forces id false, and with it the bound.
    Clause* guard = solver.newClause(2);
    guard->addLiteral(Literal(varId, POSITIVE));
    guard->addLiteral(Literal(id, NEGATIVE));
    solver.addClauseRuntime(guard);
    aggregate = createAggregate(id, literals, weights);
    processAndAddAggregate(aggregate, bound);
    assumptions.push_back(Literal(varId, NEGATIVE));
}

bool Opt::completedLevel()
{
    resetSolver();
    solver.removePrefChoices();
    aggregate = nullptr;
    varId = 0;
    return createAggregateFromOptimizationLiterals();
}
