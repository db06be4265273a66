#include "Variables.h"

Variables::Variables() : assignedVariablesSize(0), iteratorOnAssignedVariables(-1), nextVariableToPropagate(0),
    noUndefinedBefore(1), numOfVariables(1)
{
    assigns.push_back(UNDEFINED);
    literalValues.push_back(0);
    variablesData.push_back(VariableData());
}

Variables::~Variables() {}

VariableLinks& Variables::linksOf(Var v)
{
    if(variablesLinks.empty()) {
        variablesLinks.reserve(numOfVariables);
        while(variablesLinks.size() < numOfVariables) variablesLinks.push_back(VariableLinks());
    }
    return variablesLinks[v];
}

void Variables::setCapacity(unsigned count)
{
    reserveExactly(assignedVariables, count);
    assigns.reserve(count);
    literalValues.reserve(count);
    variablesData.reserve(count);
    if(!variablesLinks.empty()) variablesLinks.reserve(count);
}

Var Variables::addVariable()
{
    Var v = numOfVariables++;
    assignedVariables.push_back(0);
    VariableData d;
    d.signOfEliminatedVariable = 3;
    variablesData.push_back(d);
    binaryReasons.emplace_back(v);
    if(!variablesLinks.empty()) variablesLinks.push_back(VariableLinks());
    assigns.push_back(UNDEFINED);
    literalValues.push_back(0);
    return v;
}
