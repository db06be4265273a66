#include "Variables.h"

Variables::Variables() : assignedVariablesSize(0), iteratorOnAssignedVariables(-1), nextVariableToPropagate(0),
    noUndefinedBefore(1), numOfVariables(1)
{
    assigns.push_back(UNDEFINED);
    variablesData.push_back(VariableData());
}

Variables::~Variables()
{
    for(unsigned v = 1; v < numOfVariables; ++v) delete variablesData[v].reasonForBinaryClauses;
}

Var Variables::addVariable()
{
    Var v = numOfVariables++;
    assignedVariables.push_back(0);
    VariableData d;
    d.signOfEliminatedVariable = 3;
    d.reasonForBinaryClauses = new ReasonForBinaryClauses(v);
    variablesData.push_back(d);
    assigns.push_back(UNDEFINED);
    return v;
}
