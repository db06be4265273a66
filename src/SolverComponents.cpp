// The engine's side of the stable-model checks: creating, scheduling,
// resetting and deleting the cyclic components and the model checkers.
#include "Component.h"
#include "DependencyGraph.h"
#include "GUSData.h"
#include "HCComponent.h"
#include "Solver.h"

void Solver::createCyclicComponents()
{
    for(unsigned i = 0; i < dependencyGraph->numberComponents(); ++i)
    {
        if(dependencyGraph->componentSize(i) < 2) continue;
        const std::vector<unsigned> vertices = dependencyGraph->getComponent(i);
        Component* c = new Component(gusDataVector, *this, cyclicComponents.size());
        cyclicComponents.push_back(c);
        for(unsigned j = 0; j < vertices.size(); ++j) c->addVariable(vertices[j]);
    }
}

HCComponent* Solver::createHCComponent(unsigned numberOfInputAtoms)
{
    return new HCComponent(gusDataVector, *this, numberOfInputAtoms);
}

void Solver::deleteComponents()
{
    // Clauses that the model checkers handed over and that no restart took
    // any more belong to nobody else.
    if(generator && !hcComponents.empty())
    {
        for(unsigned i = 0; i < learnedFromAllSolvers.size(); ++i) Clause::destroy(learnedFromAllSolvers[i]);
        learnedFromAllSolvers.clear();
    }
    for(unsigned i = 0; i < gusDataVector.size(); ++i) delete gusDataVector[i];
    gusDataVector.clear();
    for(unsigned i = 0; i < cyclicComponents.size(); ++i) delete cyclicComponents[i];
    cyclicComponents.clear();
    for(unsigned i = 0; i < hcComponents.size(); ++i) delete hcComponents[i];
    hcComponents.clear();
}

void Solver::resetHCComponents()
{
    for(unsigned i = 0; i < hcComponents.size(); ++i) hcComponents[i]->reset();
}

// A component whose first search or a due check was taken off the stack
// before it could run (the stack is emptied before every solve under
// assumptions, for instance) goes back on it, so that it runs at the first
// fixpoint of this search.
void Solver::schedulePendingComponentChecks()
{
    for(unsigned i = 0; i < cyclicComponents.size(); ++i)
    {
        Component* c = cyclicComponents[i];
        if(c->isFirst() && !c->isRemoved() && !c->inserted) pushPostPropagator(c);
    }
    for(unsigned i = 0; i < hcComponents.size(); ++i)
    {
        HCComponent* h = hcComponents[i];
        if(h->getHasToTestModel() && !h->inserted) pushPostPropagator(h);
    }
}

void Solver::scheduleAfterConflictPropagator()
{
    for(unsigned i = 0; i < checksToReschedule.size(); ++i)
    {
        HCComponent* h = checksToReschedule[i];
        h->onRescheduled();
        if(h->getHasToTestModel() && !h->inserted) pushPostPropagator(h);
    }
    checksToReschedule.clear();
    if(afterConflictPropagator == nullptr) return;
    if(partialChecks)
    {
        // Only model checkers ask to be run again.
        HCComponent* h = static_cast<HCComponent*>(afterConflictPropagator);
        h->setHasToTestModel(true);
        if(!h->inserted) pushPostPropagator(h);
    }
    afterConflictPropagator = nullptr;
}

void Solver::removeComponentsHandedToModelCheckers()
{
    unsigned j = 0;
    for(unsigned i = 0; i < cyclicComponents.size(); ++i)
    {
        Component* c = cyclicComponents[i];
        if(c->isRemoved()) { delete c; continue; }
        c->setId(j);
        cyclicComponents[j++] = c;
    }
    cyclicComponents.resize(j);
}

void Solver::passLearnedClauseToChecker(Clause* c)
{
    if(hcComponentForChecker != nullptr && exchangeClauses_) hcComponentForChecker->addLearnedClausesFromChecker(c);
}
