#include "outputBuilders/CompetitionOutputBuilder.h"

void CompetitionOutputBuilder::startModel()
{
    EXIT_CODE = 10;
    text += "ANSWER\n";
}

void CompetitionOutputBuilder::appendAtom(std::string& text, Var v, bool isTrue)
{
    if (isPrintedByName(v, isTrue)) {
        text += VariableNames::getName(v);
        text += ". ";
    }
}

void CompetitionOutputBuilder::printVariable(Var v, bool isTrue)
{
    appendAtom(text, v, isTrue);
}

void CompetitionOutputBuilder::endModel()
{
    text += '\n';
    modelComplete();
}

void CompetitionOutputBuilder::onProgramIncoherent()
{
    EXIT_CODE = 20;
    text += "INCONSISTENT\n";
    emit();
}

void ThirdCompetitionOutputBuilder::startModel()
{
    text += "ANSWER SET FOUND\n";
}

void ThirdCompetitionOutputBuilder::onProgramIncoherent()
{
    text += "INCONSISTENT\n";
    emit();
}

void ThirdCompetitionOutputBuilder::printVariable(Var v, bool isTrue)
{
    CompetitionOutputBuilder::appendAtom(text, v, isTrue);
}

void ThirdCompetitionOutputBuilder::endModel()
{
    text += '\n';
    modelComplete();
}
