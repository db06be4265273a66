// Program entry of dorv-script.
#include "DorvFacade.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/Options.h"
#include "util/SignalHandler.h"

int main(int argc, char** argv)
{
    dorv::Options::parse(argc, argv, dorv::scriptProgram());
    DorvFacade* facade = new DorvFacade();
    dorvFacadePointer = facade;
    dorv::Options::setOptions(*facade);
    installSignalHandlers();
    facade->readInput();
    facade->solve();
    facade->getSolver().getOutputBuilder()->onFinish();
    dorvFacadePointer = nullptr;
    delete facade;
    return EXIT_CODE;
}
