// Program entry of dorv-script.
#include "DorvFacade.h"
#include "heuristic/script/ExternalHeuristic.h"
#include "heuristic/script/PythonModule.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/ErrorMessage.h"
#include "util/Options.h"
#include "util/SignalHandler.h"
#include "util/StandardOutput.h"
#include "util/Stats.h"

int main(int argc, char** argv)
{
    ErrorMessage::reportOutOfMemory();
    StandardOutput::install();
    dorv::Options::parse(argc, argv, dorv::scriptProgram());
    installPythonInterpreter(createPythonInterpreterFromModule);
    DorvFacade* facade = new DorvFacade();
    if (dorv::Options::interpreter != 0) {
        Solver& solver = facade->getSolver();
        solver.setChoiceHeuristic(
            new ExternalHeuristic(solver, dorv::Options::heuristic_scriptname, dorv::Options::interpreter));
    }
    dorvFacadePointer = facade;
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
