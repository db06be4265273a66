#include "Literal.h"

const Literal Literal::null(0, POSITIVE);
const Literal Literal::conflict(0, NEGATIVE);

std::ostream& operator<<(std::ostream& out, const Literal& lit)
{
    if(lit.isNegative()) out << "~";
    if(!VariableNames::isHidden(lit.getVariable())) out << VariableNames::getName(lit.getVariable());
    return out;
}
