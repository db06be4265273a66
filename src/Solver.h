#ifndef DORV_SOLVER_H
#define DORV_SOLVER_H

#include <cstdint>
#include <ctime>
#include <string>
#include <deque>
#include <vector>
#include "Clause.h"
#include "DataStructures.h"
#include "GUSData.h"
#include "Learning.h"
#include "Literal.h"
#include "OptimizationLiteralData.h"
#include "PostPropagator.h"
#include "Propagator.h"
#include "Reason.h"
#include "Restart.h"
#include "SoftClauses.h"
#include "Variables.h"
#include "heuristic/HeuristicStrategy.h"
#include "heuristic/MinisatHeuristic.h"
#include "stl/BatchedRemoval.h"
#include "stl/PagedTable.h"
#include "stl/Vector.h"
#include "stl/bqueue.h"
#include "util/Stats.h"

class OutputBuilder;
class Aggregate;
class Component;
class HCComponent;
class GUSData;
class DependencyGraph;
class Satelite;
class ExternalPropagator;

// Results of a search.
const unsigned INCOHERENT = 0;
const unsigned COHERENT = 1;
const unsigned INTERRUPTED = 4;

// The solving engine: variables, clauses, the assignment, the search with
// propagation and learning.  The engine owns everything handed to it.
class Solver
{
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // ---- variables -------------------------------------------------------
    void addVariable() { addVariableInternal(); }
    // After preprocessing: also announces the variable to the heuristic.
    void addVariableRuntime();
    // n more variables are about to be added: per-variable tables with less
    // room get exactly the room for them (no copies and no slack while they
    // come); none is cut, since a copy now would add to the peak.
    void reserveVariables(unsigned n);
    void addVariableInternal();
    // Number of variables including the dummy 0: variables are 1 .. numberOfVariables() - 1.
    unsigned numberOfVariables() const { return variables.numberOfVariables(); }
    // Every variable fits in a narrow clause.
    bool allVariablesFitNarrow() const { return numberOfVariables() <= Clause::NARROW_VARIABLES; }

    // ---- truth values ----------------------------------------------------
    bool isTrue(Literal l) const { return variables.isTrue(l); }
    bool isFalse(Literal l) const { return variables.isFalse(l); }
    bool isUndefined(Literal l) const { return variables.isUndefined(l); }
    bool isTrue(Var v) const { return variables.isTrue(v); }
    bool isFalse(Var v) const { return variables.isFalse(v); }
    bool isUndefined(Var v) const { return variables.isUndefined(v); }
    bool isAssigned(Literal l) const { return !variables.isUndefined(l); }
    bool isAssigned(Var v) const { return variables.isAssigned(v); }
    TruthValue getTruthValue(Var v) const { return variables.getTruthValue(v); }
    TruthValue getSavedPhase(Var v) const { return variables.getSavedPhase(v); }
    unsigned getDecisionLevel(Var v) const { return variables.getDecisionLevel(v); }
    unsigned getDecisionLevel(Literal l) const { return variables.getDecisionLevel(l); }
    unsigned getCurrentDecisionLevel() const { return currentDecisionLevel; }
    Reason* getImplicant(Var v) const { return variables.getImplicant(v); }
    void setImplicant(Var v, Reason* r) { variables.setImplicant(v, r); }
    ReasonForBinaryClauses* getReasonForBinaryClauses(Var v) const { return variables.getReasonForBinaryClauses(v); }
    bool isFrozen(Var v) const { return variables.isFrozen(v); }
    void setFrozen(Var v) { variables.setFrozen(v); }
    void setAssumption(Var v, bool b) { variables.setAssumption(v, b); }
    bool isAssumption(Var v) const { return variables.isAssumption(v); }
    bool hasBeenEliminated(Var v) const { return variables.hasBeenEliminated(v); }
    bool hasBeenEliminatedByDistribution(Var v) const { return variables.hasBeenEliminatedByDistribution(v); }
    unsigned getSignOfEliminatedVariable(Var v) const { return variables.getSignOfEliminatedVariable(v); }
    Reason* getDefinition(Var v) const { return variables.getDefinition(v); }
    Component* getComponent(Var v) const { return variables.getComponent(v); }
    void setComponent(Var v, Component* c) { variables.setComponent(v, c); }
    HCComponent* getHCComponent(Var v) const { return variables.getHCComponent(v); }
    void setHCComponent(Var v, HCComponent* c) { variables.setHCComponent(v, c); }
    bool inTheSameComponent(Var a, Var b) const { return variables.inTheSameComponent(a, b); }

