#include "Learning.h"
#include "Clause.h"
#include "Solver.h"

Learning::Learning(Solver& s) : solver(s), decisionLevel(0), learnedClause(nullptr), pendingVisitedVariables(0),
    numberOfCalls(0), maxDecisionLevel(0), maxPosition(0)
{
    visited.push_back(0);
}

Clause* Learning::onConflict(Literal, Reason*) { return nullptr; }
Clause* Learning::analyzeFinal(Literal) { return nullptr; }
Clause* Learning::learnClausesFromUnfoundedSet(Vector<Var>&) { return nullptr; }
Clause* Learning::learnClausesFromDisjunctiveUnfoundedSet(Vector<Var>&) { return nullptr; }
void Learning::onNavigatingLiteral(Literal) {}
bool Learning::onNavigatingLiteralForAllMarked(Literal) { return false; }
void Learning::onNavigatingLiteralForUnfoundedSetLearning(Literal) {}
void Learning::sortClause(Clause*) const {}
unsigned Learning::computeLBD(const Clause&) { return 0; }
