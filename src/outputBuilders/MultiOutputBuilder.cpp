#include "outputBuilders/MultiOutputBuilder.h"

#include "stl/Vector.h"
#include "util/Options.h"
#include "util/StandardOutput.h"

void MultiOutputBuilder::startModel()
{
    EXIT_CODE = 10;
    modelStream.str("");
    modelStream << "ANSWER" << '\n';
}

void MultiOutputBuilder::printVariable(Var v, bool isTrue)
{
    if (isPrintedByName(v, isTrue))
        modelStream << VariableNames::getName(v) << ". ";
}

void MultiOutputBuilder::endModel()
{
    modelStream << '\n';
    if (modelsHaveCosts) {
        // Kept back until its cost is known: the model and its cost replace
        // the last ones together.
        pendingModel = modelStream.str();
        return;
    }
    lastModel = modelStream.str();
    render();
}

void MultiOutputBuilder::onProgramIncoherent()
{
    EXIT_CODE = 20;
    modelStream << "INCONSISTENT" << '\n';
    lastModel = modelStream.str();
    modelStream.str("");
    render();
}

void MultiOutputBuilder::foundModelOptimization(const Vector<Cost>& costs)
{
    modelStream.str("");
    lastWeight = costsText(costs);
    if (!pendingModel.empty()) {
        lastModel.swap(pendingModel);
        pendingModel.clear();
    }
    render();
}

void MultiOutputBuilder::optimumFound()
{
    optimum = true;
    EXIT_CODE = 30;
    render();
}

void MultiOutputBuilder::foundLowerBound(Cost lowerBound)
{
    if (!dorv::Options::printLastModelOnly)
        StandardOutput::write("l " + costToString(lowerBound) + "\n");
}

void MultiOutputBuilder::render()
{
    int target = ready.load() == 0 ? 1 : 0;
    std::string& out = rendered[target];
    out.clear();
    if (!lastModel.empty()) {
        if (!dorv::Options::printLastModelOnly)
            out += "v\n";
        out += lastModel;
        out += lastWeight;
        out += '\n';
        if (optimum)
            out += "OPTIMUM\n";
    }
    ready.store(target);
}

void MultiOutputBuilder::onFinish()
{
    // Once printed, the answer is not printed again by a kill before the end.
    StandardOutput::holdSignals();
    StandardOutput::write(finalText());
    ready.store(-1);
    StandardOutput::releaseSignals();
}

void MultiOutputBuilder::onKill()
{
    int r = ready.load();
    if (r >= 0)
        StandardOutput::writeFromSignalHandler(rendered[r].data(), rendered[r].size());
}
