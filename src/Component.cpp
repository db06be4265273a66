#include "Component.h"
#include "Clause.h"
#include "GUSData.h"
#include "Learning.h"
#include "Solver.h"

// A conflict of 0 means that there is none, so the scheme relies on no member having the number 0.
Component::Component(std::vector<GUSData*>& gd, Solver& s, unsigned i) : solver(s), gusData(gd), clauseToPropagate(nullptr),
    conflict(0), id(i), done(0), first(1), removed(0), added(s.gusShared.stamps), numberOfCalls(s.gusShared.stamp)
{
}

Component::~Component()
{
    for(Clause* c : clausesToDelete) Clause::destroy(c);
    clausesToDelete.clear();
}

unsigned char Component::supportFlags(Literal literal) const
{
    // The table grows only when a support is registered, so an index past its end means nothing
    // was registered for that literal.
    const std::vector<unsigned char>& flags = solver.gusShared.supportFlags;
    return literal.getIndex() < flags.size() ? flags[literal.getIndex()] : 0;
}

bool Component::isMember(Var v) const
{
    return solver.getComponent(v) == this;
}

// ---- set-up ---------------------------------------------------------------

void Component::setAuxVariable(Var v)
{
    // Must run before literals are added for v: the two methods below choose the target list by
    // this flag, and entries are not moved later.
    data(v).aux = 1;
}

void Component::addExternalLiteralForVariable(Var v, Literal lit)
{
    GUSData& d = data(v);
    if(d.aux) d.literals.push_back(lit);
    else d.externalLiterals.push_back(lit);
}

void Component::addInternalLiteralForVariable(Var v, Literal lit)
{
    GUSData& d = data(v);
    if(d.aux) d.literals.push_back(lit);
    else d.internalLiterals.push_back(lit);
}

void Component::addVariablePossiblySupportedByLiteral(Var v, Literal lit)
{
    // Filed under the variable alone, the sign is lost. foundSourcePointer later offers the
    // positive literal as the support.
    data(lit.getVariable()).possiblySupportedByThis.push_back(v);
}

void Component::addAuxVariableSupportedByLiteral(Var v, Literal lit)
{
    // Losing and regaining support both walk this list, so each entry counts once up and once down
    // in numberOfSupporting.
    data(lit.getVariable()).auxVariablesSupportedByThis.push_back(v);
}

// Does not test inQueue itself. Callers that may meet a queued variable test it first, otherwise v
// would stand in the queue twice.
void Component::variableHasNoSourcePointer(Var v)
{
    GUSData& d = data(v);
    d.founded = 0;
    d.inQueue = 1;
    variablesWithoutSourcePointer.push_back(v);
}

// ---- elementary steps -----------------------------------------------------

void Component::setFounded(Var v)
{
    GUSData& d = data(v);
    // Without this return, founding an atom twice would list it twice under its source pointer.
    if(d.founded) return;
    d.founded = 1;
    // An aux member restarts its count from 0 at the next loss. Another atom is listed again under
    // the source pointer it holds, which may be an old one when it is founded because it is false
    // or because of a reset.
    if(d.aux) d.numberOfSupporting = 0;
    else if(d.sourcePointer != Literal::null) addVariableSupportedByLiteral(v, d.sourcePointer, d.sourcePointerExternal);
}

void Component::addVariableSupportedByLiteral(Var v, Literal lit, bool external)
{
    GUSData& d = data(lit.getVariable());
    std::vector<unsigned char>& flags = solver.gusShared.supportFlags;
    if(lit.getIndex() >= flags.size()) flags.resize(lit.getIndex() + 1, 0);
    // The internal list is for a literal of v's own component. A rule passed as internal still
    // goes to the external list when the literal belongs to another component or to none.
    if(!external && solver.getComponent(lit.getVariable()) != nullptr && solver.getComponent(lit.getVariable()) == solver.getComponent(v))
    {
        d.supportedByThisInternalRule[lit.getSign()].push_back(v);
        flags[lit.getIndex()] |= INTERNAL_SUPPORT;
    }
    else
    {
        d.supportedByThisExternalRule[lit.getSign()].push_back(v);
        flags[lit.getIndex()] |= EXTERNAL_SUPPORT;
    }
}

void Component::leaveQueue(Var v)
{
    GUSData& d = data(v);
    d.inQueue = 0;
    d.propagated = 0;
}

