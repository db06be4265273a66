#include "weakconstraints/WeakInterface.h"

#include "Aggregate.h"
#include "Solver.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/Options.h"

Cost WeakInterface::lb_ = 0;
Cost WeakInterface::ub_ = NO_COST;
unsigned WeakInterface::level_ = 0;
std::vector<Cost> WeakInterface::bestCosts_;
std::vector<Cost> WeakInterface::printedCosts_;

// weight starts at the maximum, so the first changeWeight() call can pick the largest weight of
// the level.
WeakInterface::WeakInterface(Solver& s)
    : solver(s), numberOfCalls(0), disjCoresPreprocessing(false), mixedApproach(false), weight(UINT64_MAX)
{
}

unsigned WeakInterface::solve()
{
    bestCosts_.clear();
    printedCosts_.clear();
    if(dorv::Options::computeFirstModel)
    {
        solver.setMaxNumberOfSeconds(dorv::Options::budget);
        std::vector<Literal> none;
        unsigned result = solver.solve(none);
        solver.setMaxNumberOfSeconds(4294967295u);
        if(result == INCOHERENT) return INCOHERENT;
        // Only a complete model is reported; a budget that ran out leaves
        // nothing to print.
        if(result == COHERENT) foundAnswerSet(solver.computeCostOfModel(level_));
        resetSolver();
    }

    if(solver.numberOfLevels() == 0) return OPTIMUM_FOUND;
    for(unsigned i = solver.numberOfLevels(); i-- > 0;)
    {
        level_ = i;
        solver.simplifyOptimizationLiterals(i);
        // The best answer set printed so far meets every bound the levels
        // above have set: its cost here is the bound to beat, and a model
        // that does not beat it is no improvement, whatever the algorithm
        // finds first on this level.
        ub_ = i < bestCosts_.size() ? bestCosts_[i] : NO_COST;
        lb_ = solver.getPrecomputedCost(i);

        unsigned result = run();
        if(result == INCOHERENT) return INCOHERENT;
        if(result == OPTIMUM_FOUND_STOP) return OPTIMUM_FOUND;

        resetSolver();
        clearAssumptions();
        // A level that was not finished proves nothing for the levels below.
        if(result != OPTIMUM_FOUND) return INTERRUPTED;

        if(hardening())
        {
            if(i > 0) continue;
            return OPTIMUM_FOUND;
        }
        // The levels below were not optimized: the whole optimum is proven
        // only when this was the last level.
        return i == 0 ? OPTIMUM_FOUND : INTERRUPTED;
    }
    return OPTIMUM_FOUND;
}

namespace {

// Lexicographically smaller, the highest level first.
bool cheaper(const Vector<Cost>& costs, const std::vector<Cost>& best)
{
    if(best.size() != costs.size()) return true;
    for(unsigned i = costs.size(); i-- > 0;)
        if(costs[i] != best[i]) return costs[i] < best[i];
    return false;
}

}

void WeakInterface::foundAnswerSet(Cost cost)
{
    Vector<Cost> costs;
    solver.computeCostOfModel(costs);
    // The bounds follow the engine's costs, whatever is printed.
    if(cost < ub_) ub_ = cost;
    if(cheaper(costs, bestCosts_)) bestCosts_.assign(costs.begin(), costs.end());

    // What is printed is the model's own cost.  The engine's cost of the
    // soft clauses of a WCNF may count relaxation literals that are true
    // although their clauses hold: the engine may find a model again at a
    // lower cost, or one that costs more than a model printed before.
    if(solver.hasSoftClauses()) costs[0] = solver.computeCostOfSoftClauses();
    // A model that costs the best so far on this level may still be cheaper
    // on the levels below: it is printed too, so that the answer kept for
    // a kill is always the best one found.
    if(!cheaper(costs, printedCosts_)) return;
    printedCosts_.assign(costs.begin(), costs.end());

    if(!solver.lateHeuristicEvents())
        solver.getChoiceHeuristic()->onAnswerSet();
    // The model and its costs are printed as one text.
    solver.printAnswerSet();
    solver.getOutputBuilder()->foundModelOptimization(costs);
    // The late event comes after the answer, so that what the heuristic
    // prints then does not come between the model and its cost line.
    if(solver.lateHeuristicEvents())
        solver.getChoiceHeuristic()->onAnswerSet();
}

void WeakInterface::resetSolver()
{
    solver.unrollToZero();
    solver.clearConflictStatus();
}

// A soft literal that would push lb_ past ub_ is fixed to false. With lb_ 4 and ub_ 6, weight 3 is
// fixed (7 > 6) while weight 2 stays free, since a tie is still optimal. False means that such a
// literal is already true or that its unit clause failed.
bool WeakInterface::hardening()
{
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level_); ++i)
    {
        OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        if(data.removed) continue;
        if(!(lb_ + data.weight > ub_)) continue;
        if(solver.isFalse(data.lit)) continue;
        if(solver.isTrue(data.lit)) return false;
        if(!solver.addClauseRuntime(data.lit.getOppositeLiteral())) return false;
    }
    return true;
}

// Smallest weight among the soft literals stamped for the current core; UINT64_MAX when the core
// holds none.
uint64_t WeakInterface::computeMinWeight() const
{
    uint64_t min = UINT64_MAX;
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level_); ++i)
    {
        const OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        if(data.removed || !visited(data.lit)) continue;
        if(data.weight < min) min = data.weight;
    }
    return min;
}

