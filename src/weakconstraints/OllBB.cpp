#include "weakconstraints/OllBB.h"

#include "Solver.h"
#include "weakconstraints/HeavyLevels.h"
#include "weakconstraints/Opt.h"

OllBB::OllBB(Solver& s, bool useRestarts)
    : Oll(s), numberOfModels(0), useRestarts_(useRestarts), increment(0), counter(0),
      strategyModelGuided(new Opt(s, true))
{
    strategyModelGuided->setMixedApproach();
}

OllBB::~OllBB() { delete strategyModelGuided; }

unsigned OllBB::run()
{
    if(levelTooHeavyForBounds(solver, level_)) return Oll::run();
    solver.turnOffSimplifications();
    initInUnsatCore();
    solver.sortOptimizationLiterals(level_);
    initHeuristicValues();

    unsigned modelsBefore = numberOfModels;
    for(unsigned i = 0;; ++i)
    {
        setAndUpdateHeuristicValues();
        unsigned result = i % 2 == 1 ? bb() : oll();
        // A heuristic that gave no decision ends the run, not the phase, and
        // proves nothing (the best cost may equal the bound since the level
        // began: an answer set of a level above may have it).
        if(result != OPTIMUM_FOUND && solver.heuristicGaveUp()) return INTERRUPTED;
        if(ub_ == lb_ || result == OPTIMUM_FOUND)
            return strategyModelGuided->completedLevel() ? OPTIMUM_FOUND : OPTIMUM_FOUND_STOP;
        if(result == INCOHERENT) break;
        setLimit(counter);
    }
    // Only an answer set of this level makes its best cost the optimum.
    if(numberOfModels > modelsBefore)
        return strategyModelGuided->completedLevel() ? OPTIMUM_FOUND : OPTIMUM_FOUND_STOP;
    return INCOHERENT;
}

unsigned OllBB::oll()
{
    solver.unrollToZero();
    clearAssumptions();
    solver.setComputeUnsatCores(true);
    solver.sortOptimizationLiterals(level_);
    computeAssumptions();
    // Variables added by the model searches get their core stamps.
    initInUnsatCore();

    unsigned result = solveRelaxingCores();
    if(result != COHERENT) return result;
    foundAnswerSet(solver.computeCostOfModel(level_));
    ++numberOfModels;
    return OPTIMUM_FOUND;
}

unsigned OllBB::bb()
{
    solver.unrollToZero();
    clearAssumptions();
    solver.setComputeUnsatCores(false);
    // The bound aggregate of this phase counts every entry of the level,
    // those that the cores added included; once they weigh 2^63 or more its
    // counters could wrap round, and the phase is left to oll.
    if(levelTooHeavyForBounds(solver, level_)) return INTERRUPTED;

    unsigned result = solver.solve(assumptions);
    while(result == COHERENT)
    {
        ++numberOfModels;
        Cost cost = solver.computeCostOfModel(level_);
        Cost best = ub_;
        foundAnswerSet(cost);
        if(ub_ == lb_ || ub_ == 0 || solver.getCurrentDecisionLevel() == 0 ||
           !strategyModelGuided->updateOptimizationAggregate(cost))
            return OPTIMUM_FOUND;
        // Nothing assumes the guard of the bound aggregate, so the search
        // may find models of the same cost again and again; under a budget
        // of restarts, which such searches need not use up, the phase would
        // never end.  A model that does not improve ends the phase.
        if(!(cost < best)) return INTERRUPTED;
        result = solver.solve(assumptions);
    }
    return result == INTERRUPTED ? INTERRUPTED : INCOHERENT;
}

void OllBB::initHeuristicValues()
{
    if(useRestarts_)
    {
        counter = 50;
        increment = 10;
    }
    else
    {
        counter = 50000;
        increment = 10000;
    }
    setLimit(counter);
}

void OllBB::setAndUpdateHeuristicValues()
{
    counter += increment;
    increment = (unsigned)(increment * 1.05);
}

void OllBB::setLimit(unsigned limit)
{
    if(useRestarts_)
        solver.setMaxNumberOfRestarts(limit);
    else
        solver.setMaxNumberOfChoices(limit);
}
