#include "heuristic/domain/MinisatHeuristic.h"

#include "Solver.h"
#include "heuristic/domain/HeuristicUtil.h"

namespace domain {

MinisatHeuristic::MinisatHeuristic(Solver& s)
    : Heuristic(s), conflicts(0), variableIncrement(1.0), variableDecay(1 / 0.95), chosenVariable(0),
      heap(ActivityOrder(act))
{
    // Takes up index 0, so the scores pushed by onNewVariable start at index 1.
    act.push_back(0.0);
}

void MinisatHeuristic::onNewVariable(Var v)
{
    act.push_back(0.0);
    vars.push_back(v);
}

void MinisatHeuristic::simplifyVariablesAtLevelZero()
{
    unsigned i = 0;
    while(i < vars.size()) {
        if(!solver.isUndefined(vars[i])) {
            // The last entry fills the gap, so i stays put and that entry is tested next.
            vars[i] = vars.back();
            vars.pop_back();
            continue;
        }
        heap.pushNoCheck(vars[i]);
        ++i;
    }
}

void MinisatHeuristic::conflictOccurred()
{
    ++conflicts;
    variableIncrement *= variableDecay;
}

void MinisatHeuristic::onFinishedSolving(bool)
{
    StatisticsLine(solver) << "Number of conflict (minisat): " << conflicts;
}

void MinisatHeuristic::bumpActivity(Var v)
{
    if((act[v] += variableIncrement) > 1e100) {
        // Scores and increment shrink by one factor, which keeps their proportions and stays clear
        // of overflow.
        for(unsigned i = 0; i < act.size(); ++i) act[i] *= 1e-100;
        variableIncrement *= 1e-100;
    }
    heap.decrease(v);
}

Literal MinisatHeuristic::makeAChoiceProtected()
{
    do {
        if(heap.empty()) return Literal::null;
        chosenVariable = heap.removeMin();
    } while(!solver.isUndefined(chosenVariable));
    return Literal(chosenVariable, solver.getSavedPhase(chosenVariable) == TRUE ? POSITIVE : NEGATIVE);
}

}
