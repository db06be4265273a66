/*
 * A hidden atom still prints its sign, so its negation appears as a bare "~".
 */
#include "Literal.h"

std::ostream& operator<<(std::ostream& out, const Literal& lit)
{
    if(lit.isNegative()) out << "~";
    if(!VariableNames::isHidden(lit.getVariable())) out << VariableNames::getName(lit.getVariable());
    return out;
}
