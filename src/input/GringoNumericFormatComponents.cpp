// Building the stable-model checks of the cyclic components: unfounded-set
// checkers for the head-cycle-free components, model checkers for the others.
#include <unordered_set>
#include "Clause.h"
#include "Component.h"
#include "GUSData.h"
#include "HCComponent.h"
#include "Solver.h"
#include "input/GringoNumericFormat.h"

namespace {

void pushOnPostPropagatorStack(Solver& solver, PostPropagator* p)
{
    if(p->inserted) return;
    p->inserted = true;
    solver.postPropagators.push_back(p);
}

// The support record of v, created when first needed: only the members of
// the cyclic components and their supports get one.
void ensureGUSData(Solver& solver, Var v)
{
    if(solver.gusDataVector[v] == nullptr)
        solver.gusDataVector[v] = new GUSData();
}

void registerOnBothLiterals(Solver& solver, Var v, PostPropagator* p)
{
    solver.addPostPropagator(Literal(v, POSITIVE), p);
    solver.addPostPropagator(Literal(v, NEGATIVE), p);
}

}

void GringoNumericFormat::computeGusStructures()
{
    solver.gusDataVector.assign(solver.numberOfVariables(), nullptr);

    const unsigned numberOfAtoms = static_cast<unsigned>(atomData.size()) - 1;
    for(unsigned k = 0; k < solver.cyclicComponents.size(); ++k) {
        Component* component = solver.cyclicComponents[k];
        if(isHeadCycleFree(component)) {
            for(unsigned i = 0; i < component->size(); ++i) {
                Var v = component->getVariable(i);
                // The checker reads the value of every member during the
                // search, which an eliminated variable only gets in a
                // complete model.  A member is usually frozen as a support or
                // body literal of another member's completion rule, but not
                // when it joined the component only through a rule that can
                // never support its head (another head is true at level 0):
                // its clauses may then define it and the preprocessor would
                // eliminate it.
                solver.setFrozen(v);
                ensureGUSData(solver, v);
                solver.setComponent(v, component);
                component->variableHasNoSourcePointer(v);
            }
            pushOnPostPropagatorStack(solver, component);
            continue;
        }

        HCComponent* checker = solver.createHCComponent(numberOfAtoms);
        checker->setId(solver.hcComponents.size());
        for(unsigned i = 0; i < component->size(); ++i) {
            Var v = component->getVariable(i);
            solver.setFrozen(v);
            if(v > numberOfAtoms) continue;
            ensureGUSData(solver, v);
            checker->addHCVariable(v);
            registerOnBothLiterals(solver, v, checker);
            solver.setComponent(v, nullptr);
            solver.setHCComponent(v, checker);
        }
        component->remove();

        for(unsigned i = 0; i < checker->size(); ++i) {
            Var head = checker->getVariable(i);
            const RuleList& rules = atomData[head].headOccurrences;
            for(unsigned r = 0; r < rules.size(); ++r) {
                const NormalRule* rule = rules[r];
                if(rule->isRemoved()) continue;
                for(unsigned j = 0; j < rule->size(); ++j) {
                    Literal lit = (*rule)[j];
                    Var v = lit.getVariable();
                    bool registered;
                    if(!checker->sameComponent(v)) registered = checker->addExternalLiteral(lit);
                    else if(NormalRule::isNegBody(lit)) registered = checker->addExternalLiteralForInternalVariable(lit);
                    // not not a of an atom a of the component is fixed to the
                    // generator's value of a, like not a.
                    else if(NormalRule::isDoubleNegBody(lit)) registered = checker->addExternalLiteralForDoubleNegatedInternalVariable(lit);
                    else registered = false;
                    if(!registered) continue;
                    solver.setFrozen(v);
                    registerOnBothLiterals(solver, v, checker);
                }
                checker->addClauseToChecker(normalRuleToClause(rule), head);
            }
        }

        // Values fixed while reading reach the checker before the search.
        for(unsigned i = 0; i < checker->size(); ++i) {
            Var v = checker->getVariable(i);
            if(solver.isTrue(v)) checker->onLiteralFalse(Literal(v, NEGATIVE));
            else if(solver.isFalse(v)) checker->onLiteralFalse(Literal(v, POSITIVE));
        }
        const std::vector<Literal>& external = checker->getExternalLiterals();
        for(unsigned i = 0; i < external.size(); ++i) {
            Literal lit = external[i];
            if(solver.isTrue(lit)) checker->onLiteralFalse(lit.getOppositeLiteral());
            else if(solver.isFalse(lit)) checker->onLiteralFalse(lit);
        }
        pushOnPostPropagatorStack(solver, checker);
        solver.addHCComponent(checker);
    }

    for(unsigned i = 0; i < crules.size(); ++i) {
        Clause* crule = crules[i];
        Literal first = (*crule)[0];
        Component* component = solver.getComponent(first.getVariable());
        if(component == nullptr) continue;
        for(unsigned j = 0; j < crule->size(); ++j)
            ensureGUSData(solver, (*crule)[j].getVariable());
        if(first.isNegative()) processRecursiveNegativeCrule(crule);
        else processRecursivePositiveCrule(crule);
    }
}