    // The trail, in assignment order.
    unsigned numberOfAssignedLiterals() const { return variables.numberOfAssignedLiterals(); }
    Var getAssignedVariable(unsigned i) const { return variables.getAssignedVariable(i); }
    bool allVariablesAssigned() const { return variables.allAssigned(); }

    DataStructures& getDataStructure(Literal l) { assert(!occurrencesDeferred_); return variableDataStructures[l.getIndex()]; }
    const DataStructures& getDataStructure(Literal l) const { assert(!occurrencesDeferred_); return variableDataStructures[l.getIndex()]; }
    // Appends c to the occurrence list of l.
    void addOccurrence(Literal l, Clause* c) { getDataStructure(l).variableAllOccurrences.push_back(c, occurrencePool); }
    // Room in the occurrence list of l for n more clauses.
    void reserveOccurrences(Literal l, unsigned n)
    {
        OccurrenceList& occ = getDataStructure(l).variableAllOccurrences;
        occ.reserve(occ.size() + n, occurrencePool);
    }
    // Frees every occurrence list and the table that holds them, for good.
    void releaseOccurrenceLists();
    // While a reader only appends clauses, their occurrence lists can wait:
    // built at once from the clause list, each gets exactly its room (grown
    // step by step, a list leaves its shorter copies behind in the pool).
    // They come out as the appends would have left them.  Level-0
    // propagation builds them first, since it reads them.
    void deferOccurrenceLists();
    void buildDeferredOccurrenceLists();
    // The clauses watching l and the partners of l's binary clauses.
    WatchedList<Clause*>& getWatchedList(Literal l) { return literalWatches[l.getIndex()].variableWatchedLists; }
    const WatchedList<Clause*>& getWatchedList(Literal l) const { return literalWatches[l.getIndex()].variableWatchedLists; }
    Vector<Literal>& getBinaryPartners(Literal l) { return literalWatches[l.getIndex()].variableBinaryClauses; }
    const Vector<Literal>& getBinaryPartners(Literal l) const { return literalWatches[l.getIndex()].variableBinaryClauses; }
    // The propagators and post-propagators told when l becomes false.
    Vector<std::pair<Propagator*, int> >& getPropagators(Literal l) { return listenersFor(l).variablePropagators; }
    Vector<PostPropagator*>& getPostPropagators(Literal l) { return listenersFor(l).variablePostPropagators; }
    // The listeners of l, or null when it has none.
    LiteralListeners* listenersOf(Literal l)
    {
        uint32_t slot = listenerSlots[l.getIndex()];
        return slot == 0 ? nullptr : &listeners[slot - 1];
    }
    // The listeners of l, made empty if it had none.
    LiteralListeners& listenersFor(Literal l);

    // ---- clauses at input time -------------------------------------------
    // A new empty input clause with room for reserve literals.
    Clause* newClause(unsigned reserve = 8) { return Clause::create(reserve); }
    // The fact lit; false on a contradiction (conflictLiteral is then set).
    bool addClause(Literal lit);
    // Stores an input clause (0 literals: conflict, 1: a fact).
    bool addClause(Clause* c);
    // Cleans (duplicates, false literals, tautologies), then stores.
    bool cleanAndAddClause(Clause* c);
    // The binary clause (a v b) straight into the partner lists.
    void addBinaryClause(Literal a, Literal b);
    void propagateAtLevelZero(Var v);
    void propagateAtLevelZeroSatelite(Var v);
    bool isSubsumed(Clause* c) const;
    void checkSubsumptionForClause(Clause* c, Literal lit);
    // A clause the preprocessor has deleted (already out of every occurrence
    // list) leaves the clause list at once: its slot is emptied, so that the
    // other clauses keep their places until the hand-over to the search.
    // The object is freed at once, or by the preprocessor when its
    // subsumption queue still refers to it.
    void discardDeletedClause(Clause* c);
    unsigned numberOfClauses() const { return clauses.size(); }
    Clause* getClause(unsigned i) { return clauses[i]; }
    unsigned numberOfLearnedClauses() const { return learnedClauses.size(); }
    Clause* getLearnedClause(unsigned i) { return learnedClauses[i]; }
    bool callSimplifications() const { return callSimplifications_; }
    void turnOffSimplifications() { callSimplifications_ = false; }
    void onFinishedParsing();
    void addedVarName(Var v, const std::string& name);
    void endPreprocessing();

