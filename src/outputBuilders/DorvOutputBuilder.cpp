/*
 * Prints each model on one line as {a, b}; startModel resets first, and printVariable puts a comma
 * before each later name, so skipped atoms leave no stray commas.
 */
#include "outputBuilders/DorvOutputBuilder.h"

#include <iostream>

#include "util/Options.h"

void DorvOutputBuilder::greetings()
{
    std::cout << dorv::Options::banner() << std::endl << std::endl;
}

void DorvOutputBuilder::startModel()
{
    first = true;
    std::cout << "{";
}

void DorvOutputBuilder::printVariable(Var v, bool isTrue)
{
    if (!isPrintedByName(v, isTrue))
        return;
    if (first)
        first = false;
    else
        std::cout << ", ";
    std::cout << VariableNames::getName(v);
}

void DorvOutputBuilder::endModel()
{
    std::cout << "}" << std::endl;
}

void DorvOutputBuilder::onProgramIncoherent()
{
    std::cout << "INCOHERENT" << std::endl;
}