// Compacts supported in place: i reads and j writes. Atoms of other components and false atoms
// stay listed, while an atom that loses its support here is dropped, since setFounded lists it
// again. The flag bit must be set on entry, which also proves that the index lies within the flag
// table.
bool Component::loseSupport(Literal literal, unsigned char flag, Vector<unsigned>& supported, bool onlyThisComponent)
{
    bool lost = false;
    unsigned j = 0;
    for(unsigned i = 0; i < supported.size(); ++i)
    {
        Var a = supported[i];
        if(onlyThisComponent && !isMember(a)) { supported[j++] = a; continue; }
        if(solver.isFalse(a)) { supported[j++] = a; continue; }
        GUSData& d = data(a);
        if(!d.inQueue) { variableHasNoSourcePointer(a); lost = true; continue; }
        // A queued atom can already be founded again. Clearing the mark is enough, as its queue
        // entry still exists.
        if(d.founded) { d.founded = 0; lost = true; continue; }
        supported[j++] = a;
    }
    supported.shrink(j);
    // For example, flags 3 with flag 1 become 2: the external list is empty, the internal one is
    // not.
    if(j == 0) solver.gusShared.supportFlags[literal.getIndex()] &= static_cast<unsigned char>(~flag);
    return lost;
}

bool Component::onLiteralFalse(Literal literal)
{
    // Most literals are nobody's source pointer: the dense flags answer for
    // them without reaching the support record.
    const unsigned char flag = supportFlags(literal) & (EXTERNAL_SUPPORT | INTERNAL_SUPPORT);
    if(flag == 0) return false;
    Var v = literal.getVariable();
    GUSData& d = data(v);
    // The external list can hold atoms of several components, so it is filtered by membership. The
    // internal list needs no filter, since it only holds atoms of the literal's own component.
    bool lost = (flag & EXTERNAL_SUPPORT) && loseSupport(literal, EXTERNAL_SUPPORT, d.supportedByThisExternalRule[literal.getSign()], true);
    if((flag & INTERNAL_SUPPORT) && isMember(v) && loseSupport(literal, INTERNAL_SUPPORT, d.supportedByThisInternalRule[literal.getSign()], false)) lost = true;
    return lost;
}

// One pass over the queue.  Members queued while the pass runs are examined
// in the same pass, so the loss of support reaches everything that depends
// on it.
void Component::removeFalseAtomsAndPropagateUnfoundedness()
{
    unsigned j = 0;
    for(unsigned i = 0; i < variablesWithoutSourcePointer.size(); ++i)
    {
        Var v = variablesWithoutSourcePointer[i];
        GUSData& d = data(v);
        // A false atom needs no support, so it counts as founded and leaves the queue.
        if(solver.isFalse(v)) { setFounded(v); leaveQueue(v); continue; }
        if(d.founded) { leaveQueue(v); continue; }
        variablesWithoutSourcePointer[j++] = v;
        // An entry that survives from an earlier pass has already been counted in the aux members
        // waiting on it. Counting it again would leave them waiting forever.
        if(d.propagated) continue;
        d.propagated = 1;
        if(hasSupported(Literal(v, POSITIVE), INTERNAL_SUPPORT))
            loseSupport(Literal(v, POSITIVE), INTERNAL_SUPPORT, d.supportedByThisInternalRule[POSITIVE], false);
        const Vector<unsigned>& waiting = d.auxVariablesSupportedByThis;
        for(unsigned k = 0; k < waiting.size(); ++k)
        {
            Var x = waiting[k];
            if(solver.isFalse(x)) continue;
            GUSData& dx = data(x);
            // The count is raised in either case. If x waits on two unfounded atoms it reaches 2,
            // and x is founded only after both are founded.
            if(!dx.inQueue) variableHasNoSourcePointer(x);
            else if(dx.founded) dx.founded = 0;
            dx.numberOfSupporting++;
        }
    }
    variablesWithoutSourcePointer.shrink(j);
}

bool Component::setSourcePointer(Var v, Literal lit, bool external)
{
    GUSData& d = data(v);
    if(d.founded) return false;
    if(!d.aux)
    {
        d.sourcePointer = lit;
        d.sourcePointerExternal = external;
    }
    else
    {
        // The count only ever falls to 0: an aux member whose count is
        // already 0 was not waiting on this body atom.
        if(d.numberOfSupporting > 0) --d.numberOfSupporting;
        // With a count of 2, the first founded body atom leaves 1 and returns false; the second
        // leaves 0 and founds the member.
        if(d.numberOfSupporting != 0) return false;
    }
    setFounded(v);
    return true;
}

void Component::propagateSourcePointer(Var v, Literal lit, bool external)
{
    if(setSourcePointer(v, lit, external)) foundSourcePointer(v);
}

