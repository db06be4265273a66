#ifndef DORV_VARIABLENAMES_H
#define DORV_VARIABLENAMES_H

#include <cstdint>
#include <string>
#include <vector>

typedef unsigned int Var;

// Process-wide registry of atom names by variable number.  An empty name
// means the atom is hidden; the name "1" marks variables that the DIMACS
// output prints.  Each variable up to the last one named costs one slot
// word here (0: no name); the names themselves are kept only for the
// variables that have one, and the "1" of the DIMACS variables is one
// shared string.
class VariableNames
{
public:
    static void setName(Var v, const std::string& name);
    static const std::string& getName(Var v)
    {
        if(v >= table.slots.size()) return noName;
        uint32_t slot = table.slots[v];
        return slot == 0 ? noName : slot == PRINTED ? printedName : table.names[slot - 1];
    }
    static bool isHidden(Var v) { return getName(v).empty(); }
    static void setToBePrinted(Var v) { reach(v); table.slots[v] = PRINTED; }
    // Names are coming for variables up to v: exactly the room for their slots.
    static void reserveUpTo(Var v);
    static bool hasToBePrinted(Var v) { return getName(v) == printedName; }
    static unsigned numberOfVariables() { return static_cast<unsigned>(table.slots.size()); }
    // Forgets every name.
    static void clear() { table = Table(); }

    // The whole registry (tests save and restore it).
    struct Table
    {
        // By variable: 0 for no name, PRINTED for "1", else 1 + the place
        // of the name in names.
        std::vector<uint32_t> slots;
        std::vector<std::string> names;
    };
    static Table table;
    static bool toBePrinted;

private:
    static constexpr uint32_t PRINTED = UINT32_MAX;
    static void reach(Var v) { if(v >= table.slots.size()) table.slots.resize(v + 1, 0); }
    static const std::string noName;
    static const std::string printedName;
};

#endif
