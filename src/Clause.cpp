#include "Clause.h"
#include <algorithm>
#include "Learning.h"
#include "Solver.h"

bool Clause::removeDuplicatesAndFalseAndCheckIfTautological(const Solver& solver, bool levelZeroOnly)
{
    if(narrow_) {
        uint16_t* l = narrowLiterals();
        // The shift drops the sign bit: indices 6 and 7 both give variable 3, so repeated and
        // complementary literals become neighbours.
        std::sort(l, l + size_, [](uint16_t a, uint16_t b) { return a >> 1 < b >> 1; });
    }
    else {
        Literal* l = wideLiterals();
        std::sort(l, l + size_, [](const Literal& a, const Literal& b) { return a.getVariable() < b.getVariable(); });
    }
    Literal previous = Literal::null;
    unsigned j = 0;
    for(unsigned i = 0; i < size(); ++i) {
        Literal lit = (*this)[i];
        bool assigned = !solver.isUndefined(lit) && (!levelZeroOnly || solver.getDecisionLevel(lit) == 0);
        if(assigned && solver.isTrue(lit)) return true;
        if((assigned && solver.isFalse(lit)) || lit == previous) continue;
        // Equal literals were skipped above, so the same variable here means both signs occur.
        // Comparing with the last kept literal suffices because of the sort.
        if(previous != Literal::null && lit.getVariable() == previous.getVariable()) return true;
        set(j++, lit);
        previous = lit;
    }
    if(j < size()) {
        shrink(j);
        recomputeSignature();
    }
    return false;
}

void Clause::onLearning(const Solver& solver, Learning* learning, Literal)
{
    // Position 1 is watched, so it is reported without a level test and never removed.
    learning->onNavigatingLiteral((*this)[1]);
    for(unsigned i = 2; i < size();) {
        Literal lit = (*this)[i];
        // Level 0 literals add nothing to an explanation. Removal moves the last literal into
        // position i, so i stays put to examine it next.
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
    for(unsigned i = 1; i < size(); ++i)
        if(!learning->onNavigatingLiteralForAllMarked((*this)[i])) return false;
    return true;
}

void Clause::onNavigatingForUnsatCore(const Solver& solver, std::vector<unsigned>& visited, unsigned numberOfCalls, Literal)
{
    for(unsigned i = 1; i < size(); ++i)
        if(solver.getDecisionLevel((*this)[i]) > 0) visited[(*this)[i].getVariable()] = numberOfCalls;
}

std::ostream& Clause::print(std::ostream& out) const
{
    if(size() == 0) return out << "[]";
    // A null first literal is the mark left by markAsDeleted.
    if((*this)[0] == Literal::null) return out << "-";
    out << "[ ";
    for(unsigned i = 0; i < size(); ++i) {
        if(i > 0) out << " | ";
        out << (*this)[i];
    }
    return out << " ]";
}
