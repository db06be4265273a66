// The facade's optimization and query modes.
#include "DorvFacade.h"

#include "QueryInterface.h"

#include "util/ErrorMessage.h"
#include "outputBuilders/OutputBuilder.h"
#include "weakconstraints/Algorithms.h"
#include "weakconstraints/WeakInterface.h"

void DorvFacade::solveWeakConstraints()
{
    WeakInterface* algorithm = createWeakConstraintsAlgorithm(solver, weakConstraintsAlg);
    algorithm->setDisjCoresPreprocessing(disjCoresPreprocessing);
    solver.getOutputBuilder()->setModelsHaveCosts(true);
    unsigned result = algorithm->solve();
    delete algorithm;
    // An interrupted run proves nothing: what was printed stays, no verdict.
    if(result == INCOHERENT)
        solver.getOutputBuilder()->onProgramIncoherent();
    else if(result == OPTIMUM_FOUND)
        solver.optimumFound();
}

void DorvFacade::solveQuery()
{
    QueryInterface query(solver);
    query.computeCautiousConsequences(queryAlgorithm);
}
