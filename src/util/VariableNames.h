#ifndef DORV_VARIABLENAMES_H
#define DORV_VARIABLENAMES_H

#include <string>
#include <vector>

typedef unsigned int Var;

// Process-wide registry of atom names, indexed by variable number.  An empty
// name means the atom is hidden; the name "1" marks variables that the DIMACS
// output prints.  The table reaches only as far as the last variable given a
// name: the variables after it (auxiliary ones, say) are hidden and cost
// nothing here.
class VariableNames
{
public:
    static void setName(Var v, const std::string& name) { reach(v); variables[v] = name; }
    static const std::string& getName(Var v) { return v < variables.size() ? variables[v] : noName; }
    static bool isHidden(Var v) { return v >= variables.size() || variables[v].empty(); }
    static void setToBePrinted(Var v) { reach(v); variables[v] = "1"; }
    // Names are coming for variables up to v: exactly the room for them.
    static void reserveUpTo(Var v);
    static bool hasToBePrinted(Var v) { return v < variables.size() && variables[v] == "1"; }
    static unsigned numberOfVariables() { return static_cast<unsigned>(variables.size()); }

    static std::vector<std::string> variables;
    static bool toBePrinted;

private:
    static void reach(Var v) { if(v >= variables.size()) variables.resize(v + 1); }
    static const std::string noName;
};

#endif
