// Program entry of dorv-domain: the engine with built-in problem-specific
// decision heuristics, chosen by the options.
#include "DorvFacade.h"
#include "heuristic/domain/DomainOptions.h"
#include "heuristic/domain/HeuristicBinding.h"
#include "heuristic/domain/MinisatHeuristic.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/ErrorMessage.h"
#include "util/Options.h"
#include "util/SignalHandler.h"
#include "util/StandardOutput.h"
#include "util/Stats.h"

namespace {

HeuristicStrategy* activityHeuristic(Solver& solver)
{
    return new HeuristicBinding(solver, new domain::MinisatHeuristic(solver));
}

}

int main(int argc, char** argv)
{
    ErrorMessage::reportOutOfMemory();
    StandardOutput::install();
    dorv::Options::parse(argc, argv, dorv::domainProgram());
    // Every engine (also the checkers of the stable-model checks) decides
    // with the activity heuristic of this program.
    Solver::defaultHeuristicBuilder = activityHeuristic;
    DorvFacade* facade = new DorvFacade();
    dorvFacadePointer = facade;
    facade->getSolver().setLateHeuristicEvents(true);
    facade->setGreetingsAfterReading(true);
    facade->setNoDecisionMessage(
        "The search stopped: the decision heuristic gave no decision while variables were unassigned, so no verdict "
        "was reached (with --heuristic-fallback the activity heuristic decides what it leaves open).");
    dorv::Options::setOptions(*facade);
    installSignalHandlers();
    facade->readInput();
    facade->solve();
    facade->getSolver().getOutputBuilder()->onFinish();
    dorv::stats::print(facade->getSolver());
    dorvFacadePointer = nullptr;
    delete facade;
    ErrorMessage::checkStandardOutput();
    return EXIT_CODE;
}