Var WeakInterface::addAuxVariable()
{
    // The new variable has the highest number, one below numberOfVariables(). The stamps grow with
    // it, so that visit() and visited() can index it.
    solver.addVariableRuntime();
    Var v = solver.numberOfVariables() - 1;
    while(inUnsatCore.size() < solver.numberOfVariables()) inUnsatCore.push_back(0);
    return v;
}

void WeakInterface::initInUnsatCore()
{
    while(inUnsatCore.size() < solver.numberOfVariables()) inUnsatCore.push_back(numberOfCalls);
}

// Assumes each remaining soft literal false, that is, at no cost. Appends to assumptions without
// clearing them.
void WeakInterface::computeAssumptions()
{
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level_); ++i)
    {
        const OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        if(!data.removed) assumptions.push_back(data.lit.getOppositeLiteral());
    }
}

// Like computeAssumptions(), but limited to the current stratum: with threshold 3, weights 5 and 3
// are assumed and 1 waits.
void WeakInterface::computeAssumptionsStratified()
{
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level_); ++i)
    {
        const OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        if(!data.removed && data.weight >= weight) assumptions.push_back(data.lit.getOppositeLiteral());
    }
}

// Moves to the next smaller weight present, passing over weights above ub_. With weights 8, 5, 5,
// 2 and ub_ 6 the threshold goes 5, 2, 0; at 0 every remaining literal qualifies and further calls
// change nothing.
void WeakInterface::changeWeight()
{
    if(weight == 0) return;
    uint64_t next = 0;
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level_); ++i)
    {
        const OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        if(data.removed) continue;
        if(data.weight < weight && data.weight <= ub_ && data.weight > next) next = data.weight;
    }
    weight = next;
}

Aggregate* WeakInterface::createAggregate(Var id, const std::vector<Literal>& literals, const std::vector<uint64_t>& weights) const
{
    // Slot 0 is a filler and slot 1 the negated id, so the given literals start at index 2. The
    // caller owns the aggregate until it is passed to addAggregate().
    Aggregate* aggregate = new Aggregate();
    aggregate->addLiteral(Literal::null, 0);
    aggregate->addLiteral(Literal(id, NEGATIVE), 0);
    for(unsigned i = 0; i < literals.size(); ++i) aggregate->addLiteral(literals[i], weights[i]);
    return aggregate;
}

bool WeakInterface::processAndAddAggregate(Aggregate* aggregate, uint64_t bound)
{
    // When the bound is out of reach, id is fixed to false through literals[1] and the aggregate
    // is stored without being attached.
    if(aggregate->updateBound(solver, bound))
    {
        // Bound 0: the sum always reaches it.
        if(aggregate->counterW1 < aggregate->weights[1])
            solver.addClauseRuntime(aggregate->literals[1].getOppositeLiteral());
        solver.attachAggregate(*aggregate);
    }
    else
        solver.addClauseRuntime(aggregate->literals[1]);
    solver.addAggregate(aggregate);
    return true;
}

bool WeakInterface::createFalseAggregate(const std::vector<Literal>& literals, const std::vector<uint64_t>& weights, uint64_t bound)
{
    solver.addVariableRuntime();
    Var id = solver.numberOfVariables() - 1;
    Aggregate* aggregate = createAggregate(id, literals, weights);
    // A false id forbids the sum to reach the bound. It gets its value before the aggregate is
    // attached, so the aggregate is told by hand further down.
    solver.addClauseRuntime(Literal(id, NEGATIVE));
    if(!aggregate->updateBound(solver, bound))
    {
        // The weights can never reach the bound: nothing to enforce.
        delete aggregate;
        return true;
    }
    solver.attachAggregate(*aggregate);
    solver.addAggregate(aggregate);
    aggregate->onLiteralFalse(solver, Literal(id, POSITIVE), -1);
    // False when the literals already true break the bound.
    return !solver.conflictDetected();
}

// Sorts first because aggregates expect non-increasing weights. With ub_ 10 and a precomputed cost
// of 4 the bound is 7: the literals may add up to 6 at most, 10 in total.
bool WeakInterface::createAggregateFromOptimizationLiterals()
{
    solver.sortOptimizationLiterals(level_);
    std::vector<Literal> literals;
    std::vector<uint64_t> weights;
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level_); ++i)
    {
        const OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        if(mixedApproach && data.removed) continue;
        literals.push_back(data.lit);
        weights.push_back(data.weight);
    }
    // The level's weights sum to less than 2^63 (heavier levels are never
    // closed by an aggregate), and so does this bound.
    return createFalseAggregate(literals, weights, static_cast<uint64_t>(ub_ - solver.getPrecomputedCost(level_) + 1));
}

// Solves with all soft literals assumed false and passes each core to foundUnsat() until no
// further core appears. It relies on foundUnsat() marking core literals as removed, since the
// assumptions are rebuilt from what is left.
bool WeakInterface::disjointCorePreprocessing()
{
    solver.sortOptimizationLiterals(level_);
    computeAssumptions();
    initInUnsatCore();
    solver.setComputeUnsatCores(true);
    solver.turnOffSimplifications();

    unsigned n = solver.numberOfOptimizationLiterals(level_);
    while(solver.solve(assumptions) == INCOHERENT)
    {
        if(!foundUnsat()) return false;
        clearAssumptions();
        solver.sortOptimizationLiterals(level_);
        for(unsigned i = 0; i < n; ++i)
        {
            const OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
            if(!data.removed) assumptions.push_back(data.lit.getOppositeLiteral());
        }
    }
    // Reached on any result but INCOHERENT, so also when the search was interrupted; a model found
    // here is not reported.
    solver.clearConflictStatus();
    solver.unrollToZero();
    clearAssumptions();
    return true;
}
