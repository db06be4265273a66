/*
 * Prints the default cost and optimum lines; the latter also sets the exit code.
 */
#include "outputBuilders/OutputBuilder.h"

#include <iostream>

#include "stl/Vector.h"

int EXIT_CODE = 0;

void OutputBuilder::foundModelOptimization(const Vector<Cost>& costs)
{
    std::cout << "COST";
    // Testing before decrementing stops the unsigned index after level 0.
    for (unsigned i = costs.size(); i-- > 0;)
        std::cout << " " << costToString(costs[i]) << "@" << i + 1;
    std::cout << std::endl;
}

void OutputBuilder::optimumFound()
{
    std::cout << "OPTIMUM" << std::endl;
    EXIT_CODE = 30;
}
