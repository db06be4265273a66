#include "util/VariableNames.h"
#include "stl/Vector.h"

std::vector<std::string> VariableNames::variables;
bool VariableNames::toBePrinted = false;

void VariableNames::reserveMore(unsigned n) { setCapacity(variables, variables.size() + n); }
