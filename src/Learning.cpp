#include "Learning.h"
#include "Clause.h"
#include "Component.h"
#include "HCComponent.h"
#include "Solver.h"

Learning::Learning(Solver& s) : solver(s), decisionLevel(0), learnedClause(nullptr), pendingVisitedVariables(0),
    numberOfCalls(0), maxDecisionLevel(0), maxPosition(0), collecting(false)
{
    // Entry 0 is a filler: variable 0 stands for "none" in
    // learnClausesFromDisjunctiveUnfoundedSet.
    visited.push_back(0);
    failed.push_back(0);
}

// Must run first in each analysis. The clause pointer is dropped without a delete, because the
// previous clause was either handed to the caller or already deleted.
void Learning::clearDataStructures()
{
    learnedClause = nullptr;
    maxDecisionLevel = 0;
    maxPosition = 0;
    pendingVisitedVariables = 0;
    lastDecisionLevel.clear();
    // Raising the stamp invalidates all visited and failed marks at once. When the counter wraps
    // to 0, old entries could match again, so both arrays are zeroed and counting restarts at 1.
    if(++numberOfCalls == 0) {
        for(unsigned i = 0; i < visited.size(); ++i) visited[i] = 0;
        for(unsigned i = 0; i < failed.size(); ++i) failed[i] = 0;
        numberOfCalls = 1;
    }
}

Clause* Learning::newLearnedClause()
{
    Clause* c = Clause::create(8);
    c->setLearned();
    return c;
}

// The learned clause in storage of its exact size, right after the clause
// object; a clause of three or more literals (one that will be watched) is
// placed in the engine's arena of learned clauses, narrow when all its
// literals fit (unless it is too long to keep them inline).
Clause* Learning::compact(Clause* c)
{
    Clause* tight = c->size() > 2 && c->size() < Clause::MAX_INLINE
        ? Clause::createIn(solver.learnedArena, c->size(), c->literalsFitNarrow() ? Clause::NARROW : Clause::WIDE)
        : Clause::create(c->size());
    tight->setLearned();
    for(unsigned i = 0; i < c->size(); ++i) tight->pushLiteral((*c)[i]);
    tight->setLbd(c->lbd());
    Clause::destroy(c);
    return tight;
}

