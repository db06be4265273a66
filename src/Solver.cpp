#include "Solver.h"
#include <algorithm>
#include <cstring>
#include <ctime>
#include <iostream>
#include "Aggregate.h"
#include "Component.h"
#include "DependencyGraph.h"
#include "ExternalPropagator.h"
#include "Satelite.h"
#include "util/Schedules.h"
#include "heuristic/MinisatHeuristic.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/Options.h"

namespace
{
// Moves up to two literals that are not false to positions 0 and 1 and
// returns how many there are (0, 1 or 2): a clause with 2 can be watched as
// it is, one with 1 is unit (or satisfied) and one with 0 is false.
unsigned moveNonFalseLiteralsFirst(const Solver& solver, Clause& c)
{
    // found never exceeds i, so a swap moves a false literal (or the same one) out to position i.
    // For false, true, false, undefined the swaps are 0 with 1 and then 1 with 3, and the result
    // is 2.
    unsigned found = 0;
    for(unsigned i = 0; i < c.size() && found < 2; ++i)
        if(!solver.isFalse(c[i])) c.swapLiterals(found++, i);
    return found;
}
}

// One pool for all solver objects. doRestart of a generator with clause exchange empties it, and
// each clause taken out then belongs to cleanAndAddLearnedClause.
std::vector<Clause*> Solver::learnedFromAllSolvers;
// Read once, in the constructor, so it has to be set before the solver is created; while it is
// null a MinisatHeuristic is built.
HeuristicStrategy* (*Solver::defaultHeuristicBuilder)(Solver&) = nullptr;

// assignedVariablesAtLevelZero starts at the largest unsigned value, so that the first
// simplifyOnRestart does not take an empty trail for one it has already dealt with.
Solver::Solver() : currentDecisionLevel(0), conflictLiteral(Literal::null), conflictClause(nullptr), learning(*this),
    choiceHeuristic(nullptr), restart(nullptr), outputBuilder(nullptr), satelite(nullptr), dependencyGraph(nullptr),
    afterConflictPropagator(nullptr), partialChecks(true), learnedFromPropagators(0), learnedFromConflicts(0),
    nextValueOfPropagation(0), hcComponentForChecker(nullptr), exchangeClauses_(false), generator(true),
    numberOfAssumptions(0), incremental_(false), computeUnsatCores_(false), minimizeUnsatCore_(true), unsatCore(nullptr),
    numberOfChoices(0), maxNumberOfChoices(4294967295u), numberOfRestarts(0), maxNumberOfRestarts(4294967295u),
    maxNumberOfSeconds(4294967295u), callSimplifications_(true), glucoseHeuristic_(true), conflicts(0),
    conflictsRestarts(0), assignedVariablesAtLevelZero(4294967295u), literalsInClauses(0), literalsInLearnedClauses(0)
{
    // Variables count from 1 and each has two literal indices. The slots of the unused variable 0
    // are filled here, so that a literal's index can be used directly in these tables; loops over
    // them start at 2.
    variableDataStructures.grow(2);
    literalWatches.grow(2);
    listenerSlots.push_back(0);
    listenerSlots.push_back(0);
    fromLevelToPropagators.push_back(0);
    // The builder gets a solver that is still under construction: restart, satelite and
    // dependencyGraph are null at this point.
    choiceHeuristic = defaultHeuristicBuilder != nullptr ? defaultHeuristicBuilder(*this) : new MinisatHeuristic(*this);
    // The same object seen as its concrete type, or null when another heuristic is installed; it
    // is choiceHeuristic that owns it.
    activityHeuristic = dynamic_cast<MinisatHeuristic*>(choiceHeuristic);
    // The facade may install another schedule; the engine always has one.
    restart = new Restart(100, true);
    satelite = new Satelite(*this);
    dependencyGraph = new DependencyGraph(*this);
}

Solver::~Solver()
{
    for(Clause* c : clauses) Clause::destroy(c);
    clauses.clear();
    for(Clause* c : learnedClauses) Clause::destroy(c);
    learnedClauses.clear();
    deleteComponents();
    for(unsigned i = 0; i < aggregates.size(); ++i) delete aggregates[i];
    delete outputBuilder;
    delete satelite;
    delete restart;
    delete choiceHeuristic;
    for(unsigned i = 0; i < externalPropagators.size(); ++i) delete externalPropagators[i];
    for(unsigned i = 0; i < optimizationLiterals.size(); ++i)
        for(unsigned j = 0; j < optimizationLiterals[i].size(); ++j) delete optimizationLiterals[i][j];
    for(unsigned v = 1; v < variables.numberOfVariables(); ++v)
        if(variables.getSignOfEliminatedVariable(v) <= 1) Clause::destroy(static_cast<Clause*>(variables.getDefinition(v)));
    Clause::destroy(unsatCore);
    delete dependencyGraph;
    if(!variableDataStructures.isReleased()) releaseOccurrenceLists();
}

void Solver::releaseOccurrenceLists()
{
    // The long lists have blocks of their own; the pool's slabs hold the rest.
    for(unsigned i = 0; i < variableDataStructures.size(); ++i)
        variableDataStructures[i].variableAllOccurrences.freeMemory(occurrencePool);
    // The table of lists goes after the loop has visited it, and the pool goes last because
    // freeMemory hands blocks back to it.
    variableDataStructures.release();
    occurrencePool.release();
}

Solver::GlucoseData::GlucoseData() : sizeLBDQueue(dorv::schedules().lbdQueueSize),
    sizeTrailQueue(dorv::schedules().trailQueueSize), K(dorv::schedules().restartMargin), R(dorv::schedules().blockingMargin),
    nbclausesBeforeReduce(dorv::schedules().firstReduce), incReduceDB(dorv::schedules().incReduce),
    specialIncReduceDB(dorv::schedules().specialIncReduce), lbLBDFrozenClause(30), lbSizeMinimizingClause(30),
    lbLBDMinimizingClause(6), sumLBD(0), currRestart(1), MYFLAG(0)
{
    permDiff.push_back(0);
    lbdQueue.initSize(dorv::schedules().lbdQueueSize);
    trailQueue.initSize(dorv::schedules().trailQueueSize);
}

Solver::DeletionCounters::DeletionCounters() : increment(1.0), decrement(1 / 0.999),
    learnedSizeFactor(dorv::schedules().learnedSizeFactor), learnedSizeIncrement(1.1), maxLearned(0),
    learnedSizeAdjustStartConfl(dorv::schedules().learnedSizeAdjustStart), learnedSizeAdjustConfl(0),
    learnedSizeAdjustIncrement(1.5), learnedSizeAdjustCnt(0)
{
}

// ---------------------------------------------------------------- variables

void Solver::addVariableInternal()
{
    // The variable is created first because the heuristic is told its number. Every table indexed
    // by variable then grows by one and every table indexed by literal by two; leaving one out
    // would let later accesses run past its end.
    Var n = variables.addVariable();
    choiceHeuristic->onNewVariable(n);
    learning.onNewVariable();
    glucoseData.permDiff.push_back(0);
    variableDataStructures.grow(2);
    literalWatches.grow(2);
    listenerSlots.push_back(0);
    listenerSlots.push_back(0);
}

void Solver::reserveVariables(unsigned n)
{
    unsigned count = numberOfVariables() + n;
    variables.setCapacity(count);
    choiceHeuristic->setVariableCapacity(count);
    learning.setVariableCapacity(count);
    glucoseData.permDiff.reserve(count);
    listenerSlots.reserve(2 * count);
}

void Solver::addVariableRuntime()
{
    // The tables must have grown before the heuristic hears of the variable, whose number is the
    // last index, numberOfVariables() - 1.
    addVariableInternal();
    choiceHeuristic->onNewVariableRuntime(variables.numberOfVariables() - 1);
}

