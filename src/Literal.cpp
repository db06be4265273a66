#include "Literal.h"

std::ostream& operator<<(std::ostream& out, const Literal& lit)
{
    if(lit.isNegative()) out << "~";
    // A variable without a name of its own (an auxiliary atom, a DIMACS
    // variable, whose name only marks it for the v lines) by its number.
    Var v = lit.getVariable();
    if(VariableNames::isHidden(v) || VariableNames::hasToBePrinted(v)) out << v;
    else out << VariableNames::getName(v);
    return out;
}
