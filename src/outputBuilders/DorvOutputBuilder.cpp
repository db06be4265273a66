#include "outputBuilders/DorvOutputBuilder.h"

#include "util/Options.h"
#include "util/StandardOutput.h"

void DorvOutputBuilder::greetings()
{
    StandardOutput::write(std::string(dorv::Options::banner()) + "\n\n");
}

void DorvOutputBuilder::greetingsAsComment()
{
    StandardOutput::write(std::string("c ") + dorv::Options::banner() + "\n");
}

void DorvOutputBuilder::startModel()
{
    first = true;
    text += '{';
}

void DorvOutputBuilder::printVariable(Var v, bool isTrue)
{
    if (!isPrintedByName(v, isTrue))
        return;
    if (first)
        first = false;
    else
        text += ", ";
    text += VariableNames::getName(v);
}

void DorvOutputBuilder::endModel()
{
    text += "}\n";
    modelComplete();
}

void DorvOutputBuilder::onProgramIncoherent()
{
    text += "INCOHERENT\n";
    emit();
}