// Resolves backwards along the trail until one marked variable of the current level is left, the
// first unique implication point. The variables passed on the way are unassigned when this
// returns, the implication point included.
Clause* Learning::onConflict(Literal conflictLiteral, Reason* conflictClause)
{
    clearDataStructures();
    learnedClause = newLearnedClause();
    decisionLevel = solver.getCurrentDecisionLevel();

    if(conflictClause != nullptr && conflictClause->isLearned()) updateReasonActivityAndLbd(conflictClause);

    Var conflictVariable = conflictLiteral.getVariable();
    setVisited(conflictVariable);
    ++pendingVisitedVariables;
    if(conflictClause != nullptr) conflictClause->onLearning(solver, this, conflictLiteral);
    // The conflict variable is implied both ways: conflictClause explains one sign and its
    // implicant the other, so both sides feed the clause.
    Reason* reasonOfConflictVariable = solver.getImplicant(conflictVariable);
    if(reasonOfConflictVariable != nullptr)
        reasonOfConflictVariable->onLearning(solver, this, conflictLiteral.getOppositeLiteral());

    solver.variables.startIterationOnAssignedVariables();
    // pendingVisitedVariables counts marked variables of the current level not yet reached on the
    // trail. With one left, everything else at this level has been resolved away.
    while(pendingVisitedVariables > 1) {
        Literal falseLit = getNextLiteralToNavigate();
        Var v = falseLit.getVariable();
        // The implicant is read after the variable has been unassigned, so unassigning must leave
        // it in place.
        Reason* reason = solver.getImplicant(v);
        if(reason == nullptr) continue;
        lastDecisionLevel.push_back(v);
        if(reason->isLearned()) updateReasonActivityAndLbd(reason);
        reason->onLearning(solver, this, falseLit.getOppositeLiteral());
    }
    Literal firstUIP = getNextLiteralToNavigate();

    // Runs before the implication point is added, so that maxPosition refers only to literals of
    // lower levels and the implication point cannot be dropped.
    if(learnedClause->size() >= 2) simplifyLearnedClause(learnedClause);

    learnedClause->addLiteral(firstUIP);
    Clause* c = learnedClause;
    unsigned size = c->size();
    if(size == 1) return c;

    c->swapLiterals(0, size - 1);
    // The first swap moved the old literal 0 to the end, so a maxPosition of 0 now means size - 1.
    // For [a, b, c, u] with a highest, the swaps give [u, b, c, a] and then [u, a, c, b].
    c->swapLiterals(1, maxPosition == 0 ? size - 1 : maxPosition);

    if(solver.glucoseHeuristic_) {
        unsigned lbd = computeLBD(*c);
        if(!solver.incremental_ && lbd <= solver.glucoseData.lbLBDMinimizingClause) {
            if(minimizeByBinaryResolution(c)) {
                if(c->size() == 1) return compact(c);
                lbd = computeLBD(*c);
            }
        }
        c->setLbd(lbd);
        // Variables resolved at this level get an extra bump when their learned reason has a lower
        // LBD than the new clause.
        for(unsigned i = 0; i < lastDecisionLevel.size(); ++i) {
            Var v = lastDecisionLevel[i];
            Reason* reason = solver.getImplicant(v);
            if(reason != nullptr && reason->isLearned() && static_cast<Clause*>(reason)->lbd() < lbd)
                solver.choiceHeuristic->onLitInImportantClause(Literal(v, POSITIVE));
        }
    }
    return compact(c);
}

// If p is a true partner of literal 0, the clause holds the false literal ~p, and resolving with
// the binary clause {literal 0, p} removes it. Returns false when nothing was removed.
bool Learning::minimizeByBinaryResolution(Clause* c)
{
    Vector<unsigned>& permDiff = solver.glucoseData.permDiff;
    unsigned flag = nextLbdStamp();
    for(unsigned i = 1; i < c->size(); ++i) permDiff[(*c)[i].getVariable()] = flag;

    const Vector<Literal>& partners = solver.getBinaryPartners((*c)[0]);
    unsigned removed = 0;
    for(unsigned i = 0; i < partners.size(); ++i) {
        Literal p = partners[i];
        if(permDiff[p.getVariable()] == flag && solver.isTrue(p)) {
            // Any value other than flag marks the variable for removal; it also keeps a repeated
            // partner from being counted twice.
            permDiff[p.getVariable()] = flag - 1;
            ++removed;
        }
    }
    if(removed == 0) return false;

    for(unsigned i = 1; i < c->size();) {
        // The index stays put after a removal, since another literal now occupies it.
        if(permDiff[(*c)[i].getVariable()] != flag) c->removeLiteral(i);
        else ++i;
    }
    if(c->size() == 1) return true;
    // Removals may have disturbed position 1, so the highest remaining level is put there again.
    unsigned best = 1;
    for(unsigned i = 2; i < c->size(); ++i)
        if(solver.getDecisionLevel((*c)[i]) > solver.getDecisionLevel((*c)[best])) best = i;
    c->swapLiterals(1, best);
    return true;
}

// permDiff is indexed by variable in minimizeByBinaryResolution and by level in computeLBD, so
// each use needs a new stamp to ignore the other's marks.
unsigned Learning::nextLbdStamp()
{
    Solver::GlucoseData& g = solver.glucoseData;
    if(++g.MYFLAG == 0) {
        for(unsigned i = 0; i < g.permDiff.size(); ++i) g.permDiff[i] = 0;
        g.MYFLAG = 1;
    }
    return g.MYFLAG;
}