// ------------------------------------------------------- input clause store

void Solver::deferOccurrenceLists()
{
    assert(clauses.empty());
    occurrencesDeferred_ = true;
}

void Solver::buildDeferredOccurrenceLists()
{
    if(!occurrencesDeferred_) return;
    occurrencesDeferred_ = false;
    auto listed = [this](const Clause* c) { return callSimplifications_ || c->size() != 2; };
    {
        std::vector<unsigned> count(2 * numberOfVariables(), 0);
        for(const Clause* c : clauses)
            if(listed(c))
                for(unsigned i = 0; i < c->size(); ++i) ++count[(*c)[i].getIndex()];
        for(unsigned index = 2; index < count.size(); ++index)
            if(count[index] > 0) reserveOccurrences(Literal::createFromIndex(index), count[index]);
    }
    for(Clause* c : clauses)
        if(listed(c))
            for(unsigned i = 0; i < c->size(); ++i) addOccurrence((*c)[i], c);
}

bool Solver::addClause(Literal lit)
{
    buildDeferredOccurrenceLists();
    if(isTrue(lit)) return true;
    assignLiteral(lit);
    while(!conflictDetected() && variables.hasNextVariableToPropagate())
        propagateAtLevelZero(variables.getNextVariableToPropagate());
    if(conflictDetected()) {
        conflictLiteral = lit;
        return false;
    }
    return true;
}

bool Solver::addClause(Clause* c)
{
    if(c->size() == 0) {
        conflictLiteral = Literal::conflict;
        Clause::destroy(c);
        return false;
    }
    if(c->size() == 1) {
        Literal lit = (*c)[0];
        Clause::destroy(c);
        if(addClause(lit)) return true;
        conflictLiteral = Literal::conflict;
        return false;
    }
    if(!occurrencesDeferred_ && (callSimplifications_ || c->size() != 2))
        for(unsigned i = 0; i < c->size(); ++i) addOccurrence((*c)[i], c);
    c->setPositionInSolver(clauses.size());
    clauses.push_back(c);
    return true;
}

bool Solver::cleanAndAddClause(Clause* c)
{
    if(c->removeDuplicatesAndFalseAndCheckIfTautological(*this)) {
        Clause::destroy(c);
        return true;
    }
    if(c->size() == 0) {
        conflictLiteral = Literal::conflict;
        Clause::destroy(c);
        return false;
    }
    if(c->size() == 2) {
        Literal a = (*c)[0], b = (*c)[1];
        Clause::destroy(c);
        if(!callSimplifications_) {
            choiceHeuristic->onNewBinaryClause(a, b);
            addBinaryClause(a, b);
            return true;
        }
        Clause* binary = newClause(2);
        binary->addLiteral(a);
        binary->addLiteral(b);
        return addClause(binary);
    }
    return addClause(c);
}

void Solver::addBinaryClause(Literal a, Literal b)
{
    // The list of a literal holds what must become true once that literal is false. For the clause
    // a or b, b is stored under a and a under b, so shortPropagation finds the implied literal
    // whichever side fails first.
    getBinaryPartners(a).push_back(b);
    getBinaryPartners(b).push_back(a);
}

void Solver::removeFromOccurrences(Clause* c, Literal except)
{
    for(unsigned i = 0; i < c->size(); ++i) {
        Literal lit = (*c)[i];
        // The list of except is left alone because the caller is walking it and frees it as a
        // whole afterwards; removing entries there would shift the ones still to be visited. Null
        // literals have no list to clean.
        if(lit == except || lit == Literal::null) continue;
        getDataStructure(lit).variableAllOccurrences.findAndRemove(c);
    }
}

void Solver::removeFromClauses(Clause* c)
{
    // The last clause fills the gap, which takes constant time but changes the order of clauses.
    // When c is itself the last one, it is written over itself and then popped. The object is not
    // deleted here.
    unsigned pos = c->getPositionInSolver();
    Clause* last = clauses.back();
    clauses[pos] = last;
    last->setPositionInSolver(pos);
    clauses.pop_back();
}

void Solver::propagateAtLevelZero(Var v)
{
    shortPropagation(v);
    if(conflictDetected()) return;

    Literal trueLit = variables.getTrueLiteral(v);
    OccurrenceList& satisfied = getDataStructure(trueLit).variableAllOccurrences;
    for(unsigned i = 0; i < satisfied.size(); ++i) {
        Clause* c = satisfied[i];
        removeFromOccurrences(c, trueLit);
        removeFromClauses(c);
        Clause::destroy(c);
    }
    satisfied.freeMemory(occurrencePool);

    Literal falseLit = trueLit.getOppositeLiteral();
    OccurrenceList& shortened = getDataStructure(falseLit).variableAllOccurrences;
    for(unsigned i = 0; i < shortened.size(); ++i) {
        Clause* c = shortened[i];
        unsigned pos = c->findElement(falseLit);
        if(pos < c->size()) c->removeLiteral(pos);
        c->recomputeSignature();
        if(c->size() == 1) {
            Literal unit = (*c)[0];
            if(!isTrue(unit)) {
                assignLiteral(unit);
                if(conflictDetected()) return;
            }
            getDataStructure(unit).variableAllOccurrences.findAndRemove(c);
            removeFromClauses(c);
            Clause::destroy(c);
        }
    }
    shortened.freeMemory(occurrencePool);

    if(hasPropagators()) {
        propagation(v);
        if(!conflictDetected()) postPropagation(v);
    }
}

bool Solver::isSubsumed(Clause* c) const
{
    // Despite its general name, this finds only a clause with the same literals: equal size and
    // signature, and every literal contained in c. Such a clause occurs in the list of each
    // literal of c, so the shortest of these lists is enough. c must not be empty, as its first
    // literal is read unconditionally.
    unsigned best = 0;
    for(unsigned i = 1; i < c->size(); ++i)
        if(getDataStructure((*c)[i]).variableAllOccurrences.size() < getDataStructure((*c)[best]).variableAllOccurrences.size())
            best = i;
    const OccurrenceList& occ = getDataStructure((*c)[best]).variableAllOccurrences;
    for(unsigned i = 0; i < occ.size(); ++i) {
        const Clause* d = occ[i];
        if(d == c || d->size() != c->size() || d->getSignature() != c->getSignature()) continue;
        bool all = true;
        for(unsigned j = 0; j < d->size() && all; ++j) all = c->contains((*d)[j]);
        if(all) return true;
    }
    return false;
}

void Solver::onFinishedParsing() { choiceHeuristic->onFinishedParsing(); }

void Solver::addedVarName(Var v, const std::string& name)
{
    choiceHeuristic->addedVarName(v, name);
    for(unsigned i = 0; i < externalPropagators.size(); ++i) externalPropagators[i]->addedVarName(v, name);
}

void Solver::endPreprocessing()
{
    for(unsigned i = 0; i < externalPropagators.size(); ++i) externalPropagators[i]->endParsing(*this);
}

// ------------------------------------------------- assignment, propagation

void Solver::onLitAtLevelZero(Literal lit)
{
    choiceHeuristic->onLitAtLevelZero(lit);
    for(unsigned i = 0; i < externalPropagators.size(); ++i) externalPropagators[i]->onLitAtLevelZero(lit);
}

void Solver::shortPropagation(Var v)
{
    // Only true partners are skipped. A false one still goes to assignLiteral, so the clash
    // surfaces as a conflict right after the call. The reason handed over stands for the variable
    // v, since there is no clause object to point to.
    Literal falseLit = variables.getFalseLiteral(v);
    Vector<Literal>& partners = literalWatches[falseLit.getIndex()].variableBinaryClauses;
    for(unsigned i = 0; i < partners.size(); ++i) {
        Literal p = partners[i];
        if(isTrue(p)) continue;
        assignLiteral(p, variables.getReasonForBinaryClauses(v));
        if(conflictDetected()) return;
    }
}