    // ---- clauses at run time ---------------------------------------------
    bool addClauseRuntime(Clause* c);
    bool addClauseRuntime(Literal lit);
    void addBinaryClauseRuntime(Literal a, Literal b);
    // Blocks the decisions of the current model; false when there are none.
    bool addClauseFromModelAndRestart();
    bool cleanAndAddLearnedClause(Clause* c);
    void addLearnedClause(Clause* c, bool optimizeBinaryClause);
    static std::vector<Clause*> learnedFromAllSolvers;
    static void addClauseInLearnedFromAllSolvers(Clause* c) { learnedFromAllSolvers.push_back(c); }

    // ---- preprocessing ---------------------------------------------------
    // The hand-over from input to search; false when there is no model.
    bool preprocessing();
    void onEliminatingVariable(Var v, unsigned sign, Clause* definition);
    void disableVariableElimination();

    // ---- assignment and propagation --------------------------------------
    // The assignment with events; an assigned variable records a conflict.
    void assignLiteral(Literal lit) { assignLiteral(lit, nullptr); }
    void assignLiteral(Literal lit, Reason* reason)
    {
        // A literal that is already true needs nothing: it is not a conflict.
        if(isTrue(lit)) return;
        if(currentDecisionLevel == 0) onLitAtLevelZero(lit);
        // The activity heuristic ignores the event.
        if(activityHeuristic == nullptr) choiceHeuristic->onLitTrue(lit);
        if(!isUndefined(lit)) {
            conflictLiteral = lit;
            conflictClause = reason;
            return;
        }
        variables.assign(lit, currentDecisionLevel, reason);
        // The lists of the literal made false are read when it is
        // propagated: start loading them now.
        __builtin_prefetch(&literalWatches[lit.getIndex() ^ 1u]);
    }
    // The heuristic's event for a literal met in conflict analysis.
    void onLitInvolvedInConflict(Literal lit)
    {
        if(activityHeuristic != nullptr) activityHeuristic->onLitInvolvedInConflict(lit);
        else choiceHeuristic->onLitInvolvedInConflict(lit);
    }
    // The heuristic's event for a variable unassigned by backtracking.
    void onVarUndefined(Var v)
    {
        if(activityHeuristic != nullptr) activityHeuristic->onVarUndefined(v);
        else choiceHeuristic->onVarUndefined(v);
    }
    // Level-0 fact from outside the readers: assigns and propagates.
    bool addTrueLiteral(Literal lit) { return addClauseRuntime(lit); }
    bool conflictDetected() const { return conflictLiteral != Literal::null; }
    Literal getConflictLiteral() const { return conflictLiteral; }
    Reason* getConflictClause() const { return conflictClause; }
    void setConflict(Literal lit, Reason* reason) { conflictLiteral = lit; conflictClause = reason; }
    void shortPropagation(Var v);
    void unitPropagation(Var v);
    // The propagator and post-propagator stages for v; most literals have
    // nobody to tell, which is decided here without a call.  False when a
    // plug-in went back below the level of v: what v's assignment would
    // still have told is void, and v is propagated again if it gets a value
    // below.
    bool propagation(Var v)
    {
        Literal falseLit = variables.getFalseLiteral(v);
        LiteralListeners* listening = listenersOf(falseLit);
        if(listening == nullptr || listening->variablePropagators.empty()) return true;
        return runPropagators(v, falseLit, listening->variablePropagators);
    }
    void postPropagation(Var v)
    {
        if(isUndefined(v)) return;
        Literal falseLit = variables.getFalseLiteral(v);
        // An unfounded-set check has nothing to do for a literal that is
        // nobody's source pointer.
        const std::vector<unsigned char>& flags = gusShared.supportFlags;
        if(falseLit.getIndex() < flags.size() && flags[falseLit.getIndex()] != 0) runPostPropagators(falseLit);
    }
    // Propagates the queue to fixpoint (all four stages when the engine has
    // propagators); false at the first conflict.
    bool propagateToFixpoint();
    bool hasPropagators() const;

