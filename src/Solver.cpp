#include "Solver.h"
#include "heuristic/MinisatHeuristic.h"

std::vector<Clause*> Solver::learnedFromAllSolvers;

Solver::Solver() : currentDecisionLevel(0), conflictLiteral(Literal::null), conflictClause(nullptr), learning(*this),
    choiceHeuristic(nullptr), restart(nullptr), outputBuilder(nullptr), satelite(nullptr), dependencyGraph(nullptr),
    afterConflictPropagator(nullptr), partialChecks(true), learnedFromPropagators(0), learnedFromConflicts(0),
    nextValueOfPropagation(0), hcComponentForChecker(nullptr), exchangeClauses_(false), generator(true),
    numberOfAssumptions(0), incremental_(false), computeUnsatCores_(false), minimizeUnsatCore_(true), unsatCore(nullptr),
    numberOfChoices(0), maxNumberOfChoices(4294967295u), numberOfRestarts(0), maxNumberOfRestarts(4294967295u),
    maxNumberOfSeconds(4294967295u), callSimplifications_(true), glucoseHeuristic_(true), conflicts(0),
    conflictsRestarts(0), assignedVariablesAtLevelZero(4294967295u), literalsInClauses(0), literalsInLearnedClauses(0)
{
    VariableNames::addVariable();
    variableDataStructures.push_back(nullptr);
    variableDataStructures.push_back(nullptr);
    fromLevelToPropagators.push_back(0);
    choiceHeuristic = new MinisatHeuristic(*this);
    restart = new Restart(100, true);
}

Solver::~Solver() { delete choiceHeuristic; delete restart; }

Solver::GlucoseData::GlucoseData() : sizeLBDQueue(50), sizeTrailQueue(5000), K(0.8), R(1.4), nbclausesBeforeReduce(2000),
    incReduceDB(300), specialIncReduceDB(1000), lbLBDFrozenClause(30), lbSizeMinimizingClause(30), lbLBDMinimizingClause(6),
    sumLBD(0), currRestart(1), MYFLAG(0)
{
    permDiff.push_back(0);
    lbdQueue.initSize(50);
    trailQueue.initSize(5000);
}

Solver::DeletionCounters::DeletionCounters() : increment(1.0), decrement(1 / 0.999), learnedSizeFactor(1.0 / 3.0),
    learnedSizeIncrement(1.1), maxLearned(0), learnedSizeAdjustStartConfl(100), learnedSizeAdjustConfl(0),
    learnedSizeAdjustIncrement(1.5), learnedSizeAdjustCnt(0)
{
}

void Solver::addVariableRuntime() {}
void Solver::addVariableInternal() {}
bool Solver::addClause(Literal lit) { return true; }
bool Solver::addClause(Clause* c) { return true; }
bool Solver::cleanAndAddClause(Clause* c) { return true; }
void Solver::addBinaryClause(Literal a, Literal b) {}
void Solver::propagateAtLevelZero(Var v) {}
void Solver::propagateAtLevelZeroSatelite(Var v) {}
bool Solver::isSubsumed(Clause* c) const { return true; }
void Solver::checkSubsumptionForClause(Clause* c, Literal lit) {}
void Solver::onFinishedParsing() {}
void Solver::addedVarName(Var v, const std::string& name) {}
void Solver::endPreprocessing() {}
bool Solver::addClauseRuntime(Clause* c) { return true; }
bool Solver::addClauseRuntime(Literal lit) { return true; }
void Solver::addBinaryClauseRuntime(Literal a, Literal b) {}
bool Solver::addClauseFromModelAndRestart() { return true; }
bool Solver::cleanAndAddLearnedClause(Clause* c) { return true; }
void Solver::addLearnedClause(Clause* c, bool optimizeBinaryClause) {}
bool Solver::preprocessing() { return true; }
void Solver::onEliminatingVariable(Var v, unsigned sign, Clause* definition) {}
void Solver::disableVariableElimination() {}
void Solver::assignLiteral(Literal lit, Reason* reason) {}
void Solver::shortPropagation(Var v) {}
void Solver::unitPropagation(Var v) {}
void Solver::propagation(Var v) {}
void Solver::postPropagation(Var v) {}
bool Solver::propagateToFixpoint() { return true; }
bool Solver::hasPropagators() const { return true; }
void Solver::addPropagator(Literal lit, Propagator* p, int position) {}
void Solver::addPostPropagator(Literal lit, PostPropagator* p) {}
void Solver::addExternalPropagator(ExternalPropagator* p) {}
void Solver::addGUSData(GUSData* data) {}
void Solver::addHCComponent(HCComponent* component) {}
void Solver::createCyclicComponents() {}
HCComponent* Solver::createHCComponent(unsigned numberOfInputAtoms) { return nullptr; }
void Solver::addEdgeInDependencyGraph(unsigned from, unsigned to) {}
void Solver::computeStrongConnectedComponents() {}
bool Solver::tight() const { return true; }
unsigned Solver::solveWithoutPropagators(std::vector<Literal>& assumptions) { return 0; }
unsigned Solver::solvePropagators(std::vector<Literal>& assumptions) { return 0; }
bool Solver::analyzeConflict() { return true; }
unsigned Solver::chooseLiteral(std::vector<Literal>& assumptions) { return 0; }
void Solver::completeModel() {}
void Solver::unroll(unsigned level) {}
void Solver::unrollVariable(Var v) {}
bool Solver::restartIfNecessary() { return true; }
void Solver::doRestart() {}
void Solver::simplifyOnRestart() {}
void Solver::removeSatisfied(Vector<Clause*>& list) {}
void Solver::deleteClausesIfNecessary() {}
void Solver::glucoseDeletion() {}
void Solver::minisatDeletion() {}
void Solver::updateActivity(Clause* c) {}
unsigned Solver::computeLBD(const Clause& c) { return 0; }
void Solver::foundLowerBound(uint64_t lb) {}
void Solver::optimumFound() {}
void Solver::setChoiceHeuristic(HeuristicStrategy* h) {}
void Solver::setOutputBuilder(OutputBuilder* b) {}
void Solver::setRestart(Restart* r) {}
void Solver::initFrom(const Solver& generatorSolver) {}
void Solver::printProgram() const {}
void Solver::printDimacs() const {}
void Solver::printAnswerSet() {}
void Solver::greetings() {}
void Solver::onFinish() {}
void Solver::onKill() {}
bool Solver::isLocked(const Clause* c) const { return true; }
void Solver::deleteLearnedClause(Clause* c) {}
void Solver::detachClause(Clause* c) {}
void Solver::removeFromOccurrences(Clause* c, Literal except) {}
void Solver::removeFromClauses(Clause* c) {}
void Solver::pushPostPropagator(PostPropagator* p) {}
void Solver::recordPropagatorForUnroll(Propagator* p) {}
int Solver::postPropagatorFixpoint() { return 0; }
void Solver::learnedSizeAdjustment() {}
