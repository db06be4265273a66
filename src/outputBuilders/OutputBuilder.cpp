#include "outputBuilders/OutputBuilder.h"

#include "stl/Vector.h"
#include "util/StandardOutput.h"

int EXIT_CODE = 0;

std::string OutputBuilder::costsText(const Vector<Cost>& costs)
{
    std::string line = "COST";
    for (unsigned i = costs.size(); i-- > 0;)
        line += " " + costToString(costs[i]) + "@" + std::to_string(i + 1);
    return line;
}

void OutputBuilder::emit()
{
    StandardOutput::write(text);
    text.clear();
}

void OutputBuilder::foundModelOptimization(const Vector<Cost>& costs)
{
    text += costsText(costs);
    text += '\n';
    emit();
}

void OutputBuilder::optimumFound()
{
    text += "OPTIMUM\n";
    emit();
    EXIT_CODE = 30;
}
