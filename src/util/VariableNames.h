#ifndef DORV_VARIABLENAMES_H
#define DORV_VARIABLENAMES_H

#include <string>
#include <vector>

typedef unsigned int Var;

// Process-wide registry of atom names, indexed by variable number.  An empty
// name means the atom is hidden; the name "1" marks variables that the DIMACS
// output prints.
class VariableNames
{
public:
    static void addVariable() { variables.push_back(""); }
    // Exactly room for n more names.
    static void reserveMore(unsigned n);
    static void setName(Var v, const std::string& name) { variables[v] = name; }
    static const std::string& getName(Var v) { return variables[v]; }
    static bool isHidden(Var v) { return v >= variables.size() || variables[v].empty(); }
    static void setToBePrinted(Var v) { variables[v] = "1"; }
    static bool hasToBePrinted(Var v) { return v < variables.size() && variables[v] == "1"; }
    static unsigned numberOfVariables() { return static_cast<unsigned>(variables.size()); }

    static std::vector<std::string> variables;
    static bool toBePrinted;
};

#endif