    void addPropagator(Literal lit, Propagator* p, int position);
    void addPostPropagator(Literal lit, PostPropagator* p);
    // The unfounded-set check c listens to lit (it is woken only while lit
    // is the source pointer of some atom).
    void addUnfoundedSetCheck(Literal lit, Component* c);
    void attachAggregate(Aggregate& aggregate);
    void addAggregate(Aggregate* aggregate);
    void addExternalPropagator(ExternalPropagator* p);
    void addGUSData(GUSData* data);
    void addHCComponent(HCComponent* component);
    void createCyclicComponents();
    HCComponent* createHCComponent(unsigned numberOfInputAtoms);
    void addEdgeInDependencyGraph(unsigned from, unsigned to);
    // Stable-model checks (SolverComponents.cpp).
    void deleteComponents();
    void resetHCComponents();
    void schedulePendingComponentChecks();
    void scheduleAfterConflictPropagator();
    void removeComponentsHandedToModelCheckers();
    void passLearnedClauseToChecker(Clause* c);
    void computeStrongConnectedComponents();
    bool tight() const;

    // ---- search ----------------------------------------------------------
    unsigned solve();
    unsigned solve(std::vector<Literal>& assumptions);
    unsigned solveWithoutPropagators(std::vector<Literal>& assumptions);
    unsigned solvePropagators(std::vector<Literal>& assumptions);
    bool analyzeConflict();
    // COHERENT when a decision was taken, DECIDE_ASSUMPTIONS_AGAIN when the
    // heuristic went back below the assumption levels (the loop goes on
    // without a decision and decides the heuristic's choice after the
    // assumptions), otherwise the result that ends the search.
    unsigned chooseLiteral(std::vector<Literal>& assumptions);
    static const unsigned DECIDE_ASSUMPTIONS_AGAIN = 2;
    void completeModel();

    void unroll(unsigned level);
    void unrollOne() { if(currentDecisionLevel > 0) unroll(currentDecisionLevel - 1); }
    void unrollVariable(Var v);
    void unrollToZero() { if(currentDecisionLevel > 0) unroll(0); }
    void resetPostPropagators();
    void clearConflictStatus();
    void clearAfterSolveUnderAssumptions(const std::vector<Literal>& assumptions);
    // Leaves solving under assumptions (as after solve() without them).
    void clearIncremental() { incremental_ = false; numberOfAssumptions = 0; }

    void setMaxNumberOfChoices(unsigned n) { maxNumberOfChoices = n; }
    void setMaxNumberOfRestarts(unsigned n) { maxNumberOfRestarts = n; }
    void setMaxNumberOfSeconds(unsigned n) { maxNumberOfSeconds = n; }
    unsigned getNumberOfChoices() const { return numberOfChoices; }
    unsigned getNumberOfRestarts() const { return numberOfRestarts; }

    // ---- restarts and deletion -------------------------------------------
    bool restartIfNecessary();
    // False when an exchanged clause made the problem inconsistent.
    bool doRestart();
    void simplifyOnRestart();
    void removeSatisfied(Vector<Clause*>& list);
    void deleteClausesIfNecessary();
    void glucoseDeletion();
    void minisatDeletion();
    void updateActivity(Clause* c);
    // Slides the live learned clauses of the arena over the holes (in
    // storage order, each cut to the room of its literals) and repoints
    // learnedClauses, the watch lists, the reasons and the conflict clause
    // (after a deletion round or the level-0 simplification, once enough of
    // the arena is holes).
    void compactLearnedClauses();
    // Gives back the room of watch lists that hold less than half of it.
    void trimWatchLists();
    void decrementActivity() { deletionCounters.increment *= deletionCounters.decrement; }
    unsigned computeLBD(const Clause& c);

