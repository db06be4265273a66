/*
 * Writes results line by line in DIMACS style, with the values of a model on one "v" line from
 * startModel to endModel. numberOfModels and maxsat decide which call prints the "s" verdict.
 */
#include "outputBuilders/DimacsOutputBuilder.h"

#include <iostream>

#include "stl/Vector.h"
#include "util/Options.h"

void DimacsOutputBuilder::greetings()
{
    std::cout << "c " << dorv::Options::banner() << std::endl;
}

void DimacsOutputBuilder::startModel()
{
    EXIT_CODE = 10;
    // The verdict appears once, before the first model; under maxsat a model alone proves no
    // optimum, so optimumFound gives it.
    if (++numberOfModels == 1 && !maxsat)
        std::cout << "s SATISFIABLE" << std::endl;
    std::cout << "c solution " << numberOfModels << std::endl;
    std::cout << "v";
}

void DimacsOutputBuilder::printVariable(Var v, bool isTrue)
{
    if (VariableNames::hasToBePrinted(v))
        std::cout << (isTrue ? " " : " -") << v;
}

void DimacsOutputBuilder::endModel()
{
    std::cout << std::endl;
}

void DimacsOutputBuilder::onProgramIncoherent()
{
    EXIT_CODE = 20;
    std::cout << "s UNSATISFIABLE" << std::endl;
}

void DimacsOutputBuilder::foundModelOptimization(const Vector<Cost>& costs)
{
    // Only the first cost is printed, or 0 if there is none.
    std::cout << "o " << costToString(costs.size() > 0 ? costs[0] : 0) << std::endl;
}

void DimacsOutputBuilder::foundLowerBound(Cost lowerBound)
{
    std::cout << "c lower bound " << costToString(lowerBound) << std::endl;
}

void DimacsOutputBuilder::optimumFound()
{
    EXIT_CODE = 10;
    std::cout << "s OPTIMUM FOUND" << std::endl;
}

void DimacsOutputBuilder::onNoVerdict()
{
    if (numberOfModels == 0 || maxsat)
        std::cout << "s UNKNOWN" << std::endl;
}