namespace
{
// The two ways the watch walk reads a clause's literals: 16-bit table
// indices in a narrow clause, literal words in a wide one.
struct NarrowLiterals
{
    // In a narrow clause the stored number is the index into the value table itself, so a test
    // needs no decoding.
    typedef uint16_t Item;
    static bool isFalse(const uint8_t* values, Item l) { return values[l] == FALSE; }
    // Two literals as one word, a literal's bits, the bits that compare.
    typedef uint32_t Pair;
    static uint16_t word(Item l) { return l; }
    static uint16_t key(Item l) { return l; }
    static uint16_t keyOfFirst(Pair w) { return (uint16_t)w; }
    // The table index of the literal of w that is not l (one of them is).
    static unsigned otherIndex(Pair w, Item l) { return (w & 0xFFFFu) ^ (w >> 16) ^ l; }
    static unsigned index(Item l) { return l; }
};

struct WideLiterals
{
    typedef Literal Item;
    static bool isFalse(const uint8_t* values, Item l) { return Variables::isFalseIn(values, l); }
    typedef uint64_t Pair;
    // Copies all 32 bits, flags included, because visitWatch writes the result back into the
    // clause; comparisons use key, where the flags are masked out.
    static uint32_t word(Item l) { uint32_t w; std::memcpy(&w, static_cast<const void*>(&l), sizeof(w)); return w; }
    static uint32_t key(Item l) { return l.key(); }
    // (The flags masked out, as by Literal::key.)
    static uint32_t keyOfFirst(Pair w) { return (uint32_t)w & 0x3FFFFFFFu; }
    // The exclusive or cancels l wherever it stands: with keys 6 and 9 and l equal to 9, 6 ^ 9 ^ 9
    // leaves 6. visitWatch uses the result directly as an index into the value table.
    static unsigned otherIndex(Pair w, Item l) { return (((uint32_t)w ^ (uint32_t)(w >> 32)) & 0x3FFFFFFFu) ^ l.key(); }
    static unsigned index(Item l) { return l.getIndex(); }
};

// Tells unitPropagation what to do with its list entry: the clause leaves the list for MOVES and
// stays for the other two. moveTo is written for MOVES only.
enum WatchVisit { STAYS_SATISFIED, MOVES, UNIT };

// One clause of the walk of falseLit's list: the clause is kept when its
// other watch is true, or else the false watch goes to position 1 and the
// clause watches the first non-false literal from position 2 on (its table
// index in moveTo), or is unit (or false) in lits[0].
// A kept clause is left as it is: its next visit puts the false watch
// second, and until then nothing depends on which of the two comes first
// (a clause is the reason only of its literal 0, put there by the visit
// that found it unit, and its lists are not walked while it is a reason).
template<class Lits>
__attribute__((always_inline)) inline WatchVisit visitWatch(typename Lits::Item* lits, unsigned size, typename Lits::Item falseLit,
                                                            const uint8_t* values, unsigned& moveTo)
{
    // The clause needs at least two literals, and falseLit must be one of the first two; otherwise
    // otherIndex would yield an index that belongs to neither.
    typedef typename Lits::Pair Pair;
    Pair w;
    std::memcpy(&w, static_cast<const void*>(lits), sizeof(w));
    // This test comes before any write, so a clause satisfied by its other watch costs one read of
    // the pair and one of the value table.
    if(values[Lits::otherIndex(w, falseLit)] == TRUE) return STAYS_SATISFIED;
    // The false literal goes second, without a branch (which side it is on
    // is a coin toss): the two literals are rewritten as one word.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    {
        // half is the width of one literal in bits, 16 or 32. Take a narrow clause starting 5, 8
        // with falseLit 5: w is 0x00080005, and swapped becomes 0x00050008, which reads as 8, 5.
        // Had falseLit been 8, w would already be in the right order and is written back
        // unchanged.
        const unsigned half = 4 * sizeof(Pair);
        Pair swapped = (w >> half) | ((Pair)Lits::word(falseLit) << half);
        if(__builtin_expect_with_probability(Lits::keyOfFirst(w) == Lits::key(falseLit), 1, 0.5)) w = swapped;
        std::memcpy(static_cast<void*>(lits), &w, sizeof(w));
    }
#else
    if(Lits::key(lits[0]) == Lits::key(falseLit)) { lits[0] = lits[1]; lits[1] = falseLit; }
#endif
    // The first literal is known not to be true and the second is false, so the search starts at
    // 2. A clause of two literals has nothing to search and is reported as UNIT at once.
    unsigned k = 2;
    for(; k < size; ++k)
        if(!Lits::isFalse(values, lits[k])) break;
    if(k == size) return UNIT;
    // The new watch and the false literal trade places, so the clause keeps the same literals.
    // With 8, 5, 12, 7 where 5 and 12 are false and 7 is not, the result is 8, 7, 12, 5 and moveTo
    // is 7.
    typename Lits::Item watch = lits[k];
    lits[1] = watch;
    lits[k] = falseLit;
    moveTo = Lits::index(watch);
    return MOVES;
}
}

void Solver::unitPropagation(Var v)
{
    // v has just become false through this literal, so the clauses to check are those that watch
    // it; clauses watching other literals need no visit.
    Literal falseLit = variables.getFalseLiteral(v);
    WatchedList<Clause*>& wl = literalWatches[falseLit.getIndex()].variableWatchedLists;
    // Nothing in the walk reallocates this list or the value table: the
    // clauses that leave go to the lists of other literals.
    Clause** watches = wl.begin();
    const uint8_t* values = variables.literalValueTable();
    // Narrow clauses are only on the lists of literals that fit in them.
    const uint16_t falseIndex = uint16_t(falseLit.getIndex());
    const unsigned n = wl.size();
    // i reads and j writes in the same array. j never passes i, so keeping a clause overwrites
    // only entries that were already visited.
    unsigned j = 0;
    unsigned i = 0;
    // One clause of the walk; true when it ends the walk with a conflict.
    auto visitClause = [&](Clause* c) __attribute__((always_inline)) {
        unsigned moveTo;
        WatchVisit visit = c->isNarrow() ? visitWatch<NarrowLiterals>(c->narrowLiterals(), c->size(), falseIndex, values, moveTo)
                                         : visitWatch<WideLiterals>(c->wideLiterals(), c->size(), falseLit, values, moveTo);
        if(visit == STAYS_SATISFIED) { watches[j++] = c; return false; }
        // The new watch is not false, so this is never the list being walked.
        if(visit == MOVES) { literalWatches[moveTo].variableWatchedLists.add(c); return false; }
        // The entry is kept before the assignment, so the clause remains on the list even when its
        // first literal turns out to be false and the assignment raises a conflict.
        watches[j++] = c;
        assignLiteral((*c)[0], c);
        return conflictDetected();
    };
    // Watch lists are walked in order: fetch the clauses eight ahead (size
    // and first literals, 16 bytes into the object) while there are any.
    bool conflict = false;
    // The bound keeps the prefetch inside the list. With n equal to 10, this loop handles entries
    // 0 and 1 and the next one the remaining eight.
    for(; i + 8 < n && !conflict; ++i) {
        __builtin_prefetch(reinterpret_cast<const char*>(watches[i + 8]) + 16);
        conflict = visitClause(watches[i]);
    }
    for(; i < n && !conflict; ++i) conflict = visitClause(watches[i]);
    // After a conflict the unvisited entries move down behind the kept ones; without this the
    // shrink would cut them off and their clauses would lose a watch.
    for(; i < n; ++i) watches[j++] = watches[i];
    wl.shrink(j);
}

