/*
 * Preferred choices are tried in insertion order and skipped while assigned, so they apply again
 * after backtracking.
 */
#include "heuristic/domain/Heuristic.h"

#include "Solver.h"

Literal Heuristic::makeAChoice()
{
    for(unsigned i = 0; i < preferredChoices.size(); ++i)
        if(solver.isUndefined(preferredChoices[i])) return preferredChoices[i];
    return makeAChoiceProtected();
}

void Heuristic::unrollHeuristic()
{
    if(solver.getCurrentDecisionLevel() > solver.numberOfAssumptions) solver.unroll(solver.numberOfAssumptions);
}

void Heuristic::addClause(const std::vector<Literal>& literals)
{
    // Going back to level 0 comes before the empty check, since callers may want only that effect.
    if(solver.getCurrentDecisionLevel() > 0) solver.unroll(0);
    if(literals.empty()) return;
    Clause* clause = solver.newClause(literals.size());
    for(Literal lit : literals) clause->addLiteral(lit);
    solver.addClauseRuntime(clause);
}