// Counts the distinct decision levels, leaving out assumption variables: levels 5, 5, 3 and 1 give
// 3.
unsigned Learning::computeLBD(const Clause& clause)
{
    Vector<unsigned>& permDiff = solver.glucoseData.permDiff;
    unsigned flag = nextLbdStamp();
    unsigned lbd = 0;
    for(unsigned i = 0; i < clause.size(); ++i) {
        Var v = clause[i].getVariable();
        if(solver.isAssumption(v)) continue;
        unsigned level = solver.getDecisionLevel(v);
        if(permDiff[level] != flag) {
            permDiff[level] = flag;
            ++lbd;
        }
    }
    return lbd;
}

// The reason must be learned, which callers check first, because it is cast to Clause.
void Learning::updateReasonActivityAndLbd(Reason* reason)
{
    Clause* c = static_cast<Clause*>(reason);
    solver.updateActivity(c);
    if(!solver.glucoseHeuristic_ || c->lbd() <= 2) return;
    unsigned n = computeLBD(*c);
    // Only a gain of at least 2 is recorded: from 6, a new value of 5 is ignored and 4 is stored.
    // The protection from deletion is decided on the old value, so it precedes setLbd.
    if(n + 1 < c->lbd()) {
        if(c->lbd() <= solver.glucoseData.lbLBDFrozenClause) c->setCanBeDeleted(false);
        c->setLbd(n);
    }
}

// Needs at least one marked variable still on the trail, since the loop has no other exit.
Literal Learning::getNextLiteralToNavigate()
{
    while(true) {
        Var v = solver.variables.nextAssignedVariable();
        Literal falseLit = solver.variables.getFalseLiteral(v);
        solver.variables.unassignLast();
        solver.onVarUndefined(v);
        if(isVisited(v)) {
            --pendingVisitedVariables;
            return falseLit;
        }
    }
}

// Literals of the current level are only counted, to be resolved later; those of lower levels go
// straight into the clause.
void Learning::onNavigatingLiteral(Literal lit)
{
    solver.onLitInvolvedInConflict(lit);
    Var v = lit.getVariable();
    if(isVisited(v)) return;
    setVisited(v);
    unsigned level = solver.getDecisionLevel(v);
    if(level == decisionLevel) {
        ++pendingVisitedVariables;
        return;
    }
    if(level > maxDecisionLevel) {
        maxDecisionLevel = level;
        maxPosition = learnedClause->size();
    }
    learnedClause->addLiteral(lit);
}

void Learning::simplifyLearnedClause(Clause* lc)
{
    // The literal of the highest level is parked at 0, where removals in the loop cannot move it.
    // The maximum is searched for again only if that literal turns out to be redundant too.
    lc->swapLiterals(0, maxPosition);
    maxPosition = 0;
    for(unsigned i = 1; i < lc->size();) {
        Literal lit = (*lc)[i];
        if(allMarked(solver.getImplicant(lit.getVariable()), lit)) lc->removeLiteral(i);
        else ++i;
    }
    Literal first = (*lc)[0];
    if(!allMarked(solver.getImplicant(first.getVariable()), first)) return;
    lc->removeLiteral(0);
    maxDecisionLevel = 0;
    maxPosition = 0;
    for(unsigned i = 0; i < lc->size(); ++i) {
        unsigned level = solver.getDecisionLevel((*lc)[i]);
        if(level > maxDecisionLevel) {
            maxDecisionLevel = level;
            maxPosition = i;
        }
    }
}

bool Learning::canBeExplained(Reason* reason, Literal lit) const
{
    Var v = lit.getVariable();
    return reason != nullptr && !solver.isUndefined(v) && solver.getDecisionLevel(v) > 0;
}