void Solver::recordPropagatorForUnroll(Propagator* p)
{
    while(currentDecisionLevel >= fromLevelToPropagators.size()) fromLevelToPropagators.push_back(propagatorsForUnroll.size());
    // inVectorOfUnroll is the level at which p was last recorded, so p is listed once for that
    // level. The loop above gave a start mark to levels that recorded nothing: with marks for
    // levels 0 and 1, four recorded entries and current level 3, levels 2 and 3 both start at 4.
    if(p->inVectorOfUnroll == currentDecisionLevel) return;
    propagatorsForUnroll.push_back(p);
    p->inVectorOfUnroll = currentDecisionLevel;
}

bool Solver::runPropagators(Var v, Literal falseLit, Vector<std::pair<Propagator*, int> >& list)
{
    unsigned level = getDecisionLevel(v);
    for(unsigned i = 0; i < list.size(); ++i) {
        Propagator* p = list[i].first;
        if(p->onLiteralFalse(*this, falseLit, list[i].second)) recordPropagatorForUnroll(p);
        // A plug-in may have gone back below the level of v: the rest of
        // the list must not hear of it, even when the plug-in's inference
        // gave v a value again (falseLit may now be true).
        if(currentDecisionLevel < level) return false;
        if(conflictDetected()) return true;
    }
    return true;
}

void Solver::pushPostPropagator(PostPropagator* p)
{
    // The flag keeps a post-propagator from waiting twice; postPropagatorFixpoint clears it when
    // it takes the object off the stack.
    if(p->inserted) return;
    p->inserted = true;
    postPropagators.push_back(p);
}

void Solver::runPostPropagators(Literal falseLit)
{
    LiteralListeners* listening = listenersOf(falseLit);
    if(listening == nullptr) return;
    Vector<PostPropagator*>& list = listening->variablePostPropagators;
    for(unsigned i = 0; i < list.size(); ++i)
        if(list[i]->onLiteralFalse(falseLit)) pushPostPropagator(list[i]);
}

bool Solver::propagateToFixpoint()
{
    bool withPropagators = hasPropagators();
    while(variables.hasNextVariableToPropagate()) {
        --nextValueOfPropagation;
        DORV_STAT(++propagations;)
        Var v = variables.getNextVariableToPropagate();
        shortPropagation(v);
        if(conflictDetected()) return false;
        unitPropagation(v);
        if(conflictDetected()) return false;
        if(withPropagators) {
            bool stands = propagation(v);
            if(conflictDetected()) return false;
            if(stands) postPropagation(v);
        }
    }
    return true;
}

bool Solver::hasPropagators() const
{
    return !cyclicComponents.empty() || !hcComponents.empty() || !aggregates.empty() || !externalPropagators.empty();
}

void Solver::addPropagator(Literal lit, Propagator* p, int position)
{
    getPropagators(lit).push_back(std::make_pair(p, position));
}

void Solver::addPostPropagator(Literal lit, PostPropagator* p)
{
    getPostPropagators(lit).push_back(p);
    std::vector<unsigned char>& flags = gusShared.supportFlags;
    // The flag table grows on demand, up to the highest literal that has needed it. The flag is
    // combined with or, so other bits of the entry survive.
    if(lit.getIndex() >= flags.size()) flags.resize(lit.getIndex() + 1, 0);
    flags[lit.getIndex()] |= GUSShared::OTHER_LISTENER;
}

// Uses the same list as addPostPropagator but leaves OTHER_LISTENER unset, which keeps the
// component's own checks apart from other listeners.
void Solver::addUnfoundedSetCheck(Literal lit, Component* c) { getPostPropagators(lit).push_back(c); }

LiteralListeners& Solver::listenersFor(Literal l)
{
    // Slot 0 means that the literal has no listeners yet, so the stored number is the position
    // plus one: the first literal to ask gets slot 1 and listeners[0].
    uint32_t& slot = listenerSlots[l.getIndex()];
    if(slot == 0) {
        listeners.emplace_back();
        slot = listeners.size();
    }
    return listeners[slot - 1];
}

void Solver::addAggregate(Aggregate* aggregate) { aggregates.push_back(aggregate); }

void Solver::addExternalPropagator(ExternalPropagator* p) { externalPropagators.push_back(p); }

void Solver::addGUSData(GUSData* data) { gusDataVector.push_back(data); }

void Solver::addHCComponent(HCComponent* component) { hcComponents.push_back(component); }

// The positive dependency graph lives until the reader has built the
// cyclic components.
void Solver::addEdgeInDependencyGraph(unsigned from, unsigned to) { dependencyGraph->addEdge(from, to); }

void Solver::computeStrongConnectedComponents() { dependencyGraph->computeStrongConnectedComponents(); }

bool Solver::tight() const
{
    // While the graph exists it gives the answer; once it is gone, the components built from it
    // do.
    if(dependencyGraph != nullptr)
        return dependencyGraph->tight();
    return cyclicComponents.empty() && hcComponents.empty();
}

// ------------------------------------------------------------------- search

unsigned Solver::solveWithoutPropagators(std::vector<Literal>& assumptions)
{
    // Every round ends in a verdict or a new decision. COHERENT comes with a complete assignment,
    // INTERRUPTED means that a limit was hit, and INCOHERENT is no proof when chooseLiteral has
    // set heuristicGaveUp_.
    time_t start = time(nullptr);
    while(true) {
        bool propagated = false;
        while(variables.hasNextVariableToPropagate()) {
            propagated = true;
            --nextValueOfPropagation;
            DORV_STAT(++propagations;)
            Var v = variables.getNextVariableToPropagate();
            shortPropagation(v);
            if(!conflictDetected()) unitPropagation(v);
            if(conflictDetected()) {
                // At level 0 no decision can be taken back, so a conflict there is final.
                // Otherwise the analysis leaves a newly asserted literal on the trail, and this
                // inner loop goes on to propagate it.
                if(currentDecisionLevel == 0 || !analyzeConflict()) return INCOHERENT;
                choiceHeuristic->onConflict();
            }
        }

        // A restart is considered only after a round that propagated something; at level 0 there
        // would be nothing to undo.
        if(propagated && currentDecisionLevel > 0 && restartIfNecessary() && !doRestartOfSearch()) return INCOHERENT;

        if(variables.allAssigned()) return modelFound(assumptions);

        deleteClausesIfNecessary();
        unsigned result = chooseLiteral(assumptions);
        if(result == DECIDE_ASSUMPTIONS_AGAIN) {
            if(!settleConflictLeftByHeuristic()) return INCOHERENT;
            continue;
        }
        if(result != COHERENT) return result;
        if(checkLimits(start)) return INTERRUPTED;
    }
}

unsigned Solver::solvePropagators(std::vector<Literal>& assumptions)
{
    time_t start = time(nullptr);
    schedulePendingComponentChecks();
    while(true) {
        bool propagated = false;
        while(true) {
            while(variables.hasNextVariableToPropagate()) {
                propagated = true;
                --nextValueOfPropagation;
                DORV_STAT(++propagations;)
                Var v = variables.getNextVariableToPropagate();
                shortPropagation(v);
                if(!conflictDetected()) unitPropagation(v);
                if(!conflictDetected() && propagation(v) && !conflictDetected()) postPropagation(v);
                if(conflictDetected()) {
                    ++learnedFromConflicts;
                    if(currentDecisionLevel == 0 || !analyzeConflict()) return INCOHERENT;
                    choiceHeuristic->onConflict();
                }
            }
            int outcome = postPropagatorFixpoint();
            if(outcome == 2) return INCOHERENT;
            if(outcome == 0) break;
            if(conflictDetected()) {
                ++learnedFromConflicts;
                if(currentDecisionLevel == 0 || !analyzeConflict()) return INCOHERENT;
                choiceHeuristic->onConflict();
            }
        }

        if(propagated && currentDecisionLevel > 0 && restartIfNecessary() && !doRestartOfSearch()) return INCOHERENT;

        if(variables.allAssigned()) return modelFound(assumptions);

        deleteClausesIfNecessary();
        unsigned result = chooseLiteral(assumptions);
        if(result == DECIDE_ASSUMPTIONS_AGAIN) {
            if(!settleConflictLeftByHeuristic()) return INCOHERENT;
            continue;
        }
        if(result != COHERENT) return result;
        if(checkLimits(start)) return INTERRUPTED;
    }
}

