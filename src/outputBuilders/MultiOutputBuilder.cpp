/*
 * Collects a model or cost in modelStream, stores it in lastModel or lastWeight, and lets render
 * build the final text from them. ready names the complete buffer, -1 before the first, and both
 * onFinish and onKill print that one.
 */
#include "outputBuilders/MultiOutputBuilder.h"

#include <unistd.h>

#include <iostream>

#include "stl/Vector.h"
#include "util/Options.h"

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

// Highest index first: costs 3, 5 give "COST 5@2 3@1". It reuses modelStream, so a call between
// startModel and endModel would wipe the model.
void MultiOutputBuilder::foundModelOptimization(const Vector<Cost>& costs)
{
    modelStream.str("");
    modelStream << "COST";
    for (unsigned i = costs.size(); i-- > 0;)
        modelStream << " " << costToString(costs[i]) << "@" << i + 1;
    lastWeight = modelStream.str();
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
        std::cout << "l " << costToString(lowerBound) << std::endl;
}

void MultiOutputBuilder::render()
{
    // Writes to the buffer that is not published; ready switches only once the text is complete.
    int target = ready.load() == 0 ? 1 : 0;
    std::string& text = rendered[target];
    text.clear();
    if (!lastModel.empty()) {
        if (!dorv::Options::printLastModelOnly)
            text += "v\n";
        text += lastModel;
        text += lastWeight;
        text += '\n';
        if (optimum)
            text += "OPTIMUM\n";
    }
    ready.store(target);
}

void MultiOutputBuilder::onFinish()
{
    std::cout << finalText() << std::flush;
}

// Uses plain write, since stream output and string copies are not allowed in a signal handler. The
// loop continues after partial writes.
void MultiOutputBuilder::onKill()
{
    int r = ready.load();
    if (r < 0)
        return;
    const char* data = rendered[r].data();
    size_t left = rendered[r].size();
    while (left > 0) {
        ssize_t written = write(STDOUT_FILENO, data, left);
        if (written <= 0)
            return;
        data += written;
        left -= static_cast<size_t>(written);
    }
}
