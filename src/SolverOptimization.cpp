// Solving under assumptions, unsat cores and the store of weighted
// optimization literals.
#include <algorithm>
#include "Solver.h"

namespace
{

Clause* newEmptyCore()
{
    Clause* core = new Clause();
    core->setLearned();
    return core;
}

// Keeps only the literals of assumptions.  Anything else that an analysis can
// reach without a reason above level 0 (a unit handed back by a check while an
// assumption level was open) holds whatever the assumptions are, so dropping
// it keeps the core a consequence of the assumptions alone.
void keepOnlyAssumptions(const Solver& solver, Clause& core)
{
    unsigned j = 0;
    for(unsigned i = 0; i < core.size(); ++i)
        if(solver.isAssumption(core[i].getVariable())) core.set(j++, core[i]);
    core.shrink(j);
}
}

// The search variant that fits what the engine holds.  A search that ends
// because the heuristic gives no decision proves nothing: it is reported as
// interrupted, never as the absence of a model, and the searches after it
// end at once (the run has no verdict left to find).
unsigned Solver::search(std::vector<Literal>& assumptions)
{
    if(heuristicGaveUp_) return INTERRUPTED;
    choiceAfterAssumptions = Literal::null;
    unsigned result = hasPropagators() ? solvePropagators(assumptions) : solveWithoutPropagators(assumptions);
    return result == INCOHERENT && heuristicGaveUp_ ? INTERRUPTED : result;
}

unsigned Solver::solve()
{
    incremental_ = false;
    numberOfAssumptions = 0;
    std::vector<Literal> none;
    return search(none);
}

unsigned Solver::solve(std::vector<Literal>& assumptions)
{
    incremental_ = !assumptions.empty();
    numberOfAssumptions = assumptions.size();
    for(unsigned i = 0; i < assumptions.size(); ++i) setAssumption(assumptions[i].getVariable(), true);
    Clause::destroy(unsatCore);
    unsatCore = nullptr;

    unsigned result = search(assumptions);

    if(computeUnsatCores_ && result == INCOHERENT)
    {
        if(unsatCore == nullptr)
            unsatCore = newEmptyCore();
        else
        {
            keepOnlyAssumptions(*this, *unsatCore);
            if(minimizeUnsatCore_) minimizeUnsatCore(assumptions);
        }
    }

    clearAfterSolveUnderAssumptions(assumptions);
    resetPostPropagators();
    conflictLiteral = Literal::null;
    conflictClause = nullptr;
    return result;
}

void Solver::minimizeUnsatCore(std::vector<Literal>& assumptions)
{
    unsigned savedChoices = maxNumberOfChoices;
    unsigned savedRestarts = maxNumberOfRestarts;
    maxNumberOfChoices = 4294967295u;
    maxNumberOfRestarts = 4294967295u;

    std::vector<Literal> previousAssumptions;
    while(unsatCore->size() >= 3)
    {
        clearAfterSolveUnderAssumptions(assumptions);
        clearConflictStatus();

        previousAssumptions.swap(assumptions);
        assumptions.clear();
        for(unsigned i = 0; i < unsatCore->size(); ++i)
        {
            Literal lit = (*unsatCore)[i];
            if(!isOptimizationLiteral(lit)) continue;
            assumptions.push_back(lit.getOppositeLiteral());
            setAssumption(lit.getVariable(), true);
        }
        numberOfAssumptions = assumptions.size();

        unrollToZero();
        unsigned size = unsatCore->size();
        Clause* previousCore = unsatCore;
        unsatCore = nullptr;

        unsigned result = search(assumptions);
        if(result != INCOHERENT)
        {
            // A model or an interruption proves nothing: the last failing
            // core and its assumptions stand.
            Clause::destroy(unsatCore);
            unsatCore = previousCore;
            clearAfterSolveUnderAssumptions(assumptions);
            assumptions.swap(previousAssumptions);
            numberOfAssumptions = assumptions.size();
            break;
        }
        Clause::destroy(previousCore);
        if(unsatCore == nullptr)
        {
            unsatCore = newEmptyCore();
            break;
        }
        keepOnlyAssumptions(*this, *unsatCore);
        if(unsatCore->size() >= size) break;
    }

    maxNumberOfChoices = savedChoices;
    maxNumberOfRestarts = savedRestarts;
}

