#ifndef DORV_WEAKINTERFACE_H
#define DORV_WEAKINTERFACE_H

#include <cstdint>
#include <vector>
#include "Literal.h"
#include "OptimizationLiteralData.h"

class Solver;
class Aggregate;

// Results of an optimization run, besides INCOHERENT (0, no answer set) and
// INTERRUPTED (4, stopped before the optimum was proven).
const unsigned OPTIMUM_FOUND = 2;
// The optimum of the level is proven, but closing the level for the lower
// ones failed: the lower levels are not optimized.
const unsigned OPTIMUM_FOUND_STOP = 3;

// The frame shared by the algorithms for weak constraints: the levels are
// minimised lexicographically, the highest first.  Each algorithm optimizes
// the level level_ in run(); the frame loops over the levels, reports every
// improving answer set with its costs and fixes the literals that no better
// answer set can hold between levels.
class WeakInterface
{
public:
    explicit WeakInterface(Solver& s);
    virtual ~WeakInterface() {}

    // Optimizes every level: INCOHERENT, OPTIMUM_FOUND, or INTERRUPTED when
    // the optimum could not be proven.
    unsigned solve();
    // Optimizes level level_ with the engine at decision level 0.
    virtual unsigned run() = 0;
    // Lowers ub_ to cost (the engine's cost of the model on level level_)
    // and prints the model on the engine's trail with its own costs if they
    // are below those of the best one printed so far, lexicographically with
    // the highest level first.
    virtual void foundAnswerSet(Cost cost);
    // Processes the engine's unsat core; false when no model exists at all.
    virtual bool foundUnsat() { return true; }

    void setDisjCoresPreprocessing(bool b) { disjCoresPreprocessing = b; }
    void setMixedApproach() { mixedApproach = true; }

    static Cost lb() { return lb_; }
    static Cost ub() { return ub_; }
    static unsigned level() { return level_; }

protected:
    void resetSolver();
    bool hardening();
    uint64_t computeMinWeight() const;
    Var addAuxVariable();
    void initInUnsatCore();
    void visit(Var v) { inUnsatCore[v] = numberOfCalls; }
    bool visited(Literal lit) const { return inUnsatCore[lit.getVariable()] == numberOfCalls; }
    void incrementLb(uint64_t m) { lb_ += m; }
    void clearAssumptions() { assumptions.clear(); }
    void computeAssumptions();
    void computeAssumptionsStratified();
    // Lowers the stratification threshold weight.
    void changeWeight();

    // An aggregate whose variable id is true exactly when the weights of the
    // true literals reach the bound set later (weights non-increasing).
    Aggregate* createAggregate(Var id, const std::vector<Literal>& literals, const std::vector<uint64_t>& weights) const;
    bool processAndAddAggregate(Aggregate* aggregate, uint64_t bound);
    // From now on the true literals' weights sum to less than bound.
    bool createFalseAggregate(const std::vector<Literal>& literals, const std::vector<uint64_t>& weights, uint64_t bound);
    // From now on level level_ costs at most ub_.
    bool createAggregateFromOptimizationLiterals();
    // Relaxes a set of cores that share no soft literal; false when no model
    // exists.
    bool disjointCorePreprocessing();

    Solver& solver;
    // Core stamp per variable: in the current core when equal to numberOfCalls.
    std::vector<unsigned> inUnsatCore;
    unsigned numberOfCalls;
    std::vector<Literal> assumptions;
    bool disjCoresPreprocessing;
    bool mixedApproach;
    // Stratification threshold of the core-guided algorithms.
    uint64_t weight;

    // Costs of level level_: exact whatever the weights (NO_COST: no model yet).
    static Cost lb_;
    static Cost ub_;
    static unsigned level_;
    // The engine's costs of every level of the best answer set found
    // (index = level; empty before the first): the bounds of the levels
    // start from them.
    static std::vector<Cost> bestCosts_;
    // The costs printed with the last answer set printed, the best one
    // found.  They differ from bestCosts_ only for the soft clauses of a
    // WCNF, whose printed cost is the weight of the clauses the model
    // falsifies.
    static std::vector<Cost> printedCosts_;
};

#endif
