#include "Clause.h"
#include <algorithm>
#include "Learning.h"
#include "Solver.h"

bool Clause::removeDuplicatesAndFalseAndCheckIfTautological(const Solver& solver, bool levelZeroOnly)
{
    std::sort(literals.begin(), literals.end(),
              [](const Literal& a, const Literal& b) { return a.getVariable() < b.getVariable(); });
    Literal previous = Literal::null;
    unsigned j = 0;
    for(unsigned i = 0; i < literals.size(); ++i) {
        Literal lit = literals[i];
        bool assigned = !solver.isUndefined(lit) && (!levelZeroOnly || solver.getDecisionLevel(lit) == 0);
        if(assigned && solver.isTrue(lit)) return true;
        if((assigned && solver.isFalse(lit)) || lit == previous) continue;
        if(previous != Literal::null && lit.getVariable() == previous.getVariable()) return true;
        literals[j++] = lit;
        previous = lit;
    }
    if(j < literals.size()) {
        literals.shrink(j);
        recomputeSignature();
    }
    return false;
}

void Clause::onLearning(const Solver& solver, Learning* learning, Literal)
{
    learning->onNavigatingLiteral(literals[1]);
    for(unsigned i = 2; i < literals.size();) {
        Literal lit = literals[i];
        if(solver.getDecisionLevel(lit) > 0) {
            learning->onNavigatingLiteral(lit);
            ++i;
        }
        else
            removeLiteral(i);
    }
}

bool Clause::onNavigatingLiteralForAllMarked(const Solver&, Learning* learning, Literal)
{
    for(unsigned i = 1; i < literals.size(); ++i)
        if(!learning->onNavigatingLiteralForAllMarked(literals[i])) return false;
    return true;
}

void Clause::onNavigatingForUnsatCore(const Solver& solver, std::vector<unsigned>& visited, unsigned numberOfCalls, Literal)
{
    for(unsigned i = 1; i < literals.size(); ++i)
        if(solver.getDecisionLevel(literals[i]) > 0) visited[literals[i].getVariable()] = numberOfCalls;
}

std::ostream& Clause::print(std::ostream& out) const
{
    if(literals.size() == 0) return out << "[]";
    if(literals[0] == Literal::null) return out << "-";
    out << "[ ";
    for(unsigned i = 0; i < literals.size(); ++i) {
        if(i > 0) out << " | ";
        out << literals[i];
    }
    return out << " ]";
}
