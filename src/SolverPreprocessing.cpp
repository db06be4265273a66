// The hand-over from input to search: the preprocessor's clause operations
// over the occurrence lists, preprocessing itself, the record of eliminated
// variables, and the DIMACS printer of the preprocessed clause set.
#include <iostream>
#include <string>
#include "ExternalPropagator.h"
#include "Satelite.h"
#include "Solver.h"

namespace
{
// Removes the clause at index i of the engine's list: the last clause takes
// its slot.
void removeClauseAt(Vector<Clause*>& clauses, unsigned i)
{
    clauses[i] = clauses.back();
    if(clauses[i] != nullptr) clauses[i]->setPositionInSolver(i);
    clauses.pop_back();
}

unsigned positionOf(const Clause& c, Literal lit)
{
    unsigned i = 0;
    while(c[i] != lit) ++i;
    return i;
}
}

void Solver::disableVariableElimination() { satelite->disableVariableElimination(); }

void Solver::discardDeletedClause(Clause* c)
{
    clauses[c->getPositionInSolver()] = nullptr;
    if(c->isInQueue())
        c->markAsDeleted();
    else
        Clause::destroy(c);
}

void Solver::checkSubsumptionForClause(Clause* c, Literal lit)
{
    OccurrenceList& occ = getDataStructure(lit).variableAllOccurrences;
    const unsigned limit = satelite->getSubsumptionLimit();
    const bool active = satelite->isActive();
    // The variables of c, exactly (c's own signature may keep bits of
    // literals it lost).  An input clause's signature covers all its
    // variables, so a clause d missing one of these bits cannot take every
    // literal of c.
    uint64_t variablesOfC = 0;
    for(unsigned j = 0; j < c->size(); ++j) variablesOfC |= Clause::signatureBit((*c)[j]);
    unsigned kept = 0;
    for(unsigned i = 0; i < occ.size(); ++i) {
        Clause* d = occ[i];
        if(d == c || d->size() >= limit || (d->size() > c->size() && (c->getSignature() & ~d->getSignature()) != 0)
           || (!d->isLearned() && (variablesOfC & ~d->getSignature()) != 0)) {
            occ[kept++] = d;
            continue;
        }

        // Every literal of c must occur in d; the first literal of d that is
        // the complement of a literal of c matches as well.
        Literal complement = Literal::null;
        bool matched = true;
        for(unsigned j = 0; j < c->size() && matched; ++j) {
            Literal l = (*c)[j];
            matched = false;
            for(unsigned k = 0; k < d->size(); ++k) {
                if((*d)[k] == l) { matched = true; break; }
                if(complement == Literal::null && (*d)[k] == l.getOppositeLiteral()) {
                    complement = (*d)[k];
                    matched = true;
                    break;
                }
            }
        }
        if(!matched) {
            occ[kept++] = d;
            continue;
        }

        if(complement == Literal::null) {
            // c subsumes d.
            for(unsigned k = 0; k < d->size(); ++k)
                if((*d)[k] != lit) getDataStructure((*d)[k]).variableAllOccurrences.findAndRemove(d);
            if(active) satelite->touchVariablesInClause(d);
            discardDeletedClause(d);
            continue;
        }

        // Self-subsuming resolution: the complemented literal leaves d.
        unsigned pos = positionOf(*d, complement);
        d->swapLiterals(pos, d->size() - 1);
        d->removeLastLiteral();
        bool staysInList = false;
        if(complement != lit) {
            getDataStructure(complement).variableAllOccurrences.findAndRemove(d);
            staysInList = d->size() >= 2;
        }
        if(d->size() == 1) {
            Literal remaining = (*d)[0];
            satelite->addTrueLiteral(remaining);
            if(remaining != lit) getDataStructure(remaining).variableAllOccurrences.findAndRemove(d);
            if(active) satelite->touchVariablesInClause(d);
            discardDeletedClause(d);
        }
        else {
            d->recomputeSignature();
            if(active) {
                satelite->addClauseToSubsumptionQueue(d);
                satelite->touchVariablesInClause(d);
            }
        }
        if(staysInList) occ[kept++] = d;
    }
    occ.shrink(kept);
}