int Solver::postPropagatorFixpoint()
{
    scheduleAfterConflictPropagator();
    while(!postPropagators.empty()) {
        PostPropagator* top = postPropagators.back();
        Clause* c = top->getClauseToPropagate(learning);
        if(c == nullptr) {
            top->inserted = false;
            postPropagators.pop_back();
            continue;
        }
        if(!dorv::Options::backwardPartialChecks)
            partialChecks = (double)learnedFromPropagators <= 0.5 * (double)learnedFromConflicts;
        if(c->size() == 0) {
            clearConflictStatus();
            Clause::destroy(c);
            return 2;
        }
        if(c->size() == 1) {
            Literal lit = (*c)[0];
            Clause::destroy(c);
            if(currentDecisionLevel > 0) {
                clearConflictStatus();
                if(!doRestart()) return 2;
            }
            assignLiteral(lit);
            return 1;
        }
        bool keepsClause = top->hasToAddClause();
        if(isAssigned((*c)[1]) && getDecisionLevel((*c)[1]) < currentDecisionLevel) {
            clearConflictStatus();
            unroll(getDecisionLevel((*c)[1]));
        }
        if(keepsClause) {
            addLearnedClause(c, false);
            updateActivity(c);
            decrementActivity();
        }
        if(!isUndefined((*c)[1]))
            assignLiteral((*c)[0], c);
        else
            afterConflictPropagator = nullptr;
        return 1;
    }
    return 0;
}

unsigned Solver::modelFound(std::vector<Literal>& assumptions)
{
    completeModel();
    for(unsigned i = 0; i < assumptions.size(); ++i) {
        if(!isFalse(assumptions[i])) continue;
        conflictLiteral = assumptions[i];
        if(computeUnsatCores_) {
            Clause::destroy(unsatCore);
            unsatCore = learning.analyzeFinal(assumptions[i]);
        }
        return INCOHERENT;
    }
    return COHERENT;
}

bool Solver::settleConflictLeftByHeuristic()
{
    // A clause that the heuristic added at level 0 may have met a conflict
    // there; the propagation queue is empty, so the loop would not see it.
    if(!conflictDetected()) return true;
    if(currentDecisionLevel == 0 || !analyzeConflict()) return false;
    choiceHeuristic->onConflict();
    return true;
}

bool Solver::checkLimits(time_t start)
{
    // Called once after each decision. The comparisons are strict, so with a limit of 10 choices
    // it is the eleventh that interrupts the search.
    ++numberOfChoices;
    if(numberOfChoices > maxNumberOfChoices || numberOfRestarts > maxNumberOfRestarts) return true;
    return (uint64_t)(time(nullptr) - start) > (uint64_t)maxNumberOfSeconds;
}

unsigned Solver::chooseLiteral(std::vector<Literal>& assumptions)
{
    Literal choice = Literal::null;
    for(unsigned i = currentDecisionLevel; i < assumptions.size(); ++i) {
        Literal a = assumptions[i];
        if(isFalse(a)) {
            conflictLiteral = a;
            if(computeUnsatCores_) {
                Clause::destroy(unsatCore);
                unsatCore = learning.analyzeFinal(a);
            }
            return INCOHERENT;
        }
        if(choice != Literal::null) continue;
        if(isTrue(a)) {
            ++currentDecisionLevel;
            unrollVector.push_back(variables.numberOfAssignedLiterals());
        }
        else
            choice = a;
    }
    // A choice the heuristic made while going below the assumption levels
    // is taken once they are decided again, unless it got a value meanwhile.
    if(choice == Literal::null && choiceAfterAssumptions != Literal::null) {
        if(isUndefined(choiceAfterAssumptions)) choice = choiceAfterAssumptions;
        choiceAfterAssumptions = Literal::null;
    }
    if(choice == Literal::null) {
        choice = choiceHeuristic->makeAChoice();
        // No decision, or one the engine cannot take (a heuristic must decide
        // an unassigned literal), proves nothing: the search ends without a
        // verdict, and so does the run.
        if(choice == Literal::null || (currentDecisionLevel >= assumptions.size() && !isUndefined(choice))) {
            heuristicGaveUp_ = true;
            return INCOHERENT;
        }
        // The heuristic went back below the assumption levels while deciding
        // (a restart, a clause added at level 0): the assumptions are decided
        // again before its choice.
        if(currentDecisionLevel < assumptions.size()) {
            choiceAfterAssumptions = choice;
            return DECIDE_ASSUMPTIONS_AGAIN;
        }
    }
    ++currentDecisionLevel;
    unrollVector.push_back(variables.numberOfAssignedLiterals());
    assignLiteral(choice);
    return COHERENT;
}

void Solver::completeModel()
{
    // Goes from the last eliminated variable back to the first, since a definition may mention
    // variables that were eliminated later and these must have a value by then.
    for(unsigned i = eliminatedVariables.size(); i-- > 0;) {
        Var v = eliminatedVariables[i];
        unsigned sign = getSignOfEliminatedVariable(v);
        if(sign > 1) continue;
        const Clause* definition = static_cast<const Clause*>(getDefinition(v));
        bool someTrue = false;
        for(unsigned j = 0; j < definition->size() && !someTrue; ++j) {
            Literal lit = (*definition)[j];
            if(lit == Literal::null) continue;
            someTrue = isTrue(lit);
        }
        // The definition counts as true when one of its literals is. With sign 0 a true definition
        // writes 9 and a false one 18; with sign 1 the two are exchanged.
        variables.setValueWord(v, someTrue ? 18u >> (1 - sign) : 18u >> sign);
    }
}

void Solver::unroll(unsigned level)
{
    if(level >= currentDecisionLevel) return;
    // A postponed choice was made for the assignment that is now being undone. chooseLiteral
    // stores it after the heuristic has gone back, so it survives until the next unroll.
    choiceAfterAssumptions = Literal::null;
    unsigned target = unrollVector[level];
    while(variables.numberOfAssignedLiterals() > target) onVarUndefined(variables.unassignLast());
    currentDecisionLevel = level;
    unrollVector.resize(level);
    // What remains on the trail is not propagated again; only literals assigned from here on enter
    // the queue.
    variables.startPropagationFromEnd();
    // Variables of any number may have become undefined again, so the search for one has to start
    // over at the first.
    variables.noUndefinedBefore = 1;
    // Entries 0 to level are kept. For each level above, the propagators recorded from its mark on
    // are reset in reverse order, and their level marker is cleared so that they can be recorded
    // again.
    while(level + 1 < fromLevelToPropagators.size()) {
        unsigned mark = fromLevelToPropagators.back();
        while(propagatorsForUnroll.size() > mark) {
            Propagator* p = propagatorsForUnroll.back();
            propagatorsForUnroll.pop_back();
            p->reset(*this);
            p->inVectorOfUnroll = 4294967295u;
        }
        fromLevelToPropagators.pop_back();
    }
    resetHCComponents();
}