// Whether lit follows from marked literals only.  The implication graph can
// be as deep as the trail, so the search keeps its own stack of pending
// reasons instead of recursing: while a reason is asked for its antecedents
// (collecting), unmarked antecedents that have a reason are queued as
// children and examined afterwards.  Proven antecedents are marked, failed
// ones (and the literals that depended on them) get the failed stamp.
bool Learning::allMarked(Reason* reason, Literal lit)
{
    if(!canBeExplained(reason, lit) || failed[lit.getVariable()] == numberOfCalls) return false;
    bool wasCollecting = collecting;
    // The stacks are cut back to these bases at the end, so entries below them stay untouched.
    unsigned frameBase = frames.size();
    unsigned childBase = children.size();
    collecting = true;
    bool ok = reason->onNavigatingLiteralForAllMarked(solver, this, lit);
    if(ok) frames.push_back(Frame{lit, childBase, children.size(), childBase});
    else failed[lit.getVariable()] = numberOfCalls;
    while(ok && frames.size() > frameBase) {
        Frame& f = frames.back();
        if(f.next == f.end) {
            Var v = f.lit.getVariable();
            children.shrink(f.begin);
            frames.pop_back();
            // The starting literal is not marked here; onNavigatingLiteralForAllMarked marks it
            // itself, and in simplifyLearnedClause it is marked already.
            if(frames.size() > frameBase) setVisited(v);
            continue;
        }
        // Copied by value, because queuing further children may reallocate the stack.
        Literal child = children[f.next++];
        Var cv = child.getVariable();
        // It may have been proven through another path since it was queued.
        if(isVisited(cv)) continue;
        Reason* childReason = solver.getImplicant(cv);
        unsigned begin = children.size();
        if(failed[cv] == numberOfCalls || !canBeExplained(childReason, child)
           || !childReason->onNavigatingLiteralForAllMarked(solver, this, child)) {
            failed[cv] = numberOfCalls;
            ok = false;
            break;
        }
        frames.push_back(Frame{child, begin, children.size(), begin});
    }
    // Every literal on the path to a failure fails with it.
    if(!ok)
        for(unsigned i = frameBase; i < frames.size(); ++i) failed[frames[i].lit.getVariable()] = numberOfCalls;
    frames.shrink(frameBase);
    children.shrink(childBase);
    collecting = wasCollecting;
    return ok;
}

bool Learning::onNavigatingLiteralForAllMarked(Literal lit)
{
    Var v = lit.getVariable();
    if(isVisited(v)) return true;
    Reason* reason = solver.getImplicant(v);
    // During a search this only queues the literal and answers provisionally; allMarked examines
    // it later. Returning false rejects the reason being asked.
    if(collecting) {
        if(failed[v] == numberOfCalls || !canBeExplained(reason, lit)) return false;
        children.push_back(lit);
        return true;
    }
    if(!allMarked(reason, lit)) return false;
    setVisited(v);
    return true;
}

// Walks the trail from newest to oldest, so a variable is marked by its consequences before it is
// reached. Marked assumptions without a reason enter the core.
Clause* Learning::analyzeFinal(Literal lit)
{
    clearDataStructures();
    Clause* core = newLearnedClause();
    core->addLiteral(lit.getOppositeLiteral());
    if(solver.getCurrentDecisionLevel() == 0) return core;

    setVisited(lit.getVariable());
    for(unsigned i = solver.numberOfAssignedLiterals(); i-- > 0;) {
        Var v = solver.getAssignedVariable(i);
        if(solver.getDecisionLevel(v) == 0) break;
        if(!isVisited(v)) continue;
        Reason* reason = solver.getImplicant(v);
        if(reason != nullptr)
            reason->onNavigatingForUnsatCore(solver, visited, numberOfCalls, solver.variables.getTrueLiteral(v));
        else if(solver.isAssumption(v))
            core->addLiteral(solver.variables.getFalseLiteral(v));
        // Other literals without a reason above level 0 hold whatever the
        // assumptions are: they do not belong to the core.
    }
    return core;
}