// Depth-first through the members that wait on v, with an explicit stack;
// the order is that of the recursive formulation.
void Component::foundSourcePointer(Var v)
{
    foundingStack.push_back(FoundingFrame{v, 0, 0});
    while(!foundingStack.empty())
    {
        // f points into the stack, so it must not be used after a push_back, which may move the
        // frames. The index is therefore advanced before the push, and each turn fetches the top
        // frame anew.
        FoundingFrame& f = foundingStack.back();
        GUSData& d = data(f.var);
        Literal support(f.var, POSITIVE);
        if(f.phase == 0)
        {
            const Vector<unsigned>& possibly = d.possiblySupportedByThis;
            if(f.index < possibly.size())
            {
                Var a = possibly[f.index++];
                if(!solver.isFalse(a) && !data(a).founded && setSourcePointer(a, support, false))
                    foundingStack.push_back(FoundingFrame{a, 0, 0});
                continue;
            }
            f.phase = 1;
            f.index = 0;
        }
        const Vector<unsigned>& waiting = d.auxVariablesSupportedByThis;
        if(f.index < waiting.size())
        {
            Var x = waiting[f.index++];
            // No test for founded is needed here, because setSourcePointer returns false for such
            // a member.
            if(!solver.isFalse(x) && setSourcePointer(x, support, false))
                foundingStack.push_back(FoundingFrame{x, 0, 0});
            continue;
        }
        foundingStack.pop_back();
    }
}

Literal Component::findExternalSupport(Var v)
{
    const Vector<Literal>& ext = data(v).externalLiterals;
    for(unsigned i = 0; i < ext.size(); ++i)
        if(!solver.isFalse(ext[i])) return ext[i];
    return Literal::null;
}

// ---- searches for unfounded sets -------------------------------------------

void Component::nextStamp()
{
    // When the counter wraps to 0, old stamps could match new ones, so all are cleared and
    // counting restarts at 1.
    if(++numberOfCalls == 0)
    {
        for(unsigned i = 0; i < added.size(); ++i) added[i] = 0;
        numberOfCalls = 1;
    }
}

void Component::computeGUSFirst()
{
    // Cleared before the search, so that a reset from now on empties the queue.
    first = 0;
    while(added.size() < gusData.size() + 1) added.push_back(numberOfCalls);
    removeFalseAtomsAndPropagateUnfoundedness();
    for(unsigned i = 0; i < variablesWithoutSourcePointer.size(); ++i)
    {
        Var v = variablesWithoutSourcePointer[i];
        GUSData& d = data(v);
        if(d.founded) continue;
        if(d.aux)
        {
            // An aux member that waits on no atom of the component (it is a
            // member only through rules that cannot support it) is founded
            // by its rule alone.
            if(d.numberOfSupporting == 0) propagateSourcePointer(v, Literal::null, false);
            continue;
        }
        Literal support = findExternalSupport(v);
        if(support != Literal::null) { propagateSourcePointer(v, support, true); continue; }
        for(unsigned k = 0; k < d.internalLiterals.size(); ++k)
        {
            Literal lit = d.internalLiterals[k];
            // An unfounded internal literal is passed over, as it could close a circle. If its
            // atom is founded later in the pass, foundSourcePointer comes back to v.
            if(!solver.isFalse(lit) && data(lit.getVariable()).founded) { propagateSourcePointer(v, lit, false); break; }
        }
    }
    for(unsigned i = 0; i < variablesWithoutSourcePointer.size(); ++i)
    {
        Var v = variablesWithoutSourcePointer[i];
        leaveQueue(v);
        GUSData& d = data(v);
        // Whatever the pass could not found forms one unfounded set, without a separate search for
        // each atom.
        if(!d.founded)
        {
            d.inUnfoundedSet = 1;
            unfoundedSet.push_back(v);
        }
    }
    variablesWithoutSourcePointer.clear();
}

// Searches from one queued atom at a time and stops at the first unfounded set. It expects
// unfoundedSet to be empty on entry.
void Component::computeGUS()
{
    removeFalseAtomsAndPropagateUnfoundedness();
    Vector<unsigned>& queue = variablesWithoutSourcePointer;
    unsigned i = 0;
    while(i < queue.size())
    {
        Var v = queue[i++];
        leaveQueue(v);
        if(!data(v).founded && computeUnfoundedSet(v)) break;
    }
    // Keeps the entries not yet searched for the next call. With queue a, b, c and a set found
    // from b, only c remains, unless it has been founded meanwhile.
    unsigned j = 0;
    for(; i < queue.size(); ++i)
    {
        Var v = queue[i];
        if(data(v).founded) leaveQueue(v);
        else queue[j++] = v;
    }
    queue.shrink(j);
}

