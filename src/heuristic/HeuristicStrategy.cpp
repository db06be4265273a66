/*
 * Scans the preferred choices from the start on every decision, so their insertion order is their
 * priority.
 */
#include "heuristic/HeuristicStrategy.h"
#include "Solver.h"

Literal HeuristicStrategy::makeAChoice()
{
    for(unsigned i = 0; i < preferredChoices.size(); ++i)
        if(solver.isUndefined(preferredChoices[i])) return preferredChoices[i];
    return makeAChoiceProtected();
}
