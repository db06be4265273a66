#include "weakconstraints/Oll.h"

#include "Solver.h"
#include "util/Options.h"

unsigned Oll::run()
{
    if(disjCoresPreprocessing && !disjointCorePreprocessing()) return INCOHERENT;
    if(dorv::Options::stratification && solver.isWeighted(level_)) return runWeighted();
    return runUnweighted();
}

unsigned Oll::runUnweighted()
{
    solver.sortOptimizationLiterals(level_);
    computeAssumptions();
    initInUnsatCore();
    solver.setComputeUnsatCores(true);
    solver.turnOffSimplifications();

    unsigned result = solveRelaxingCores();
    // Only a complete model is an answer set.
    if(result != COHERENT) return result;
    // The first model is already optimal: with the remaining soft literals assumed false, it pays
    // only what the cores have put into the lower bound.
    foundAnswerSet(solver.computeCostOfModel(level_));
    return OPTIMUM_FOUND;
}

unsigned Oll::solveRelaxingCores()
{
    unsigned result;
    while((result = solver.solve(assumptions)) == INCOHERENT)
    {
        // foundUnsat is virtual, so a subclass can relax cores its own way inside this loop.
        if(!foundUnsat()) return INCOHERENT;
        clearAssumptions();
        solver.sortOptimizationLiterals(level_);
        computeAssumptions();
    }
    return result == COHERENT ? COHERENT : INTERRUPTED;
}

unsigned Oll::runWeighted()
{
    solver.sortOptimizationLiterals(level_);
    changeWeight();
    solver.sortOptimizationLiterals(level_);
    computeAssumptionsStratified();
    initInUnsatCore();
    solver.setComputeUnsatCores(true);
    solver.turnOffSimplifications();

    do
    {
        unsigned result = solver.solve(assumptions);
        if(result == COHERENT)
        {
            foundAnswerSet(solver.computeCostOfModel(level_));
            resetSolver();
            // While weight is not 0 a model only improves the upper bound, and the search goes on
            // with the next weight.
            if(weight == 0) return OPTIMUM_FOUND;
            if(solver.numberOfOptimizationLiterals(level_) == 0)
            {
                weight = 0;
                return OPTIMUM_FOUND;
            }
            changeWeight();
            if(weight == 0) return OPTIMUM_FOUND;
        }
        else if(result == INCOHERENT)
        {
            if(!foundUnsat()) return INCOHERENT;
        }
        else
            return INTERRUPTED;
        clearAssumptions();
        solver.sortOptimizationLiterals(level_);
        computeAssumptionsStratified();
    } while(ub_ != lb_);
    // The bounds have met, through a cheaper model or a raised lower bound, so no further search
    // is needed.
    return OPTIMUM_FOUND;
}

bool Oll::stampCore()
{
    ++numberOfCalls;
    const Clause* core = solver.getUnsatCore();
    if(core == nullptr || core->size() == 0) return false;

    solver.clearConflictStatus();
    // Back at level 0 only permanent values remain, which the truth tests in processCoreOll rely
    // on.
    solver.unrollToZero();
    for(unsigned i = 0; i < core->size(); ++i) visit((*core)[i].getVariable());
    return true;
}

bool Oll::foundUnsat()
{
    if(!stampCore()) return false;

    // For weights 5 and 3, m is 3: lb_ rises by 3 and the first literal stays soft with weight 2.
    uint64_t m = computeMinWeight();
    std::vector<Literal> literals;
    std::vector<uint64_t> weights;
    unsigned k = 0;
    if(!processCoreOll(literals, weights, m, k)) return false;

    incrementLb(m);
    solver.foundLowerBound(lb_);
    // The aggregate keeps true core literals plus true counters at k or below. For k = 3 there are
    // two counters: one true literal leaves both free to be true, two force one counter false, and
    // that costs m.
    return addAggregateOll(literals, weights, k + 1, m);
}

bool Oll::processCoreOll(std::vector<Literal>& literals, std::vector<uint64_t>& weights, uint64_t m, unsigned& k)
{
    Clause* coreClause = solver.newClause();
    bool trivial = false;

    unsigned n = solver.numberOfOptimizationLiterals(level_);
    for(unsigned i = 0; i < n; ++i)
    {
        OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        if(data.removed || !visited(data.lit)) continue;
        Literal lit = data.lit;
        uint64_t w = data.weight;
        literals.push_back(lit);
        weights.push_back(1);
        data.removed = 1;
        if(solver.isTrue(lit)) trivial = true;
        if(!solver.isFalse(lit)) coreClause->addLiteral(lit);
        // The part of the weight that the lower bound does not pay yet.
        if(w > m) solver.addOptimizationLiteral(lit, w - m, level_, true);
    }

    k = literals.size();
    if(k >= 2)
    {
        std::vector<Var> counters(k);
        for(unsigned j = 1; j < k; ++j)
        {
            counters[j] = addAuxVariable();
            literals.push_back(Literal(counters[j], POSITIVE));
            weights.push_back(1);
            solver.addOptimizationLiteral(Literal(counters[j], NEGATIVE), m, level_, true);
        }
        // The true counters form a prefix.
        for(unsigned j = k - 1; j >= 2; --j)
        {
            Clause* order = solver.newClause(2);
            order->addLiteral(Literal(counters[j], NEGATIVE));
            order->addLiteral(Literal(counters[j - 1], POSITIVE));
            solver.addClauseRuntime(order);
        }
    }

    if(trivial)
    {
        Clause::destroy(coreClause);
        return true;
    }
    return solver.addClauseRuntime(coreClause);
}

bool Oll::addAggregateOll(const std::vector<Literal>& literals, const std::vector<uint64_t>& weights, uint64_t bound, uint64_t m)
{
    // A core of one literal has no counters: its clause and the raised lower bound settle it.
    if(literals.size() == 1) return true;
    Var id = addAuxVariable();
    processAndAddAggregate(createAggregate(id, literals, weights), bound);
    solver.addClauseRuntime(Literal(id, NEGATIVE));
    return true;
}