void Solver::propagateAtLevelZeroSatelite(Var v)
{
    if(hasBeenEliminated(v)) return;
    const bool active = satelite->isActive();
    Literal trueLiteral = variables.getTrueLiteral(v);
    Literal falseLiteral = trueLiteral.getOppositeLiteral();

    OccurrenceList& satisfied = getDataStructure(trueLiteral).variableAllOccurrences;
    for(unsigned i = 0; i < satisfied.size(); ++i) {
        Clause* c = satisfied[i];
        for(unsigned k = 0; k < c->size(); ++k)
            if((*c)[k] != trueLiteral) getDataStructure((*c)[k]).variableAllOccurrences.findAndRemove(c);
        if(active) satelite->touchVariablesInClause(c);
        discardDeletedClause(c);
    }
    satisfied.freeMemory(occurrencePool);

    OccurrenceList& shortened = getDataStructure(falseLiteral).variableAllOccurrences;
    for(unsigned i = 0; i < shortened.size(); ++i) {
        Clause* c = shortened[i];
        c->removeLiteral(positionOf(*c, falseLiteral));
        c->recomputeSignature();
        if(c->size() == 1) {
            Literal unit = (*c)[0];
            if(!isTrue(unit)) {
                assignLiteral(unit);
                if(conflictDetected()) return;
            }
            getDataStructure(unit).variableAllOccurrences.findAndRemove(c);
            if(active) satelite->touchVariablesInClause(c);
            discardDeletedClause(c);
        }
        else if(active) {
            satelite->addClauseToSubsumptionQueue(c);
            satelite->touchVariablesInClause(c);
        }
    }
    shortened.freeMemory(occurrencePool);

    if(!conflictDetected() && hasPropagators()) {
        propagation(v);
        if(!conflictDetected()) postPropagation(v);
    }
}

void Solver::onEliminatingVariable(Var v, unsigned sign, Clause* definition)
{
    variables.assignedVariables[variables.assignedVariablesSize++] = v;
    eliminatedVariables.push_back(v);
    variables.setEliminated(v, sign);
    variables.setImplicant(v, definition);
    if(isUndefined(v)) variables.setValueWord(v, TRUE);
    choiceHeuristic->onVariableElimination(v);
    for(unsigned i = 0; i < externalPropagators.size(); ++i) externalPropagators[i]->onAtomElimination(v);
}

bool Solver::preprocessing()
{
    if(conflictDetected()) return false;
    choiceHeuristic->onStartingSimplifications();
    if(callSimplifications_) {
        satelite->setActive(true);
        bool result = satelite->simplificationsMinisat2();
        satelite->setActive(false);
        satelite->releaseWorkingMemory();
        if(!result) {
            unsigned kept = 0;
            for(unsigned i = 0; i < clauses.size(); ++i)
                if(clauses[i] != nullptr) {
                    clauses[i]->setPositionInSolver(kept);
                    clauses[kept++] = clauses[i];
                }
            clauses.shrink(kept);
            return false;
        }
    }
    // Occurrence lists are not needed any more (but for variables eliminated
    // by distribution).  They go before the heuristic builds its order of
    // the variables, and before the partner lists below grow, which can
    // take their room.
    bool occurrencesKept = false;
    if(!variableDataStructures.isReleased()) {
        for(Var v = 1; v < numberOfVariables(); ++v) {
            if(hasBeenEliminatedByDistribution(v)) {
                occurrencesKept = true;
                continue;
            }
            for(unsigned sign = POSITIVE; sign <= NEGATIVE; ++sign)
                getDataStructure(Literal(v, sign)).variableAllOccurrences.freeMemory(occurrencePool);
        }
        if(!occurrencesKept) releaseOccurrenceLists();
    }
    choiceHeuristic->onFinishedSimplifications();

    // Partner lists keep only the clauses that are not satisfied at level 0.
    for(Var v = 1; v < numberOfVariables(); ++v) {
        for(unsigned sign = POSITIVE; sign <= NEGATIVE; ++sign) {
            Vector<Literal>& partners = getBinaryPartners(Literal(v, sign));
            if(!isUndefined(v)) {
                partners.freeMemory();
                continue;
            }
            unsigned kept = 0;
            for(unsigned i = 0; i < partners.size(); ++i)
                if(!isTrue(partners[i])) partners[kept++] = partners[i];
            partners.shrink(kept);
        }
    }

    // Clauses of two literals become partner pairs, the longer ones are
    // watched, the slots of the deleted ones go (each as the deleted clause
    // itself would have gone: the last clause takes its slot).
    for(unsigned i = 0; i < clauses.size();) {
        Clause* c = clauses[i];
        if(c == nullptr) {
            removeClauseAt(clauses, i);
            Clause::destroy(c);
            continue;
        }
        choiceHeuristic->onNewClause(c);
        if(c->size() == 2) {
            Literal a = (*c)[0];
            Literal b = (*c)[1];
            getBinaryPartners(a).push_back(b);
            getBinaryPartners(b).push_back(a);
            removeClauseAt(clauses, i);
            Clause::destroy(c);
            continue;
        }
        literalsInClauses += c->size();
        watchInputClause(c);
        ++i;
    }
    // Most slots went with the deleted and binary clauses.
    clauses.shrinkToFit();

    removeComponentsHandedToModelCheckers();
    callSimplifications_ = false;
    assignedVariablesAtLevelZero = numberOfAssignedLiterals();
    deletionCounters.learnedSizeAdjustConfl = deletionCounters.learnedSizeAdjustStartConfl;
    deletionCounters.learnedSizeAdjustCnt = deletionCounters.learnedSizeAdjustStartConfl;
    deletionCounters.maxLearned = clauses.size() * deletionCounters.learnedSizeFactor;
    for(unsigned i = 0; i < externalPropagators.size(); ++i)
        if(externalPropagators[i]->isProgramIncoherent()) return false;
    return true;
}