    // ---- assumptions and cores -------------------------------------------
    void setComputeUnsatCores(bool b) { computeUnsatCores_ = b; }
    void setMinimizeUnsatCore(bool b) { minimizeUnsatCore_ = b; }
    const Clause* getUnsatCore() const { return unsatCore; }
    void minimizeUnsatCore(std::vector<Literal>& assumptions);
    // A search ended because the decision heuristic gave no decision (or an
    // assigned literal): nothing it would have concluded is proven, and
    // every later search of this engine ends at once as interrupted.
    bool heuristicGaveUp() const { return heuristicGaveUp_; }
    // One search under the assumptions with the variant that fits (used by
    // solve and the core minimisation).
    unsigned search(std::vector<Literal>& assumptions);

    // ---- optimization literals -------------------------------------------
    void setLevels(unsigned n);
    void addOptimizationLiteral(Literal lit, uint64_t weight, unsigned level, bool aux);
    // Whether lit has been added as an optimization literal (at any level).
    bool isOptimizationLiteral(Literal lit) const { return lit.getIndex() < optimizationLiteralFlags.size() && optimizationLiteralFlags[lit.getIndex()]; }
    unsigned numberOfLevels() const { return optimizationLiterals.size(); }
    unsigned numberOfOptimizationLiterals(unsigned level) const { return optimizationLiterals[level].size(); }
    OptimizationLiteralData& getOptimizationLiteral(unsigned level, unsigned i) { return *optimizationLiterals[level][i]; }
    bool isWeighted(unsigned level) const { return weighted_[level]; }
    void setWeighted(unsigned level) { weighted_[level] = true; }
    Cost getPrecomputedCost(unsigned level) const { return precomputedCosts[level]; }
    bool isOptimizationProblem() const { return !optimizationLiterals.empty(); }
    void sortOptimizationLiterals(unsigned level);
    void simplifyOptimizationLiterals(unsigned level);
    Cost computeCostOfModel(unsigned level) const;
    void computeCostOfModel(Vector<Cost>& costs) const;
    // The soft clauses of a WCNF input (level 0), each with its literals
    // that were undecided when it was read, and its weight.
    void addSoftClause(const std::vector<Literal>& literals, uint64_t weight) { softClauses.add(literals, weight); }
    bool hasSoftClauses() const { return !softClauses.empty(); }
    // The cost of the model on the trail as the formula defines it: the
    // weight of the soft clauses it falsifies.  computeCostOfModel(0) counts
    // the true relaxation literals, which may be true although their clauses
    // hold, and is never lower.
    Cost computeCostOfSoftClauses() const;
    void addPreferredChoicesFromOptimizationLiterals(unsigned level);
    void removePrefChoices() { choiceHeuristic->removePrefChoices(); }
    void foundLowerBound(Cost lb);
    void optimumFound();

