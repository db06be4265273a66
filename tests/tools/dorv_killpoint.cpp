// Test driver: dorv-script (without scripts) that sends itself SIGTERM at a
// chosen point of its printing, to check that a kill leaves whole answers.
// The points, counted from 1 once the input has been read: every call of
// the output builder's operations (just before it), and every write(2) of
// standard output (just after it; the writes are made DORV_KILL_CHUNK bytes
// at a time, 3 by default, so that a kill can fall inside any text).
//   DORV_KILL_AT=N   the signal at point N
//   without it       the run goes on, and "points N" on standard error at
//                    the end tells how many there were
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "DorvFacade.h"
#include "outputBuilders/OutputBuilder.h"
#include "stl/Vector.h"
#include "util/ErrorMessage.h"
#include "util/Options.h"
#include "util/SignalHandler.h"
#include "util/StandardOutput.h"

namespace {

unsigned long points = 0;
unsigned long killAt = 0;

void point()
{
    if(++points == killAt) raise(SIGTERM);
}

// Counts a point before each operation of the builder it wraps.
class KillingBuilder : public OutputBuilder
{
public:
    explicit KillingBuilder(OutputBuilder* b) : inner(b) {}
    ~KillingBuilder() override { delete inner; }

    void startModel() override { point(); inner->startModel(); }
    void printVariable(Var v, bool isTrue) override { point(); inner->printVariable(v, isTrue); }
    void endModel() override { point(); inner->endModel(); }
    void onProgramIncoherent() override { point(); inner->onProgramIncoherent(); }
    void greetings() override { point(); inner->greetings(); }
    void greetingsAsComment() override { point(); inner->greetingsAsComment(); }
    void foundModelOptimization(const Vector<Cost>& costs) override { point(); inner->foundModelOptimization(costs); }
    void optimumFound() override { point(); inner->optimumFound(); }
    void foundLowerBound(Cost lowerBound) override { point(); inner->foundLowerBound(lowerBound); }
    void onNoVerdict() override { point(); inner->onNoVerdict(); }
    void onFinish() override { point(); inner->onFinish(); }
    void onKill() override { inner->onKill(); }
    void setModelsHaveCosts(bool value) override { inner->setModelsHaveCosts(value); }

private:
    OutputBuilder* inner;
};

}

int main(int argc, char** argv)
{
    const char* at = std::getenv("DORV_KILL_AT");
    killAt = at != nullptr ? std::strtoul(at, nullptr, 10) : 0;
    const char* chunk = std::getenv("DORV_KILL_CHUNK");
    StandardOutput::install();
    dorv::Options::parse(argc, argv, dorv::scriptProgram());
    DorvFacade* facade = new DorvFacade();
    dorvFacadePointer = facade;
    dorv::Options::setOptions(*facade);
    installSignalHandlers();
    facade->readInput();
    Solver& solver = facade->getSolver();
    solver.setOutputBuilder(new KillingBuilder(solver.releaseOutputBuilder()));
    StandardOutput::chunkLimit = chunk != nullptr ? std::strtoul(chunk, nullptr, 10) : 3;
    StandardOutput::afterChunk = point;
    facade->solve();
    solver.getOutputBuilder()->onFinish();
    dorvFacadePointer = nullptr;
    delete facade;
    ErrorMessage::checkStandardOutput();
    if(killAt == 0) std::fprintf(stderr, "points %lu\n", points);
    return EXIT_CODE;
}
