// Test driver: dorv-script with the engine's simplifications switched off
// before the input is read, the way the ground-program reader runs very
// large programs (binary clauses straight into the partner lists, no
// preprocessing).  Used by the differential tests.
#include "DorvFacade.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/Options.h"

int main(int argc, char** argv)
{
    dorv::Options::parse(argc, argv, dorv::scriptProgram());
    DorvFacade* facade = new DorvFacade();
    dorv::Options::setOptions(*facade);
    facade->getSolver().turnOffSimplifications();
    facade->readInput();
    facade->solve();
    facade->getSolver().getOutputBuilder()->onFinish();
    delete facade;
    return EXIT_CODE;
}