// Collects s and the unfounded atoms its possible supports depend on, founding those that have a
// support outside the circle. The stamp in added puts each variable on the work list at most once.
// If it returns false, s has been founded.
bool Component::computeUnfoundedSet(Var s)
{
    nextStamp();
    workList.clear();
    workList.push_back(s);
    added[s] = numberOfCalls;
    for(unsigned k = 0; k < workList.size(); ++k)
    {
        Var u = workList[k];
        GUSData& d = data(u);
        // An atom can be founded by propagation between being listed and being visited.
        if(d.founded) continue;
        if(!d.aux)
        {
            Literal support = findExternalSupport(u);
            if(support != Literal::null) { propagateSourcePointer(u, support, true); continue; }
            bool found = false;
            for(unsigned i = 0; i < d.internalLiterals.size() && !found; ++i)
            {
                Literal lit = d.internalLiterals[i];
                if(solver.isFalse(lit)) continue;
                Var w = lit.getVariable();
                if(data(w).founded) { propagateSourcePointer(u, lit, false); found = true; }
                else if(added[w] != numberOfCalls) { added[w] = numberOfCalls; workList.push_back(w); }
            }
            // Only a candidate so far: founding a later entry can still found u.
            if(!found) unfoundedSet.push_back(u);
        }
        else
        {
            if(d.numberOfSupporting == 0) { propagateSourcePointer(u, Literal::null, false); continue; }
            for(unsigned i = 0; i < d.literals.size(); ++i)
            {
                Literal lit = d.literals[i];
                Var w = lit.getVariable();
                if(lit.isPositive() && isMember(w) && !data(w).founded && added[w] != numberOfCalls)
                {
                    added[w] = numberOfCalls;
                    workList.push_back(w);
                }
            }
            unfoundedSet.push_back(u);
        }
    }
    unsigned j = 0;
    for(unsigned i = 0; i < unfoundedSet.size(); ++i)
    {
        Var u = unfoundedSet[i];
        GUSData& d = data(u);
        // Drops the candidates founded since they were added. Only the survivors get the
        // inUnfoundedSet mark.
        if(d.founded) continue;
        unfoundedSet[j++] = u;
        d.inUnfoundedSet = 1;
        if(conflict == 0 && solver.isTrue(u)) conflict = u;
    }
    unfoundedSet.shrink(j);
    return !unfoundedSet.empty();
}

// ---- clauses for the engine --------------------------------------------------

void Component::onLearningForUnfounded(unsigned atom, Learning& learning)
{
    GUSData& d = data(atom);
    if(d.aux) return;
    for(unsigned i = 0; i < d.externalLiterals.size(); ++i)
    {
        Literal lit = d.externalLiterals[i];
        // Literals of level 0 hold without any decision and are left out of the formula.
        if(solver.getDecisionLevel(lit) > 0) learning.onNavigatingLiteralForUnfoundedSetLearning(lit);
    }
    for(unsigned i = 0; i < d.internalLiterals.size(); ++i)
    {
        Literal lit = d.internalLiterals[i];
        // A literal from inside the set is circular support and explains nothing, so the marks of
        // the whole set must be in place before this runs.
        if(solver.getDecisionLevel(lit) > 0 && !data(lit.getVariable()).inUnfoundedSet)
            learning.onNavigatingLiteralForUnfoundedSetLearning(lit);
    }
}

Clause* Component::newLearnedClauseFrom(const Clause& source)
{
    // Asks for one literal more than the source has, because inferFalsityOfUnfoundedAtoms appends
    // one.
    Clause* c = solver.newClause(source.size() + 1);
    for(unsigned i = 0; i < source.size(); ++i) c->addLiteral(source[i]);
    c->setLearned();
    if(solver.glucoseHeuristic_) c->setLbd(source.lbd());
    return c;
}