    // ---- installed objects and settings ----------------------------------
    // Each installer deletes the object it replaces.
    void setChoiceHeuristic(HeuristicStrategy* h);
    HeuristicStrategy* getChoiceHeuristic() const { return choiceHeuristic; }
    void setOutputBuilder(OutputBuilder* b);
    OutputBuilder* getOutputBuilder() const { return outputBuilder; }
    // Hands the builder over to the caller, which then owns it; the engine
    // holds none until the next setOutputBuilder.
    OutputBuilder* releaseOutputBuilder() { OutputBuilder* b = outputBuilder; outputBuilder = nullptr; return b; }
    void setRestart(Restart* r);
    Restart* getRestart() const { return restart; }
    void setExchangeClauses(bool b) { exchangeClauses_ = b; }
    void setGenerator(bool b) { generator = b; }
    void setHCComponentForChecker(HCComponent* c) { hcComponentForChecker = c; }
    void setAfterConflictPropagator(PostPropagator* p) { afterConflictPropagator = p; }
    // Glucose restarts and deletion off: the minisat policy.
    void setMinisatHeuristic() { glucoseHeuristic_ = false; }
    // The decision heuristic every new engine starts with; the activity
    // heuristic while null.
    static HeuristicStrategy* (*defaultHeuristicBuilder)(Solver&);
    // Late heuristic events: onFinishedParsing once the program has been
    // completed (rather than before its simplification), and onAnswerSet
    // after a model has been printed (rather than before).
    void setLateHeuristicEvents(bool b) { lateHeuristicEvents_ = b; }
    bool lateHeuristicEvents() const { return lateHeuristicEvents_; }
    // Whether the restart in progress is one of the restart policy (and not
    // the one a unit clause from a post-propagator forces).
    bool isRestartOfSearch() const { return restartOfSearch_; }
    void initFrom(const Solver& generatorSolver);

    // ---- printing --------------------------------------------------------
    void printProgram() const;
    void printDimacs() const;
    void printAnswerSet();
    void greetings();
    void onFinish();
    void onKill();

    // ---- state (read and written by the readers, facade and algorithms) --
    Variables variables;
    // Per-literal tables, indexed by Literal::getIndex().
    PagedTable<LiteralWatches, 10> literalWatches;
    // By literal: 1 + the place of its record in listeners, 0 for none (a
    // deque keeps the records where they are as more are made).
    Vector<uint32_t> listenerSlots;
    std::deque<LiteralListeners> listeners;
    PagedTable<DataStructures, 10> variableDataStructures;
    // Storage of the occurrence lists.
    ChunkPool occurrencePool;
    unsigned currentDecisionLevel;
    std::vector<unsigned> unrollVector;
    Literal conflictLiteral;
    Reason* conflictClause;
    Learning learning;
    HeuristicStrategy* choiceHeuristic;
    // choiceHeuristic when it is the built-in activity heuristic (its events
    // are then called directly), otherwise null.
    MinisatHeuristic* activityHeuristic;
    Restart* restart;
    OutputBuilder* outputBuilder;
    Satelite* satelite;
    DependencyGraph* dependencyGraph;

    // Storage of the learned clauses of conflict analysis (declared before
    // the lists: it outlives the clauses when the engine is destroyed).
    ClauseArena learnedArena;
    Vector<Clause*> clauses;
    Vector<Clause*> learnedClauses;
    // The clauses given up, in the order they were given up, that leave the
    // watch lists and are freed together; each keeps its rank in its
    // position field (its place in clauses or learnedClauses is gone).
    struct RankInPosition
    {
        static unsigned get(const Clause* c) { return c->getPositionInSolver(); }
        static void set(Clause* c, unsigned rank) { c->setPositionInSolver(rank); }
    };
    BatchedRemoval<Clause*, RankInPosition> clausesToDelete;
    Vector<PostPropagator*> postPropagators;
    Vector<Propagator*> propagatorsForUnroll;
    Vector<unsigned> fromLevelToPropagators;
    PostPropagator* afterConflictPropagator;
    bool partialChecks;
    unsigned learnedFromPropagators;
    unsigned learnedFromConflicts;
    int64_t nextValueOfPropagation;
    std::vector<unsigned> eliminatedVariables;

    std::vector<GUSData*> gusDataVector;
    GUSShared gusShared;
    std::vector<Aggregate*> aggregates;
    std::vector<ExternalPropagator*> externalPropagators;
    std::vector<Component*> cyclicComponents;
    std::vector<HCComponent*> hcComponents;
    // Model checkers whose due check was taken off the post-propagator stack.
    Vector<HCComponent*> checksToReschedule;
    HCComponent* hcComponentForChecker;
    bool exchangeClauses_;
    bool generator;

    unsigned numberOfAssumptions;
    bool incremental_;
    bool computeUnsatCores_;
    bool minimizeUnsatCore_;
    Clause* unsatCore;
    unsigned numberOfChoices;
    unsigned maxNumberOfChoices;
    unsigned numberOfRestarts;
    unsigned maxNumberOfRestarts;
    unsigned maxNumberOfSeconds;

