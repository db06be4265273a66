/*
 * Explains a literal forced through a binary clause by its one antecedent, varId, ignoring the
 * literal passed in. The sign comes from the current value, so varId must still be assigned when
 * navigated; core stamping needs only the variable.
 */
#include "Reason.h"
#include "Learning.h"
#include "Solver.h"

void ReasonForBinaryClauses::onLearning(const Solver& solver, Learning* learning, Literal)
{
    learning->onNavigatingLiteral(Literal(varId, solver.isTrue(varId) ? POSITIVE : NEGATIVE));
}

bool ReasonForBinaryClauses::onNavigatingLiteralForAllMarked(const Solver& solver, Learning* learning, Literal)
{
    return learning->onNavigatingLiteralForAllMarked(Literal(varId, solver.isTrue(varId) ? POSITIVE : NEGATIVE));
}

std::ostream& ReasonForBinaryClauses::print(std::ostream& out) const
{
    if(!VariableNames::isHidden(varId)) out << VariableNames::getName(varId);
    return out;
}

void ReasonForBinaryClauses::onNavigatingForUnsatCore(const Solver&, std::vector<unsigned>& visited, unsigned numberOfCalls, Literal)
{
    visited[varId] = numberOfCalls;
}
