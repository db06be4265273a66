#include "Satelite.h"

#include "Clause.h"
#include "Solver.h"
#include "util/Options.h"
#include "util/Schedules.h"


namespace
{
// Limits of the candidate filter of variable elimination (the others, with
// the most variables a program may have for the pass to run at all, are in
// dorv::schedules()).
const unsigned fewOccurrences = 2;
// Most literals a substitution attempt may read or write: a definition and a
// clause of a million literals each would otherwise cost 10^12 steps.
const uint64_t maxWorkOfSubstitution = 20000000;

bool literalComparator(Literal a, Literal b) { return a.getVariable() < b.getVariable(); }
}

unsigned EliminationComparator::cost(Var v) const
{
    unsigned p = solver->getDataStructure(Literal(v, POSITIVE)).variableAllOccurrences.size();
    unsigned q = solver->getDataStructure(Literal(v, NEGATIVE)).variableAllOccurrences.size();
    return p * q;
}

Satelite::Satelite(Solver& s)
    : queueHead(0), solver(s), ok(true), active(false), numberOfTouched(0), clauseLimit(0), subsumptionLimit(dorv::schedules().subsumptionLimit),
      enabledVariableElimination(true), elim_heap(EliminationComparator(s)), eliminated(0), workingStamp(0)
{
}

Satelite::~Satelite() {}

unsigned Satelite::occurrences(Literal lit) const { return solver.getDataStructure(lit).variableAllOccurrences.size(); }

void Satelite::addClauseToSubsumptionQueue(Clause* c)
{
    if(c->isInQueue()) return;
    c->setInQueue();
    subsumptionQueue.push_back(c);
}

void Satelite::touchVariablesInClause(const Clause* c)
{
    for(unsigned i = 0; i < c->size(); ++i) {
        Var v = (*c)[i].getVariable();
        // Position 0 of a deleted clause holds the null literal.
        if(v == 0 || v >= touchedVariables.size() || touchedVariables[v]) continue;
        if(!solver.isUndefined(v) || solver.hasBeenEliminated(v)) continue;
        if(occurrences(Literal(v, POSITIVE)) + occurrences(Literal(v, NEGATIVE)) == 0) continue;
        touchedVariables[v] = true;
        ++numberOfTouched;
        elim_heap.increase(v);
    }
}

bool Satelite::simplificationsMinisat2()
{
    unsigned n = solver.numberOfVariables() - 1;
    if(n > dorv::schedules().maxVariablesForSimplification) {
        DORV_PATH_COUNT(++dorv::pathCounters().preprocessingsSkipped;)
        return true;
    }
    DORV_PATH_COUNT(++dorv::pathCounters().preprocessings;)

    // Eliminations replace clauses by their resolvents, which go to the end
    // of the clause list (the deleted ones keep their slots): room for twice
    // the clauses is made before the pass allocates its own tables, which
    // can then take the list's old storage.  Room never reached is never
    // touched.
    solver.clauses.reserve(2 * solver.clauses.size());
    // The first round queues every clause once: the queue gets that room at
    // once, not by steps that would each leave the last one behind.
    subsumptionQueue.reserve(solver.clauses.size());
    touchedVariables.clear();
    touchedVariables.push_back(false);
    for(Var v = 1; v <= n; ++v) {
        touchedVariables.push_back(true);
        ++numberOfTouched;
        elim_heap.pushNoCheck(v);
    }

    while(numberOfTouched > 0 && !elim_heap.empty()) {
        gatherTouchedClauses();
        if(!backwardSubsumption()) return false;
        // The queue held every clause in the first round; later ones queue
        // only what an elimination touched.
        subsumptionQueue.shrinkToFit();
        ok = propagateTopLevel();
        if(!ok) return false;

        while(!elim_heap.empty()) {
            Var v = elim_heap.removeMin();
            if(!solver.isUndefined(v) || solver.hasBeenEliminated(v) || solver.isFrozen(v) || !enabledVariableElimination)
                continue;
            if(tryToEliminate(v)) {
                if(!ok) return false;
                if(!backwardSubsumption()) return false;
            }
        }
    }
    return true;
}