Clause* Component::getClauseToPropagate(Learning& learning)
{
    for(;;)
    {
        // Members left from the previous call are served first; a new search starts only when the
        // set is used up.
        while(unfoundedSet.empty())
        {
            clauseToPropagate = nullptr;
            if(variablesWithoutSourcePointer.empty()) return nullptr;
            if(first) computeGUSFirst();
            else computeGUS();
            if(unfoundedSet.empty()) return nullptr;
            clauseToPropagate = learning.learnClausesFromUnfoundedSet(unfoundedSet);
            if(solver.glucoseHeuristic_) clauseToPropagate->setLbd(solver.computeLBD(*clauseToPropagate));
            solver.getChoiceHeuristic()->onUnfoundedSet(unfoundedSet);
            solver.getChoiceHeuristic()->onLoopFormula(clauseToPropagate);
            clausesToDelete.push_back(clauseToPropagate);
        }

        if(!done)
        {
            if(conflict != 0) return handleConflict();
            // With 3 literals and 5 unfounded atoms, each atom gets its own clause of 4. With 4
            // literals and 5 atoms, they share one.
            if(clauseToPropagate->size() <= 3 || unfoundedSet.size() == 1)
            {
                Clause* c = inferFalsityOfUnfoundedAtoms();
                if(c != nullptr) return c;
                continue;
            }
            // One clause serves as the reason of every member: position 0
            // is rewritten for each of them.
            Clause& shared = *clauseToPropagate;
            // Frees position 0 and moves the old first literal to position 1: a b c d becomes _ a
            // c d b.
            shared.addLiteral(Literal::null);
            shared.swapLiterals(0, 1);
            shared.swapLiterals(0, shared.size() - 1);
            done = 1;
        }

        while(!unfoundedSet.empty())
        {
            Var u = unfoundedSet.back();
            unfoundedSet.pop_back();
            data(u).inUnfoundedSet = 0;
            setFounded(u);
            if(solver.isFalse(u)) continue;
            Clause& shared = *clauseToPropagate;
            shared.set(0, Literal(u, NEGATIVE));
            if(solver.isTrue(u))
            {
                // A true member is a conflict. It gets a copy, since the shared clause stays with
                // the component, and reset clears done so that hasToAddClause is true for the
                // copy.
                Clause* c = newLearnedClauseFrom(shared);
                reset();
                return c;
            }
            return clauseToPropagate;
        }
        done = 0;
        clauseToPropagate = nullptr;
    }
}

Clause* Component::inferFalsityOfUnfoundedAtoms()
{
    while(!unfoundedSet.empty())
    {
        Var u = unfoundedSet.back();
        // A true member is still in the set when handleConflict runs, so that reset clears its
        // mark too.
        setFounded(u);
        if(solver.isTrue(u))
        {
            conflict = u;
            return handleConflict();
        }
        unfoundedSet.pop_back();
        data(u).inUnfoundedSet = 0;
        if(solver.isFalse(u)) continue;
        Clause* c = newLearnedClauseFrom(*clauseToPropagate);
        c->addLiteral(Literal(u, NEGATIVE));
        // Puts the new literal first and the old first literal second: a b c n becomes n a c b.
        if(c->size() >= 2)
        {
            c->swapLiterals(0, c->size() - 1);
            c->swapLiterals(1, c->size() - 1);
        }
        solver.learnedFromConflicts++;
        return c;
    }
    return nullptr;
}

Clause* Component::handleConflict()
{
    // Both values are saved because reset clears the fields.
    Clause* f = clauseToPropagate;
    Var c = conflict;
    setFounded(c);
    if(solver.getDecisionLevel(c) != 0) f->addLiteral(Literal(c, NEGATIVE));
    if(f->size() >= 2)
    {
        // Brings the highest decision level to position 0. Levels 5 3 2 7 first become 5 7 2 3,
        // then 7 5 2 3.
        unsigned best = 1;
        for(unsigned i = 2; i < f->size(); ++i)
            if(solver.getDecisionLevel((*f)[i]) > solver.getDecisionLevel((*f)[best])) best = i;
        f->swapLiterals(1, best);
        if(solver.getDecisionLevel((*f)[0]) <= solver.getDecisionLevel((*f)[1])) f->swapLiterals(0, 1);
        if(solver.glucoseHeuristic_) f->setLbd(solver.computeLBD(*f));
    }
    reset();
    // The engine keeps the conflicting loop formula from now on.
    if(!clausesToDelete.empty() && clausesToDelete.back() == f) clausesToDelete.pop_back();
    else clausesToDelete.findAndRemove(f);
    conflict = 0;
    return f;
}

void Component::reset()
{
    // Until the first search has run, every member stays queued and
    // unfounded: that search must still see all of them.
    if(!first)
    {
        for(unsigned i = 0; i < variablesWithoutSourcePointer.size(); ++i)
        {
            Var v = variablesWithoutSourcePointer[i];
            leaveQueue(v);
            setFounded(v);
        }
        variablesWithoutSourcePointer.clear();
    }
    for(unsigned i = 0; i < unfoundedSet.size(); ++i)
    {
        Var v = unfoundedSet[i];
        // Members not yet handed out lose their mark, which would otherwise hide their literals
        // from later loop formulas.
        data(v).inUnfoundedSet = 0;
        setFounded(v);
    }
    unfoundedSet.clear();
    conflict = 0;
    clauseToPropagate = nullptr;
    done = 0;
}