// The clause set as the search sees it: the clause objects, every binary
// clause of the partner lists once, and the facts of level 0 (eliminated
// variables are not facts: they are rebuilt in each model).
void Solver::printDimacs() const
{
    uint64_t binaries = 0;
    for(Var v = 1; v < numberOfVariables(); ++v)
        for(unsigned sign = POSITIVE; sign <= NEGATIVE; ++sign) {
            Literal lit(v, sign);
            const Vector<Literal>& partners = getBinaryPartners(lit);
            for(unsigned i = 0; i < partners.size(); ++i)
                if(lit.getIndex() < partners[i].getIndex()) ++binaries;
        }
    uint64_t units = 0;
    for(unsigned i = 0; i < numberOfAssignedLiterals(); ++i)
        if(!hasBeenEliminated(getAssignedVariable(i))) ++units;

    // What the clauses cannot say is left out, and the output says so: with
    // aggregates, stable-model checks or plug-ins the formula may have
    // models that are no answer sets, even when the program has none.
    std::string leftOut;
    auto leave = [&leftOut](const char* what, size_t count) {
        if(count == 0) return;
        leftOut += leftOut.empty() ? " " : ", ";
        leftOut += what + std::string(" ") + std::to_string(count);
    };
    leave("aggregates (weight and cardinality rules)", aggregates.size());
    leave("unfounded-set checks (positive loops)", cyclicComponents.size());
    leave("model checks (disjunctive components)", hcComponents.size());
    leave("plug-in propagators", externalPropagators.size());
    bool weaker = !leftOut.empty();
    leave("weak-constraint levels", numberOfLevels());
    if(!leftOut.empty())
        std::cout << "c left out of this formula:" << leftOut
                  << (weaker ? "; its models need not be answer sets of the program" : "") << std::endl;
    std::cout << "p cnf " << numberOfVariables() - 1 << " " << clauses.size() + binaries + units << std::endl;
    for(unsigned i = 0; i < clauses.size(); ++i) {
        const Clause& c = *clauses[i];
        for(unsigned k = 0; k < c.size(); ++k) std::cout << c[k].getId() << " ";
        std::cout << "0" << std::endl;
    }
    for(Var v = 1; v < numberOfVariables(); ++v)
        for(unsigned sign = POSITIVE; sign <= NEGATIVE; ++sign) {
            Literal lit(v, sign);
            const Vector<Literal>& partners = getBinaryPartners(lit);
            for(unsigned i = 0; i < partners.size(); ++i)
                if(lit.getIndex() < partners[i].getIndex())
                    std::cout << lit.getId() << " " << partners[i].getId() << " 0" << std::endl;
        }
    for(unsigned i = 0; i < numberOfAssignedLiterals(); ++i) {
        Var v = getAssignedVariable(i);
        if(!hasBeenEliminated(v)) std::cout << variables.getTrueLiteral(v).getId() << " 0" << std::endl;
    }
}
