#include "outputBuilders/DimacsOutputBuilder.h"

#include "stl/Vector.h"
#include "util/Options.h"
#include "util/StandardOutput.h"

void DimacsOutputBuilder::greetings()
{
    StandardOutput::write(std::string("c ") + dorv::Options::banner() + "\n");
}

void DimacsOutputBuilder::greetingsAsComment()
{
    greetings();
}

void DimacsOutputBuilder::startModel()
{
    EXIT_CODE = 10;
    if (++numberOfModels == 1 && !maxsat)
        text += "s SATISFIABLE\n";
    text += "c solution " + std::to_string(numberOfModels) + "\n";
    text += 'v';
}

void DimacsOutputBuilder::printVariable(Var v, bool isTrue)
{
    if (VariableNames::hasToBePrinted(v)) {
        text += isTrue ? " " : " -";
        text += std::to_string(v);
    }
}

void DimacsOutputBuilder::endModel()
{
    text += '\n';
    modelComplete();
}

void DimacsOutputBuilder::onProgramIncoherent()
{
    EXIT_CODE = 20;
    text += "s UNSATISFIABLE\n";
    emit();
}

void DimacsOutputBuilder::foundModelOptimization(const Vector<Cost>& costs)
{
    text += "o " + costToString(costs.size() > 0 ? costs[0] : 0) + "\n";
    emit();
}

void DimacsOutputBuilder::foundLowerBound(Cost lowerBound)
{
    text += "c lower bound " + costToString(lowerBound) + "\n";
    emit();
}

void DimacsOutputBuilder::optimumFound()
{
    EXIT_CODE = 10;
    text += "s OPTIMUM FOUND\n";
    emit();
}

void DimacsOutputBuilder::onNoVerdict()
{
    if (numberOfModels == 0 || maxsat) {
        text += "s UNKNOWN\n";
        emit();
    }
}