void Solver::unrollVariable(Var v)
{
    // Goes back one level at a time until v has no value. It stops at the assumption levels, so a
    // variable assigned there or at level 0 keeps its value, and a caller has to be ready for
    // that.
    while(!isUndefined(v) && currentDecisionLevel > 0 && currentDecisionLevel > numberOfAssumptions
          && getDecisionLevel(v) > 0 && getDecisionLevel(v) > numberOfAssumptions)
        unrollOne();
}

// ---------------------------------------------------------------- learning

bool Solver::analyzeConflict()
{
    ++conflicts;
    ++conflictsRestarts;
    unsigned trailSize = variables.numberOfAssignedLiterals();
    if(glucoseHeuristic_) {
        glucoseData.trailQueue.push(trailSize);
        if(conflictsRestarts > dorv::schedules().blockingAfter && glucoseData.lbdQueue.isValid()
           && trailSize > (unsigned)glucoseData.trailQueue.getAvg() * glucoseData.R) {
            glucoseData.lbdQueue.fastClear();
            DORV_PATH_COUNT(++dorv::pathCounters().blockedRestarts;)
        }
    }

    Clause* c = learning.onConflict(conflictLiteral, conflictClause);
    if(c->size() == 1) {
        Literal unit = (*c)[0];
        unrollToZero();
        resetPostPropagators();
        conflictLiteral = Literal::null;
        conflictClause = nullptr;
        choiceHeuristic->onLearningClause(1, c);
        Clause::destroy(c);
        if(isFalse(unit)) return false;
        if(!isTrue(unit)) {
            assignLiteral(unit);
            if(!propagateToFixpoint()) return false;
        }
        simplifyOnRestart();
    }
    else {
        if(glucoseHeuristic_) {
            glucoseData.lbdQueue.push(c->lbd());
            glucoseData.sumLBD += c->lbd();
        }
        // Storing a binary clause deletes the object: keep what is needed.
        Literal asserted = (*c)[0];
        Literal second = (*c)[1];
        bool binary = c->size() == 2;
        unsigned backjumpLevel = getDecisionLevel(second);
        choiceHeuristic->onLearningClause(c->lbd(), c);
        addLearnedClause(c, true);
        unroll(backjumpLevel);
        clearConflictStatus();
        if(binary)
            assignLiteral(asserted, getReasonForBinaryClauses(second.getVariable()));
        else {
            assignLiteral(asserted, c);
            updateActivity(c);
            decrementActivity();
        }
        clearConflictStatus();
    }
    learnedSizeAdjustment();
    return true;
}

void Solver::learnedSizeAdjustment()
{
    if(--deletionCounters.learnedSizeAdjustCnt != 0) return;
    // Both the interval and the limit grow at each adjustment. From an interval of 100 and a limit
    // of 1000, the next adjustment comes after 150 conflicts and the limit becomes 1100.
    deletionCounters.learnedSizeAdjustConfl *= deletionCounters.learnedSizeAdjustIncrement;
    deletionCounters.maxLearned *= deletionCounters.learnedSizeIncrement;
    deletionCounters.learnedSizeAdjustCnt = (unsigned)deletionCounters.learnedSizeAdjustConfl;
}

void Solver::addLearnedClause(Clause* c, bool optimizeBinaryClause)
{
    literalsInLearnedClauses += c->size();
    if(optimizeBinaryClause && c->size() == 2) {
        c->setOriginal();
        addBinaryClause((*c)[0], (*c)[1]);
        Clause::destroy(c);
        return;
    }
    getWatchedList((*c)[0]).add(c);
    getWatchedList((*c)[1]).add(c);
    passLearnedClauseToChecker(c);
    learnedClauses.push_back(c);
}

unsigned Solver::computeLBD(const Clause& c) { return learning.computeLBD(c); }

void Solver::updateActivity(Clause* c)
{
    // Scaling every activity and the increment by the same factor keeps the order and avoids
    // overflow: 1.2e20 becomes 1.2. The clause must be in learnedClauses by now to be scaled with
    // the others, so it is added before it is bumped.
    if((c->activity() += deletionCounters.increment) > 1e20) {
        for(unsigned i = 0; i < learnedClauses.size(); ++i) learnedClauses[i]->activity() *= 1e-20;
        deletionCounters.increment *= 1e-20;
    }
}

// ------------------------------------------------- restarts and deletion

bool Solver::restartIfNecessary()
{
    if(glucoseHeuristic_) {
        if(!glucoseData.lbdQueue.isValid()) return false;
        float average = glucoseData.sumLBD / (float)conflictsRestarts;
        // Restart when recent clauses are clearly worse than the average. With K at 0.8 and an
        // overall average of 7, a recent average of 10 gives 8 and restarts, while 8 gives 6.4 and
        // does not.
        return (double)glucoseData.lbdQueue.getAvg() * glucoseData.K > (double)average;
    }
    return restart->hasToRestart();
}

bool Solver::doRestartOfSearch()
{
    // Emptying the queue means that the next restart needs a full window of new conflicts.
    // restartOfSearch_ is set only during doRestart, so callbacks can tell this restart from the
    // others.
    glucoseData.lbdQueue.fastClear();
    restartOfSearch_ = true;
    bool consistent = doRestart();
    restartOfSearch_ = false;
    if(!consistent) return false;
    simplifyOnRestart();
    return true;
}

bool Solver::doRestart()
{
    ++numberOfRestarts;
    DORV_PATH_COUNT(++dorv::pathCounters().restarts;)
    if(numberOfRestarts % dorv::schedules().trimEvery == 0) trimWatchLists();
    restart->onRestart();
    choiceHeuristic->onRestart();
    if(numberOfAssumptions < currentDecisionLevel) unroll(numberOfAssumptions);
    else unroll(0);
    if(generator && exchangeClauses_) {
        while(!learnedFromAllSolvers.empty()) {
            Clause* c = learnedFromAllSolvers.back();
            learnedFromAllSolvers.pop_back();
            if(!cleanAndAddLearnedClause(c)) return false;
        }
    }
    return true;
}

void Solver::simplifyOnRestart()
{
    if(currentDecisionLevel != 0 || variables.numberOfAssignedLiterals() == assignedVariablesAtLevelZero
       || (nextValueOfPropagation > 0 && !dorv::schedules().simplifyAlways))
        return;
    DORV_PATH_COUNT(++dorv::pathCounters().simplifications;)
    removeSatisfied(learnedClauses);
    removeSatisfied(clauses);
    // The satisfied learned clauses left holes in the arena.
    compactLearnedClauses();
    assignedVariablesAtLevelZero = variables.numberOfAssignedLiterals();
    nextValueOfPropagation = (int64_t)(literalsInLearnedClauses + literalsInClauses);
}

void Solver::removeSatisfied(Vector<Clause*>& list)
{
    for(unsigned i = 0; i < list.size();) {
        Clause* c = list[i];
        if(!c->isLearned() && !c->canBeDeleted()) { ++i; continue; }
        uint64_t& counter = c->isLearned() ? literalsInLearnedClauses : literalsInClauses;
        bool satisfied = isTrue((*c)[0]) || isTrue((*c)[1]);
        if(!satisfied && !incremental_) {
            unsigned before = c->size();
            for(unsigned k = 2; k < c->size();) {
                Literal lit = (*c)[k];
                if(isTrue(lit)) { satisfied = true; break; }
                if(isFalse(lit)) c->removeLiteral(k);
                else ++k;
            }
            if(!satisfied) counter -= before - c->size();
        }
        if(!satisfied) { ++i; continue; }
        giveUpClause(c);
        counter -= c->size();
        Var first = (*c)[0].getVariable();
        if(getImplicant(first) == c) setImplicant(first, nullptr);
        DORV_PATH_COUNT(++dorv::pathCounters().satisfiedRemoved; countIfReason(c);)
        list[i] = list.back();
        list.pop_back();
        if(&list == &clauses && i < list.size()) list[i]->setPositionInSolver(i);
    }
    deleteGivenUpClauses();
}

