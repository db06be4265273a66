#ifndef DORV_MULTIOUTPUTBUILDER_H
#define DORV_MULTIOUTPUTBUILDER_H

#include <atomic>
#include <sstream>
#include <string>

#include "outputBuilders/CompetitionOutputBuilder.h"

// Keeps the last model (or verdict), its cost and whether it is optimal, and
// prints them at the end or when the process is killed; meanwhile only lower
// bounds are printed.
class MultiOutputBuilder : public CompetitionOutputBuilder
{
public:
    MultiOutputBuilder() : optimum(false), ready(-1) {}

    void startModel() override;
    void printVariable(Var v, bool isTrue) override;
    void endModel() override;
    void onProgramIncoherent() override;
    void foundModelOptimization(const Vector<Cost>& costs) override;
    void optimumFound() override;
    void foundLowerBound(Cost lowerBound) override;
    void onFinish() override;
    void onKill() override;

    // The text onFinish and onKill print.
    std::string finalText() const { int r = ready.load(); return r < 0 ? std::string() : rendered[r]; }

private:
    // Renders the final text into the buffer not in use and then switches to
    // it, so that the signal handler always finds a complete text.
    void render();

    std::string lastModel;
    // A model whose cost line has not come yet.
    std::string pendingModel;
    std::ostringstream modelStream;
    bool optimum;
    std::string lastWeight;

    std::string rendered[2];
    std::atomic<int> ready;
};

#endif