void Satelite::releaseWorkingMemory()
{
    // A pass stopped by a contradiction leaves clauses in the queue, some of
    // them deleted while they waited.
    for(unsigned i = queueHead; i < subsumptionQueue.size(); ++i) {
        Clause* c = subsumptionQueue[i];
        c->resetInQueue();
        if(c->hasBeenDeleted()) Clause::destroy(c);
    }
    subsumptionQueue.freeMemory();
    queueHead = 0;
    touchedVariables.freeMemory();
    numberOfTouched = 0;
    trueLiterals.freeMemory();
    resolventLiterals.freeMemory();
    resolventEnds.freeMemory();
    elim_heap.heap.freeMemory();
    elim_heap.indices.freeMemory();
    std::vector<unsigned>().swap(inWorkingClause);
}

void Satelite::gatherTouchedClauses()
{
    for(Var v = 1; v < touchedVariables.size(); ++v) {
        if(!touchedVariables[v]) continue;
        for(unsigned sign = POSITIVE; sign <= NEGATIVE; ++sign) {
            OccurrenceList& occ = solver.getDataStructure(Literal(v, sign)).variableAllOccurrences;
            for(unsigned i = 0; i < occ.size(); ++i) addClauseToSubsumptionQueue(occ[i]);
        }
        touchedVariables[v] = false;
    }
    numberOfTouched = 0;
}

bool Satelite::backwardSubsumption()
{
    while(queueHead < subsumptionQueue.size()) {
        Clause* c = subsumptionQueue[queueHead++];
        c->resetInQueue();
        if(c->hasBeenDeleted()) {
            // Deleted while it waited: the queue held the last reference.
            Clause::destroy(c);
            continue;
        }

        // The variable with the fewest occurrences; the first of equals wins.
        Var best = (*c)[0].getVariable();
        unsigned bestCost = occurrences(Literal(best, POSITIVE)) + occurrences(Literal(best, NEGATIVE));
        for(unsigned i = 1; i < c->size(); ++i) {
            Var v = (*c)[i].getVariable();
            unsigned cost = occurrences(Literal(v, POSITIVE)) + occurrences(Literal(v, NEGATIVE));
            if(cost < bestCost) { best = v; bestCost = cost; }
        }

        solver.checkSubsumptionForClause(c, Literal(best, POSITIVE));
        solver.checkSubsumptionForClause(c, Literal(best, NEGATIVE));

        ok = propagateTopLevel();
        if(!ok) return false;
    }
    subsumptionQueue.clear();
    queueHead = 0;
    return true;
}

bool Satelite::propagateTrail()
{
    while(!solver.conflictDetected() && solver.variables.hasNextVariableToPropagate())
        solver.propagateAtLevelZeroSatelite(solver.variables.getNextVariableToPropagate());
    return !solver.conflictDetected();
}

bool Satelite::propagateTopLevel()
{
    while(!trueLiterals.empty()) {
        Literal t = trueLiterals.back();
        trueLiterals.pop_back();
        if(solver.isTrue(t)) continue;
        solver.assignLiteral(t);
        if(!propagateTrail()) return false;
    }
    return true;
}

bool Satelite::tryToEliminate(Var v)
{
    if(!solver.isUndefined(v)) return false;
    Literal pos(v, POSITIVE);
    Literal neg(v, NEGATIVE);
    unsigned p = occurrences(pos);
    unsigned q = occurrences(neg);
    if(dorv::Options::maxCost < p * q) return false;
    if(p <= fewOccurrences) return tryToEliminateByDefinition(v);
    if(p >= dorv::schedules().manyOccurrences && q >= dorv::schedules().manyOccurrences) return false;
    if(q <= fewOccurrences) return tryToEliminateByDefinition(v);

    unsigned literals = 0;
    for(unsigned sign = POSITIVE; sign <= NEGATIVE; ++sign) {
        OccurrenceList& occ = solver.getDataStructure(Literal(v, sign)).variableAllOccurrences;
        for(unsigned i = 0; i < occ.size(); ++i) literals += occ[i]->size();
    }
    if(literals > dorv::schedules().maxLiteralsOfCandidate) return false;
    return tryToEliminateByDefinition(v);
}

bool Satelite::tryToEliminateByDefinition(Var v)
{
    Literal pos(v, POSITIVE);
    Literal neg(v, NEGATIVE);
    if(occurrences(pos) < 2 && occurrences(neg) < 2) return false;
    if(tryToEliminateByDefinition(pos)) return true;
    return tryToEliminateByDefinition(neg);
}