// Unlike onNavigatingLiteral, this also adds literals of the current level, as nothing is resolved
// here.
void Learning::onNavigatingLiteralForUnfoundedSetLearning(Literal lit)
{
    Var v = lit.getVariable();
    if(isVisited(v)) return;
    setVisited(v);
    unsigned level = solver.getDecisionLevel(v);
    if(level > maxDecisionLevel) {
        maxDecisionLevel = level;
        maxPosition = learnedClause->size();
    }
    learnedClause->addLiteral(lit);
}

Clause* Learning::learnClausesFromUnfoundedSet(Vector<Var>& unfoundedSet)
{
    clearDataStructures();
    learnedClause = newLearnedClause();
    decisionLevel = solver.getCurrentDecisionLevel();
    for(unsigned i = 0; i < unfoundedSet.size(); ++i)
        solver.getComponent(unfoundedSet[i])->onLearningForUnfounded(unfoundedSet[i], *this);
    Clause* c = learnedClause;
    if(c->size() >= 2) {
        simplifyLearnedClause(c);
        if(c->size() >= 2) c->swapLiterals(0, maxPosition);
    }
    // A component may keep the loop formula for the rest of the search and
    // add one literal to it: it gets storage of that size, all inline.
    Clause* tight = Clause::create(c->size() + 1);
    tight->setLearned();
    for(unsigned i = 0; i < c->size(); ++i) tight->pushLiteral((*c)[i]);
    tight->setLbd(c->lbd());
    Clause::destroy(c);
    learnedClause = tight;
    return tight;
}

Clause* Learning::learnClausesFromDisjunctiveUnfoundedSet(Vector<Var>& unfoundedSet)
{
    clearDataStructures();
    learnedClause = newLearnedClause();
    decisionLevel = solver.getCurrentDecisionLevel();
    // The member that the clause makes false: the one assigned at the lowest
    // level, an unassigned one only when no member is assigned.
    Var lowest = 0;
    unsigned lowestKey = 4294967295u;
    for(unsigned i = 0; i < unfoundedSet.size(); ++i) {
        Var u = unfoundedSet[i];
        if(!solver.getHCComponent(u)->computeReasonForUnfoundedAtom(u, *this)) {
            Clause::destroy(learnedClause);
            learnedClause = nullptr;
            return nullptr;
        }
        unsigned key = solver.isUndefined(u) ? 4294967295u : solver.getDecisionLevel(u);
        if(lowest == 0 || key < lowestKey) {
            lowest = u;
            lowestKey = key;
        }
    }
    if(lowest != 0 && !(!solver.isUndefined(lowest) && solver.getDecisionLevel(lowest) == 0)) {
        Literal lit(lowest, NEGATIVE);
        if(isVisited(lowest) && !learnedClause->contains(lit)) {
            Clause::destroy(learnedClause);
            learnedClause = nullptr;
            return nullptr;
        }
        onNavigatingLiteralForUnfoundedSetLearning(lit);
    }
    Clause* c = learnedClause;
    if(c->size() >= 2) {
        simplifyLearnedClause(c);
        if(c->size() >= 2) sortClause(c);
    }
    if(solver.glucoseHeuristic_) c->setLbd(computeLBD(*c));
    return c;
}

// Puts the two highest levels at positions 0 and 1, an unassigned literal ranking above every
// level. Levels 3, unassigned, 5 become unassigned, 5, 3.
void Learning::sortClause(Clause* clause) const
{
    unsigned size = clause->size();
    if(size < 2) return;
    auto key = [this, clause](unsigned i) -> unsigned {
        Literal l = (*clause)[i];
        return solver.isUndefined(l) ? 4294967295u : solver.getDecisionLevel(l);
    };
    unsigned best = 0;
    for(unsigned i = 1; i < size; ++i)
        if(key(i) > key(best)) best = i;
    clause->swapLiterals(0, best);
    unsigned second = 1;
    for(unsigned i = 2; i < size; ++i)
        if(key(i) > key(second)) second = i;
    clause->swapLiterals(1, second);
}