void Solver::resetPostPropagators()
{
    while(!postPropagators.empty())
    {
        PostPropagator* p = postPropagators.back();
        postPropagators.pop_back();
        p->inserted = false;
        p->reset();
    }
}

void Solver::clearConflictStatus()
{
    resetPostPropagators();
    conflictLiteral = Literal::null;
    conflictClause = nullptr;
}

void Solver::clearAfterSolveUnderAssumptions(const std::vector<Literal>& assumptions)
{
    for(unsigned i = 0; i < assumptions.size(); ++i) setAssumption(assumptions[i].getVariable(), false);
}

// ---- optimization literals -------------------------------------------------

void Solver::setLevels(unsigned n)
{
    for(unsigned i = 0; i < n; ++i)
    {
        optimizationLiterals.push_back(std::vector<OptimizationLiteralData*>());
        precomputedCosts.push_back(0);
        weighted_.push_back(false);
    }
}

void Solver::addOptimizationLiteral(Literal lit, uint64_t weight, unsigned level, bool aux)
{
    OptimizationLiteralData* data = new OptimizationLiteralData();
    data->lit = lit;
    data->weight = weight;
    data->level = level;
    data->removed = 0;
    data->aux = aux ? 1 : 0;
    optimizationLiterals[level].push_back(data);
    if(weight > 1) setWeighted(level);
    if(lit.getIndex() >= optimizationLiteralFlags.size()) optimizationLiteralFlags.resize(lit.getIndex() + 1, false);
    optimizationLiteralFlags[lit.getIndex()] = true;
}

void Solver::sortOptimizationLiterals(unsigned level)
{
    if(!weighted_[level]) return;
    std::vector<OptimizationLiteralData*>& list = optimizationLiterals[level];
    std::stable_sort(list.begin(), list.end(),
        [](const OptimizationLiteralData* a, const OptimizationLiteralData* b) { return a->weight > b->weight; });
}

void Solver::simplifyOptimizationLiterals(unsigned level)
{
    std::vector<OptimizationLiteralData*>& list = optimizationLiterals[level];
    unsigned j = 0;
    for(unsigned i = 0; i < list.size(); ++i)
    {
        OptimizationLiteralData* data = list[i];
        if(isTrue(data->lit))
        {
            precomputedCosts[level] += data->weight;
            delete data;
        }
        else
            list[j++] = data;
    }
    list.resize(j);
}

Cost Solver::computeCostOfModel(unsigned level) const
{
    Cost cost = precomputedCosts[level];
    const std::vector<OptimizationLiteralData*>& list = optimizationLiterals[level];
    for(unsigned i = 0; i < list.size(); ++i)
        if(!list[i]->aux && isTrue(list[i]->lit)) cost += list[i]->weight;
    return cost;
}

void Solver::computeCostOfModel(Vector<Cost>& costs) const
{
    for(unsigned level = 0; level < numberOfLevels(); ++level) costs.push_back(computeCostOfModel(level));
}

Cost Solver::computeCostOfSoftClauses() const
{
    return softClauses.falsifiedWeight([this](Literal lit) { return isTrue(lit); });
}

void Solver::addPreferredChoicesFromOptimizationLiterals(unsigned level)
{
    const std::vector<OptimizationLiteralData*>& list = optimizationLiterals[level];
    for(unsigned i = 0; i < list.size(); ++i)
        if(isUndefined(list[i]->lit.getVariable())) choiceHeuristic->addPreferredChoice(list[i]->lit.getOppositeLiteral());
}