bool Satelite::isSubset(const Clause* candidate, const Clause* c) const
{
    if(candidate->size() > c->size()) return false;
    if((candidate->getSignature() & ~c->getSignature()) != 0) return false;
    for(unsigned i = 0; i < candidate->size(); ++i) {
        Literal lit = (*candidate)[i];
        bool in = c == &workingClause ? lit.getIndex() < inWorkingClause.size() && inWorkingClause[lit.getIndex()] == workingStamp
                                      : c->contains(lit);
        if(!in) return false;
    }
    return true;
}

void Satelite::markWorkingClause()
{
    if(++workingStamp == 0) {
        std::fill(inWorkingClause.begin(), inWorkingClause.end(), 0);
        workingStamp = 1;
    }
    for(unsigned i = 0; i < workingClause.size(); ++i) {
        unsigned index = workingClause[i].getIndex();
        if(index >= inWorkingClause.size()) inWorkingClause.resize(2 * solver.numberOfVariables() + 2, 0);
        inWorkingClause[index] = workingStamp;
    }
}

bool Satelite::isSubsumed(const Clause* c, Literal lit) const
{
    const OccurrenceList& occ = solver.getDataStructure(lit).variableAllOccurrences;
    for(unsigned i = 0; i < occ.size(); ++i)
        if(occ[i] != c && isSubset(occ[i], c)) return true;
    return false;
}

bool Satelite::tryToEliminateByDefinition(Literal x)
{
    Literal notX = x.getOppositeLiteral();

    // x implies the partner of every binary clause of ~x: the working clause
    // holds their complements.
    Clause* working = &workingClause;
    working->shrink(0);
    working->recomputeSignature();
    const OccurrenceList& negOcc = solver.getDataStructure(notX).variableAllOccurrences;
    for(unsigned i = 0; i < negOcc.size(); ++i) {
        const Clause* c = negOcc[i];
        if(c->size() != 2) continue;
        Literal y = (*c)[0] == notX ? (*c)[1] : (*c)[0];
        working->addLiteral(y.getOppositeLiteral());
    }

    markWorkingClause();

    // Some clause falsified by all those implied literals: x must be false.
    for(unsigned i = 0; i < working->size(); ++i) {
        if(!isSubsumed(working, (*working)[i])) continue;
        solver.assignLiteral(notX);
        ok = propagateTrail();
        return true;
    }

    // A clause of x within the working clause defines x as the conjunction
    // of the complements of its other literals; the shortest (the last of
    // equals) is taken.
    working->addLiteral(x);
    markWorkingClause();
    const Clause* defining = nullptr;
    const OccurrenceList& posOcc = solver.getDataStructure(x).variableAllOccurrences;
    for(unsigned i = 0; i < posOcc.size(); ++i) {
        const Clause* c = posOcc[i];
        if(!isSubset(c, working)) continue;
        if(defining == nullptr || c->size() <= defining->size()) defining = c;
    }
    if(defining == nullptr) return false;

    Clause* definition = solver.newClause(defining->size());
    for(unsigned i = 0; i < defining->size(); ++i)
        if((*defining)[i].getVariable() != x.getVariable()) definition->addLiteral((*defining)[i]);
    return tryToSubstitute(x, definition);
}

bool Satelite::closeResolvent(unsigned start)
{
    Literal* first = resolventLiterals.begin() + start;
    std::sort(first, resolventLiterals.end(), literalComparator);
    unsigned kept = 0;
    const unsigned n = resolventLiterals.size() - start;
    for(unsigned i = 0; i < n; ++i) {
        if(kept > 0 && first[kept - 1].getVariable() == first[i].getVariable()) {
            if(first[kept - 1] != first[i]) {
                resolventLiterals.shrink(start);
                return false;
            }
            continue;
        }
        first[kept++] = first[i];
    }
    resolventLiterals.shrink(start + kept);
    resolventEnds.push_back(start + kept);
    return true;
}

