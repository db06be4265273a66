#include "util/VariableNames.h"
#include "stl/Vector.h"

VariableNames::Table VariableNames::table;
bool VariableNames::toBePrinted = false;
const std::string VariableNames::noName;
const std::string VariableNames::printedName = "1";

void VariableNames::setName(Var v, const std::string& name)
{
    reach(v);
    uint32_t& slot = table.slots[v];
    if(slot != 0 && slot != PRINTED) {
        table.names[slot - 1] = name;
        return;
    }
    table.names.push_back(name);
    slot = static_cast<uint32_t>(table.names.size());
}

void VariableNames::reserveUpTo(Var v)
{
    if(v >= table.slots.size()) setCapacity(table.slots, v + 1);
}