bool Solver::isLocked(const Clause* c) const
{
    Var v = (*c)[0].getVariable();
    return !isUndefined(v) && getImplicant(v) == c;
}

#ifdef DORV_TEST_SCHEDULES
void Solver::countIfReason(const Clause* c) const
{
    for(unsigned i = 0; i < numberOfAssignedLiterals(); ++i)
        if(getImplicant(getAssignedVariable(i)) == c) ++dorv::pathCounters().reasonsDeleted;
}
#endif

// The watch lists are named by the first two literals as they are now, so these must not change
// before deleteGivenUpClauses runs.
void Solver::giveUpClause(Clause* c) { clausesToDelete.add(c, (*c)[0].getIndex(), (*c)[1].getIndex()); }

void Solver::giveUpLearnedClause(Clause* c)
{
    DORV_PATH_COUNT(++dorv::pathCounters().learnedDeleted; countIfReason(c);)
    literalsInLearnedClauses -= c->size();
    giveUpClause(c);
}

// The watch lists end as if each clause had been detached in turn, in the
// order they were given up; nothing reads them in between.
void Solver::deleteGivenUpClauses()
{
    if(clausesToDelete.empty()) return;
    clausesToDelete.apply([this](unsigned l) -> WatchedList<Clause*>& { return literalWatches[l].variableWatchedLists; });
    for(unsigned i = 0; i < clausesToDelete.size(); ++i) Clause::destroy(clausesToDelete[i]);
    clausesToDelete.clear();
}

void Solver::deleteClausesIfNecessary()
{
    if(glucoseHeuristic_) {
        GlucoseData& g = glucoseData;
        if(learnedClauses.size() < (unsigned)g.nbclausesBeforeReduce * g.currRestart) return;
        DORV_PATH_COUNT(++dorv::pathCounters().deletionRounds;)
        g.currRestart = conflicts / g.nbclausesBeforeReduce + 1;
        choiceHeuristic->onDeletion();
        glucoseDeletion();
        g.nbclausesBeforeReduce += g.incReduceDB;
        compactLearnedClauses();
        trimWatchLists();
    }
    else {
        if((double)((int64_t)learnedClauses.size() - (int64_t)variables.numberOfAssignedLiterals()) < deletionCounters.maxLearned)
            return;
        DORV_PATH_COUNT(++dorv::pathCounters().deletionRounds;)
        choiceHeuristic->onDeletion();
        minisatDeletion();
        compactLearnedClauses();
        trimWatchLists();
    }
}

// A watch list keeps the room of the largest size it had, and as watches
// move from list to list the rooms add up to several times the watches;
// at every sixteenth restart and after deletion rounds, lists with more than
// twice the room they need are cut to their size.
void Solver::trimWatchLists()
{
    DORV_PATH_COUNT(++dorv::pathCounters().trims;)
    for(unsigned l = 2; l < literalWatches.size(); ++l) {
        WatchedList<Clause*>& wl = literalWatches[l].variableWatchedLists;
        if(wl.capacity() > 2 * wl.size() + 4 || (dorv::schedules().tightTrim && wl.capacity() > wl.size())) {
            DORV_PATH_COUNT(++dorv::pathCounters().listsTrimmed;)
            wl.setCapacity(wl.size());
        }
    }
}

void Solver::compactLearnedClauses()
{
    // While the arena is compacted, every arena clause keeps its index in
    // learnedClauses, and that slot takes its new place: references are
    // repointed by reading the index from the clause before it moves.
    // Places follow storage order (block, then offset), never an order of
    // the search.
    std::size_t liveBytes = 0;
    unsigned live = 0;
    for(unsigned i = 0; i < learnedClauses.size(); ++i) {
        Clause* c = learnedClauses[i];
        if(!c->isInArena()) continue;
        c->setPositionInSolver(i);
        liveBytes += c->compactedBytes();
        ++live;
    }
    // Worth it once a sixteenth of the arena is unused.
    if(learnedArena.bytesAllocated() - liveBytes <= liveBytes / 16 && !dorv::schedules().compactAlways) return;
    DORV_PATH_COUNT(++dorv::pathCounters().compactions;)

    // The live clauses in storage order, and their new places.
    learnedArena.indexBlocks();
    std::vector<Clause*> inStorageOrder;
    inStorageOrder.reserve(live);
    for(unsigned i = 0; i < learnedClauses.size(); ++i)
        if(learnedClauses[i]->isInArena()) inStorageOrder.push_back(learnedClauses[i]);
    std::sort(inStorageOrder.begin(), inStorageOrder.end(),
              [this](const Clause* a, const Clause* b) { return learnedArena.storedBefore(a, b); });
    learnedArena.startCompaction();
    for(Clause* c : inStorageOrder)
        learnedClauses[c->getPositionInSolver()] = static_cast<Clause*>(learnedArena.destinationFor(c->compactedBytes()));

    // Live arena clauses are referenced by learnedClauses, by the watch
    // lists of their first two literals and, while they are reasons, by the
    // implicants of assigned variables.  (Nothing has moved yet, and
    // contains() answers for the old places.)
    auto newPlace = [this](const Reason* r) {
        const Clause* c = static_cast<const Clause*>(r);
        assert(c->getPositionInSolver() < learnedClauses.size());
        return learnedClauses[c->getPositionInSolver()];
    };
    for(unsigned l = 2; l < literalWatches.size(); ++l) {
        WatchedList<Clause*>& wl = literalWatches[l].variableWatchedLists;
        for(unsigned i = 0; i < wl.size(); ++i)
            if(learnedArena.contains(wl[i])) wl[i] = newPlace(wl[i]);
    }
    for(unsigned i = 0; i < numberOfAssignedLiterals(); ++i) {
        Var v = getAssignedVariable(i);
        Reason* r = getImplicant(v);
        if(r != nullptr && learnedArena.contains(r)) setImplicant(v, newPlace(r));
    }
    if(conflictClause != nullptr && learnedArena.contains(conflictClause)) conflictClause = newPlace(conflictClause);

    // The moves, in storage order: each place is at or before the clause's
    // own, so no clause is overwritten before it has moved.
    Vector<Literal> scratch;
    for(Clause* c : inStorageOrder) {
        Clause* to = learnedClauses[c->getPositionInSolver()];
        Clause::moveTo(c, to, scratch);
    }
    learnedArena.endCompaction();
}

void Solver::glucoseDeletion()
{
    // Worst clauses first: those longer than two literals, then higher LBD, then lower activity.
    // The stable sort leaves ties in their present order, so the outcome does not depend on the
    // sorting method.
    learnedClauses.stableSort([](const Clause* a, const Clause* b) {
        if((a->size() > 2) != (b->size() > 2)) return a->size() > 2;
        if(a->lbd() != b->lbd()) return a->lbd() > b->lbd();
        return a->activity() < b->activity();
    });
    unsigned n = learnedClauses.size();
    if(n == 0) return;
    // A middle clause with an LBD of 3 or less means that at least half of the list is about that
    // good, so the next round is put off by a larger step; a last clause at 5 or less adds
    // another.
    if(learnedClauses[n / 2]->lbd() <= 3) glucoseData.nbclausesBeforeReduce += glucoseData.specialIncReduceDB;
    if(learnedClauses[n - 1]->lbd() <= 5) glucoseData.nbclausesBeforeReduce += glucoseData.specialIncReduceDB;
    // Half of the clauses may go. Each protected clause met on the way raises the limit by one, so
    // with 1000 clauses and 20 protected ones met early, up to 520 can be considered for deletion.
    unsigned limit = n / 2, deleted = 0, j = 0;
    clausesToDelete.reserve(n / 2 + 1);
    for(unsigned i = 0; i < n; ++i) {
        Clause* c = learnedClauses[i];
        if(c->lbd() > 2 && c->canBeDeleted() && !isLocked(c) && deleted < limit) {
            giveUpLearnedClause(c);
            ++deleted;
            continue;
        }
        // Protection lasts for one round: the clause is kept now and can be deleted next time.
        if(!c->canBeDeleted()) {
            ++limit;
            c->setCanBeDeleted(true);
        }
        // Kept clauses close up in sorted order; j never passes i.
        learnedClauses[j++] = c;
    }
    learnedClauses.shrink(j);
    deleteGivenUpClauses();
}

