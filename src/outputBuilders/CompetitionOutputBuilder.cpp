/*
 * Writes a model as a header line, its printable atoms as "a. b. " and a line end, so startModel,
 * the printVariable calls and endModel must come in that order. Both classes select atoms through
 * the shared printAtom. Only the first sets EXIT_CODE: 10 with a model, 20 without.
 */
#include "outputBuilders/CompetitionOutputBuilder.h"

#include <iostream>

void CompetitionOutputBuilder::startModel()
{
    EXIT_CODE = 10;
    std::cout << "ANSWER" << std::endl;
}

void CompetitionOutputBuilder::printAtom(Var v, bool isTrue)
{
    if (isPrintedByName(v, isTrue))
        std::cout << VariableNames::getName(v) << ". ";
}

void CompetitionOutputBuilder::printVariable(Var v, bool isTrue)
{
    printAtom(v, isTrue);
}

void CompetitionOutputBuilder::endModel()
{
    std::cout << std::endl;
}

void CompetitionOutputBuilder::onProgramIncoherent()
{
    EXIT_CODE = 20;
    std::cout << "INCONSISTENT" << std::endl;
}

void ThirdCompetitionOutputBuilder::startModel()
{
    std::cout << "ANSWER SET FOUND" << std::endl;
}

void ThirdCompetitionOutputBuilder::onProgramIncoherent()
{
    std::cout << "INCONSISTENT" << std::endl;
}

void ThirdCompetitionOutputBuilder::printVariable(Var v, bool isTrue)
{
    CompetitionOutputBuilder::printAtom(v, isTrue);
}

void ThirdCompetitionOutputBuilder::endModel()
{
    std::cout << std::endl;
}