bool Satelite::tryToSubstitute(Literal x, Clause* definition)
{
    Literal notX = x.getOppositeLiteral();
    const OccurrenceList& posOcc = solver.getDataStructure(x).variableAllOccurrences;
    const OccurrenceList& negOcc = solver.getDataStructure(notX).variableAllOccurrences;

    // The resolvents are collected in one buffer and become clauses only
    // when the substitution does not add clauses: most attempts fail, and
    // they then cost no allocation.  More than bound resolvents with two
    // literals or more make the attempt fail.
    const unsigned bound = posOcc.size() + negOcc.size();
    unsigned longResolvents = 0;
    resolventLiterals.clear();
    resolventEnds.clear();
    uint64_t work = 0;
    auto close = [&](unsigned start) {
        if(closeResolvent(start) && resolventLiterals.size() - start > 1) ++longResolvents;
        return longResolvents <= bound && work <= maxWorkOfSubstitution;
    };

    // x is equivalent to the conjunction of the complements of the
    // definition's literals: a clause of x splits into one clause per
    // literal of the definition.
    bool fits = true;
    for(unsigned j = 0; j < definition->size() && fits; ++j) {
        Literal d = (*definition)[j];
        for(unsigned i = 0; i < posOcc.size() && fits; ++i) {
            const Clause* c = posOcc[i];
            work += 2 * c->size();
            if(work > maxWorkOfSubstitution) {
                fits = false;
                break;
            }
            if(c->contains(d)) continue;
            unsigned start = resolventLiterals.size();
            for(unsigned k = 0; k < c->size(); ++k)
                resolventLiterals.push_back((*c)[k] == x ? d.getOppositeLiteral() : (*c)[k]);
            fits = close(start);
        }
    }

    // ~x is the disjunction of the definition's literals.
    for(unsigned i = 0; i < negOcc.size() && fits; ++i) {
        const Clause* c = negOcc[i];
        work += static_cast<uint64_t>(definition->size() + 1) * c->size();
        if(work > maxWorkOfSubstitution) {
            fits = false;
            break;
        }
        bool satisfied = false;
        for(unsigned j = 0; j < definition->size() && !satisfied; ++j)
            satisfied = c->contains((*definition)[j].getOppositeLiteral());
        if(satisfied) continue;
        unsigned start = resolventLiterals.size();
        for(unsigned k = 0; k < c->size(); ++k) {
            if((*c)[k] != notX) { resolventLiterals.push_back((*c)[k]); continue; }
            for(unsigned j = 0; j < definition->size(); ++j) resolventLiterals.push_back((*definition)[j]);
        }
        fits = close(start);
    }

    if(!fits) {
        Clause::destroy(definition);
        trueLiterals.clear();
        return false;
    }

    Vector<Clause*> newClauses;
    newClauses.reserve(longResolvents);
    unsigned begin = 0;
    for(unsigned r = 0; r < resolventEnds.size(); ++r) {
        unsigned end = resolventEnds[r];
        if(end - begin == 1)
            trueLiterals.push_back(resolventLiterals[begin]);
        else {
            Clause* resolvent = solver.newClause(end - begin);
            for(unsigned k = begin; k < end; ++k) resolvent->addLiteral(resolventLiterals[k]);
            newClauses.push_back(resolvent);
        }
        begin = end;
    }
    substitute(x, definition, newClauses);
    return true;
}

void Satelite::deleteClause(Clause* c, Literal owner)
{
    for(unsigned i = 0; i < c->size(); ++i)
        if((*c)[i] != owner) solver.getDataStructure((*c)[i]).variableAllOccurrences.findAndRemove(c);
    if(active) touchVariablesInClause(c);
    solver.discardDeletedClause(c);
}

void Satelite::substitute(Literal x, Clause* definition, Vector<Clause*>& newClauses)
{
    for(unsigned sign = POSITIVE; sign <= NEGATIVE; ++sign) {
        Literal lit(x.getVariable(), sign);
        OccurrenceList& occ = solver.getDataStructure(lit).variableAllOccurrences;
        for(unsigned i = 0; i < occ.size(); ++i) deleteClause(occ[i], lit);
        // x is gone: its lists are never filled again.
        occ.freeMemory(solver.occurrencePool);
    }

    for(unsigned i = 0; i < newClauses.size(); ++i) {
        Clause* c = newClauses[i];
        addClauseToSubsumptionQueue(c);
        touchVariablesInClause(c);
        for(unsigned k = 0; k < c->size(); ++k) solver.addOccurrence((*c)[k], c);
        c->setPositionInSolver(solver.clauses.size());
        solver.clauses.push_back(c);
    }

    solver.onEliminatingVariable(x.getVariable(), x.getSign(), definition);
    ++eliminated;
    DORV_PATH_COUNT(++dorv::pathCounters().eliminated;)
    ok = propagateTopLevel();
}