bool GringoNumericFormat::isHeadCycleFree(const Component* component) const
{
    std::unordered_set<const NormalRule*> rules;
    for(unsigned i = 0; i < component->size(); ++i) {
        Var v = component->getVariable(i);
        if(v >= atomData.size()) continue;
        const RuleList& heads = atomData[v].headOccurrences;
        for(unsigned r = 0; r < heads.size(); ++r) {
            if(heads[r]->isRemoved()) continue;
            if(!rules.insert(heads[r]).second) return false;
        }
    }
    return true;
}

// [x, l1, ..., lm]: x holds exactly when its one rule fires.  x is founded
// once its positive body atoms inside the component are; a double-negated
// body atom takes its value from the search and is no dependence.
void GringoNumericFormat::processRecursivePositiveCrule(Clause* crule)
{
    Var x = (*crule)[0].getVariable();
    Component* component = solver.getComponent(x);
    solver.setFrozen(x);
    component->setAuxVariable(x);
    for(unsigned i = 1; i < crule->size(); ++i) {
        Literal lit = (*crule)[i];
        Var w = lit.getVariable();
        solver.setFrozen(w);
        if(w == x) continue;
        if(lit.isNegative() && solver.getComponent(w) == component) {
            if(!NormalRule::isPositiveBody(lit)) continue;
            component->addAuxVariableSupportedByLiteral(x, lit);
            component->addInternalLiteralForVariable(x, NormalRule::plain(lit).getOppositeLiteral());
            continue;
        }
        component->addExternalLiteralForVariable(x, NormalRule::plain(lit).getOppositeLiteral());
    }
}

// [~a, s1, ..., sk]: a holds only if one of its supports does.  A support
// inside the component counts only through its own foundedness when it
// stands for a positive body atom or a body of the rule.
void GringoNumericFormat::processRecursiveNegativeCrule(Clause* crule)
{
    Var a = (*crule)[0].getVariable();
    Component* component = solver.getComponent(a);
    for(unsigned i = 1; i < crule->size(); ++i) {
        Literal support = (*crule)[i];
        Var w = support.getVariable();
        solver.setFrozen(w);
        if(literalsPostPropagator.insert((uint64_t(NormalRule::plain(support).getIndex()) << 32) | component->getId()).second)
            solver.addUnfoundedSetCheck(NormalRule::plain(support), component);
        bool doubleNegated = w < atomData.size() && !support.isRelevantForDependencyGraph() && !support.isToBeRemoved();
        if(support.isPositive() && w != a && solver.getComponent(w) == component && !doubleNegated) {
            component->addInternalLiteralForVariable(a, NormalRule::plain(support));
            component->addVariablePossiblySupportedByLiteral(a, support);
        }
        else component->addExternalLiteralForVariable(a, NormalRule::plain(support));
    }
}