void Solver::minisatDeletion()
{
    unsigned n = learnedClauses.size();
    if(n == 0) return;
    Activity extra = deletionCounters.increment / n;
    learnedClauses.stableSort([](const Clause* a, const Clause* b) { return a->activity() < b->activity(); });
    clausesToDelete.reserve(n / 2 + 1);
    unsigned deleted = 0, j = 0;
    for(unsigned i = 0; i < n; ++i) {
        Clause* c = learnedClauses[i];
        // The least active half goes, and beyond it any clause whose activity is below the
        // increment divided by n. A locked clause is kept and does not use up the quota.
        if(!isLocked(c) && (deleted < n / 2 || c->activity() < extra)) {
            giveUpLearnedClause(c);
            ++deleted;
            continue;
        }
        learnedClauses[j++] = c;
    }
    learnedClauses.shrink(j);
    deleteGivenUpClauses();
}

// ------------------------------------------------------ run-time additions

bool Solver::addClauseRuntime(Literal lit)
{
    // Returns false when lit is already false or its propagation meets a conflict; nothing is
    // analysed here.
    if(isTrue(lit)) return true;
    if(isFalse(lit)) return false;
    assignLiteral(lit);
    return propagateToFixpoint();
}

bool Solver::addClauseRuntime(Clause* c)
{
    if(c->size() <= 1) {
        bool empty = c->size() == 0;
        Literal lit = empty ? Literal::null : (*c)[0];
        Clause::destroy(c);
        return empty ? false : addClauseRuntime(lit);
    }
    if(moveNonFalseLiteralsFirst(*this, *c) < 2) {
        // Unit or false under the assignment: settle it at level 0, where a
        // false literal stays false for good.
        unrollToZero();
        if(moveNonFalseLiteralsFirst(*this, *c) < 2) {
            Literal lit = (*c)[0];
            Clause::destroy(c);
            return addClauseRuntime(lit);
        }
    }
    if(c->size() == 2) {
        addBinaryClauseRuntime((*c)[0], (*c)[1]);
        Clause::destroy(c);
        return true;
    }
    attachInputClause(c);
    return true;
}

// Narrow only when learned clauses will all be narrow too: then the watch
// walk meets one width.
void Solver::watchInputClause(Clause* c)
{
    if(allVariablesFitNarrow()) c->makeNarrow();
    getWatchedList((*c)[0]).add(c);
    getWatchedList((*c)[1]).add(c);
}

void Solver::attachInputClause(Clause* c)
{
    watchInputClause(c);
    c->setPositionInSolver(clauses.size());
    clauses.push_back(c);
    // This total is part of the propagation budget that simplifyOnRestart sets, and
    // removeSatisfied takes the literals off again.
    literalsInClauses += c->size();
}

void Solver::addBinaryClauseRuntime(Literal a, Literal b) { addBinaryClause(a, b); }

bool Solver::addClauseFromModelAndRestart()
{
    Clause* c = newClause();
    for(Var v = 1; v < variables.numberOfVariables(); ++v) {
        if(getImplicant(v) != nullptr || isUndefined(v) || getDecisionLevel(v) == 0) continue;
        c->addLiteral(Literal(v, isTrue(v) ? NEGATIVE : POSITIVE));
    }
    if(c->size() == 0) {
        Clause::destroy(c);
        return false;
    }
    unrollToZero();
    simplifyOnRestart();
    clearConflictStatus();
    if(c->size() == 1) {
        assignLiteral((*c)[0]);
        Clause::destroy(c);
        return true;
    }
    attachInputClause(c);
    return true;
}

bool Solver::cleanAndAddLearnedClause(Clause* c)
{
    // The clause is kept for good: only level 0 may simplify it, never the
    // assumptions the restart went back to.
    if(c->removeDuplicatesAndFalseAndCheckIfTautological(*this, true)) {
        Clause::destroy(c);
        return true;
    }
    if(c->size() == 0) {
        conflictLiteral = Literal::conflict;
        Clause::destroy(c);
        return false;
    }
    // Unit or false under the current assignment: at level 0 no literal of
    // it is assigned any more.
    if(c->size() == 1 || moveNonFalseLiteralsFirst(*this, *c) < 2) {
        clearConflictStatus();
        unrollToZero();
    }
    if(c->size() >= 2) {
        c->setLearned();
        addLearnedClause(c, true);
        return true;
    }
    Literal lit = (*c)[0];
    Clause::destroy(c);
    assignLiteral(lit);
    if(!propagateToFixpoint()) return false;
    simplifyOnRestart();
    return true;
}

// ------------------------------------------------- installed objects

void Solver::setChoiceHeuristic(HeuristicStrategy* h)
{
    // Installing the same object again must not delete it. Otherwise the solver takes over h, and
    // activityHeuristic has to follow, as it would still point into the deleted heuristic.
    if(h == choiceHeuristic) return;
    delete choiceHeuristic;
    choiceHeuristic = h;
    activityHeuristic = dynamic_cast<MinisatHeuristic*>(h);
}

void Solver::setRestart(Restart* r)
{
    // The solver owns the schedule, and the same object may be passed again without being deleted.
    if(r == restart) return;
    delete restart;
    restart = r;
}

void Solver::initFrom(const Solver& generatorSolver)
{
    // A copy, because each solver deletes its own schedule; sharing the pointer would free it
    // twice.
    setRestart(new Restart(*generatorSolver.restart));
    exchangeClauses_ = generatorSolver.exchangeClauses_;
    glucoseHeuristic_ = generatorSolver.glucoseHeuristic_;
}

// ---------------------------------------------------------------- printing

void Solver::printProgram() const
{
    for(unsigned i = 0; i < clauses.size(); ++i) std::cout << *clauses[i] << std::endl;
    for(unsigned i = 0; i < aggregates.size(); ++i) std::cout << *aggregates[i] << std::endl;
}

void Solver::setOutputBuilder(OutputBuilder* b)
{
    // Ownership passes to the solver, which deletes the previous builder unless it is the same
    // one.
    if(b == outputBuilder) return;
    delete outputBuilder;
    outputBuilder = b;
}

void Solver::printAnswerSet()
{
    outputBuilder->startModel();
    // Variables are reported in trail order, that is in the order in which they were assigned, not
    // by number.
    for(unsigned i = 0; i < variables.numberOfAssignedLiterals(); ++i) {
        Var v = variables.getAssignedVariable(i);
        outputBuilder->printVariable(v, isTrue(v));
    }
    outputBuilder->endModel();
}

// These three calls do nothing when no output builder is installed. The two after them, and
// printAnswerSet, use the pointer directly and need one to be set.
void Solver::greetings() { if(outputBuilder) outputBuilder->greetings(); }
void Solver::onFinish() { if(outputBuilder) outputBuilder->onFinish(); }
void Solver::onKill() { if(outputBuilder) outputBuilder->onKill(); }
void Solver::foundLowerBound(Cost lb) { outputBuilder->foundLowerBound(lb); }
void Solver::optimumFound() { outputBuilder->optimumFound(); }
