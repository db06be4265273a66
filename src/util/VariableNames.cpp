#include "util/VariableNames.h"

std::vector<std::string> VariableNames::variables;
bool VariableNames::toBePrinted = false;
