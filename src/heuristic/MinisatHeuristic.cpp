#include "heuristic/MinisatHeuristic.h"
#include "Solver.h"

MinisatHeuristic::MinisatHeuristic(Solver& s) : HeuristicStrategy(s), variableIncrement(1.0), variableDecay(1 / 0.95),
    chosenVariable(0), heap(ActivityComparator(keys))
{
    act.push_back(0.0);
    factors.push_back(1);
    keys.push_back(0.0);
    signs.push_back(UINT_MAX);
}

void MinisatHeuristic::onNewVariable(Var var)
{
    act.push_back(0.0);
    vars.push_back(var);
    factors.push_back(1);
    keys.push_back(0.0);
    signs.push_back(UINT_MAX);
}

void MinisatHeuristic::setVariableCapacity(unsigned count)
{
    act.reserve(count);
    keys.reserve(count);
    vars.reserve(count - 1);
    factors.reserve(count);
    signs.reserve(count);
}

void MinisatHeuristic::onNewVariableRuntime(Var var)
{
    // The heap compares through keys, so the variable's table entries must exist already.
    heap.pushNoCheck(var);
}

void MinisatHeuristic::onFinishedSimplifications()
{
    unsigned i = 0;
    while(i < vars.size()) {
        if(!solver.isUndefined(vars[i])) {
            // The last entry fills the gap and i stays, so that the moved entry is tested too.
            vars[i] = vars.back();
            vars.pop_back();
            continue;
        }
        heap.pushNoCheck(vars[i]);
        ++i;
    }
}

void MinisatHeuristic::init(Var v, Activity value)
{
    act[v] = value;
    updateKey(v);
    heap.decrease(v);
}

void MinisatHeuristic::setFactor(Var v, uint32_t value)
{
    factors[v] = value;
    updateKey(v);
    heap.decrease(v);
}

void MinisatHeuristic::rescaleActivities()
{
    // Activities and increment shrink by the same factor, which keeps their proportions: 1e100
    // becomes about 1.
    for(unsigned i = 0; i < act.size(); ++i) {
        act[i] *= 1e-100;
        updateKey(i);
    }
    variableIncrement *= 1e-100;
}

Literal MinisatHeuristic::makeAChoiceProtected()
{
    do {
        if(heap.empty()) return Literal::null;
        // Assigned variables are dropped here, not when they are assigned.
        chosenVariable = heap.removeMin();
    } while(!solver.isUndefined(chosenVariable));

    if(signs[chosenVariable] != UINT_MAX)
        return Literal(chosenVariable, (signs[chosenVariable] & 1) ? NEGATIVE : POSITIVE);
    return Literal(chosenVariable, solver.getSavedPhase(chosenVariable) == TRUE ? POSITIVE : NEGATIVE);
}
