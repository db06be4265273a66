/*
 * Defines the shared name table and asks for capacity only when v lies beyond it.
 */
#include "util/VariableNames.h"
#include "stl/Vector.h"

std::vector<std::string> VariableNames::variables;
bool VariableNames::toBePrinted = false;
const std::string VariableNames::noName;

void VariableNames::reserveUpTo(Var v)
{
    if(v >= variables.size()) setCapacity(variables, v + 1);
}