    bool callSimplifications_;
    bool occurrencesDeferred_ = false;
    bool lateHeuristicEvents_ = false;
    bool heuristicGaveUp_ = false;
    // The heuristic's choice made below the assumption levels, to be decided
    // after them; cleared by backtracking.
    Literal choiceAfterAssumptions = Literal::null;
    bool restartOfSearch_ = false;
    bool glucoseHeuristic_;
    uint64_t conflicts;
    // Variables propagated by the search (benchmark counter).
    DORV_STAT(uint64_t propagations = 0;)
    uint64_t conflictsRestarts;
    unsigned assignedVariablesAtLevelZero;
    uint64_t literalsInClauses;
    uint64_t literalsInLearnedClauses;

    struct GlucoseData
    {
        GlucoseData();
        double sizeLBDQueue;
        double sizeTrailQueue;
        double K;
        double R;
        int nbclausesBeforeReduce;
        int incReduceDB;
        int specialIncReduceDB;
        unsigned lbLBDFrozenClause;
        int lbSizeMinimizingClause;
        unsigned lbLBDMinimizingClause;
        float sumLBD;
        Vector<unsigned> permDiff;
        unsigned currRestart;
        unsigned MYFLAG;
        bqueue<unsigned> lbdQueue;
        bqueue<unsigned> trailQueue;
    } glucoseData;

    struct DeletionCounters
    {
        DeletionCounters();
        Activity increment;
        Activity decrement;
        double learnedSizeFactor;
        double learnedSizeIncrement;
        double maxLearned;
        unsigned learnedSizeAdjustStartConfl;
        double learnedSizeAdjustConfl;
        double learnedSizeAdjustIncrement;
        unsigned learnedSizeAdjustCnt;
    } deletionCounters;

    std::vector<std::vector<OptimizationLiteralData*> > optimizationLiterals;
    // By literal index, as far as the largest optimization literal.
    std::vector<bool> optimizationLiteralFlags;
    std::vector<bool> weighted_;
    std::vector<Cost> precomputedCosts;

private:
    // Only a WCNF input stores any (on level 0).
    SoftClauses softClauses;

    // The level-0 events of an assignment: the heuristic, then each plug-in.
    void onLitAtLevelZero(Literal lit);
    bool isLocked(const Clause* c) const;
#ifdef DORV_TEST_SCHEDULES
    // Counts a clause being given up that is still the reason of a variable.
    void countIfReason(const Clause* c) const;
#endif
    unsigned modelFound(std::vector<Literal>& assumptions);
    bool checkLimits(time_t start);
    bool doRestartOfSearch();
    // False when a conflict left by the heuristic ends the search.
    bool settleConflictLeftByHeuristic();
    // Deletion rounds and the level-0 simplification give up clauses one by
    // one (giveUpClause) and then detach and free them all at once
    // (deleteGivenUpClauses), with the watch lists as findAndRemove on the
    // lists of positions 0 and 1 of each clause in turn would leave them.
    void giveUpClause(Clause* c);
    // The same for a learned clause, whose literals leave the count.
    void giveUpLearnedClause(Clause* c);
    void deleteGivenUpClauses();
    // Puts the input clause c on the watch lists of its first two literals.
    void watchInputClause(Clause* c);
    // Watches a clause of three or more literals and stores it as an input clause.
    void attachInputClause(Clause* c);
    void removeFromOccurrences(Clause* c, Literal except);
    void removeFromClauses(Clause* c);
    void pushPostPropagator(PostPropagator* p);
    bool runPropagators(Var v, Literal falseLit, Vector<std::pair<Propagator*, int> >& list);
    void runPostPropagators(Literal falseLit);
    void recordPropagatorForUnroll(Propagator* p);
    // 0: fixpoint reached; 1: something was assigned or a conflict was
    // found; 2: the problem has no model.
    int postPropagatorFixpoint();
    void learnedSizeAdjustment();
};

#endif
