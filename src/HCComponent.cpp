#include "HCComponent.h"
#include <climits>
#include "Clause.h"
#include "GUSData.h"
#include "Learning.h"
#include "outputBuilders/DorvOutputBuilder.h"
#include "util/Options.h"

namespace {

// Set-up flags of a generator variable (kept in inUnfoundedSet until the
// first check).
const unsigned POSITIVE_EXTERNAL = 1;
// The variable has a fresh checker variable in generatorToCheckerId: for its negative literal if
// it is outside the component, for its positive literal if it is inside.
const unsigned FRESH_VARIABLE = 2;
const unsigned ATOM_OF_COMPONENT = 4;
// The negative literal of a component atom has its own fresh variable, kept in
// generatorToCheckerIdNegated.
const unsigned FRESH_NEGATED_VARIABLE = 8;

// TRACKED stays set, while COUNTED marks an assignment already counted and is removed when that
// assignment is undone. A state equal to TRACKED alone means not counted yet.
const unsigned char TRACKED = 1;
const unsigned char COUNTED = 2;

// Checker clauses of more literals are not passed to the generator.
const unsigned MAX_EXCHANGED_CLAUSE_SIZE = 8;

}

HCComponent::HCComponent(std::vector<GUSData*>& gd, Solver& generator, unsigned numberOfInputAtoms) : gusData(gd),
    solver(generator), numberOfCalls(0), hasToTestModel(false), numberOfAtoms(numberOfInputAtoms), id(0),
    assumptionLiteral(Literal::null), isConflictual(false), numberOfExternalLiterals(0), numberOfInternalVariables(0),
    numberOfZeroLevel(0), removedHCVars(0), literalToAdd(Literal::null), low(0), high(generator.numberOfVariables() - 1),
    numberOfTrackedVariables(0), waitingForReschedule(false)
{
    inUnfoundedSet.push_back(0);
    generatorToCheckerId.push_back(UINT_MAX);
    checkerToGeneratorId.push_back(0);
    // Creates checker variables 1 to numberOfAtoms, so that atoms need no translation. With 10
    // atoms, the first fresh variable is 11, and its entry in checkerToGeneratorId is pushed at
    // index 11.
    while(checker.numberOfVariables() - 1 < numberOfAtoms)
    {
        checker.addVariableInternal();
        inUnfoundedSet.push_back(0);
        generatorToCheckerId.push_back(UINT_MAX);
        checkerToGeneratorId.push_back(0);
    }
    generatorToCheckerIdNegated.assign(numberOfAtoms + 1, UINT_MAX);
    trackState.assign(numberOfAtoms + 1, 0);
    checker.setOutputBuilder(new DorvOutputBuilder());
    checker.initFrom(generator);
    checker.setGenerator(false);
    checker.setHCComponentForChecker(this);
    // Later checks add clauses over these variables, assume their literals and read their values,
    // so none may be eliminated.
    checker.disableVariableElimination();
}

HCComponent::~HCComponent()
{
    for(Clause* c : learnedClausesFromChecker) Clause::destroy(c);
    learnedClausesFromChecker.clear();
}

bool HCComponent::sameComponent(Var v) const
{
    return solver.getHCComponent(v) == this;
}

// ---- set-up -----------------------------------------------------------------

void HCComponent::track(Var v)
{
    if(trackState[v] & TRACKED) return;
    trackState[v] |= TRACKED;
    ++numberOfTrackedVariables;
}

// Has no test for duplicates, unlike the functions for external literals: an atom added twice
// would be listed twice in hcVariables.
void HCComponent::addHCVariable(Var v)
{
    inUnfoundedSet[v] |= ATOM_OF_COMPONENT;
    hcVariables.push_back(v);
    ++numberOfInternalVariables;
    track(v);
}

// Leaves checkerToGeneratorId as it is. A variable at or beyond the size of that array is thereby
// known to have no counterpart in the generator.
Var HCComponent::addFreshVariable()
{
    checker.addVariableRuntime();
    return checker.numberOfVariables() - 1;
}

// The push matches the new variable's number only while no variable from addFreshVariable exists,
// so all external literals must be added before the first check.
Var HCComponent::addInputFreshVariable(Var generatorVariable)
{
    checker.addVariableInternal();
    Var fresh = checker.numberOfVariables() - 1;
    checkerToGeneratorId.push_back(generatorVariable);
    return fresh;
}

// A positive literal uses the atom's own number, a negative one a fresh variable that stands for
// the whole literal. With 10 atoms, adding the negative literal of 4 first creates variable 11,
// with generatorToCheckerId[4] = 11 and checkerToGeneratorId[11] = 4. Returns false if the literal
// was added before.
bool HCComponent::addExternalLiteral(Literal lit)
{
    Var v = lit.getVariable();
    if(lit.isPositive())
    {
        if(inUnfoundedSet[v] & POSITIVE_EXTERNAL) return false;
        inUnfoundedSet[v] |= POSITIVE_EXTERNAL;
    }
    else
    {
        if(inUnfoundedSet[v] & FRESH_VARIABLE) return false;
        inUnfoundedSet[v] |= FRESH_VARIABLE;
        generatorToCheckerId[v] = addInputFreshVariable(v);
    }
    externalLiterals.push_back(Literal(v, lit.getSign()));
    ++numberOfExternalLiterals;
    track(v);
    return true;
}

// Inside the component the atom's own number says whether the checker keeps the atom, so its value
// in the generator needs a separate variable.
bool HCComponent::addExternalLiteralForInternalVariable(Literal lit)
{
    Var v = lit.getVariable();
    if(inUnfoundedSet[v] & FRESH_VARIABLE) return false;
    inUnfoundedSet[v] |= FRESH_VARIABLE;
    generatorToCheckerId[v] = addInputFreshVariable(v);
    externalLiterals.push_back(Literal(v, POSITIVE));
    ++numberOfExternalLiterals;
    track(v);
    return true;
}

bool HCComponent::addExternalLiteralForDoubleNegatedInternalVariable(Literal lit)
{
    Var v = lit.getVariable();
    if(inUnfoundedSet[v] & FRESH_NEGATED_VARIABLE) return false;
    inUnfoundedSet[v] |= FRESH_NEGATED_VARIABLE;
    generatorToCheckerIdNegated[v] = addInputFreshVariable(v);
    externalLiterals.push_back(Literal(v, NEGATIVE));
    ++numberOfExternalLiterals;
    track(v);
    return true;
}

Var HCComponent::getCheckerVarFromExternalLiteral(Literal lit) const
{
    Var v = lit.getVariable();
    if(sameComponent(v)) return lit.isNegative() ? generatorToCheckerIdNegated[v] : generatorToCheckerId[v];
    return lit.isNegative() ? generatorToCheckerId[v] : v;
}

// Positive only if the generator has the literal true. An undefined literal is thus taken as
// false, which matters in partial checks.
Literal HCComponent::getCheckerLiteralFromExternalLiteral(Literal lit) const
{
    return Literal(getCheckerVarFromExternalLiteral(lit), solver.isTrue(lit) ? POSITIVE : NEGATIVE);
}

// The inverse of the mapping above. A fresh variable stands for a whole literal, so its generator
// literal is returned whatever the sign of lit.
Literal HCComponent::getGeneratorLiteralFromCheckerLiteral(Literal lit) const
{
    Var v = lit.getVariable();
    if(v <= numberOfAtoms) return Literal(v, lit.getSign());
    Var g = checkerToGeneratorId[v];
    if(!sameComponent(g)) return Literal(g, NEGATIVE);
    return generatorToCheckerIdNegated[g] == v ? Literal(g, NEGATIVE) : Literal(g, POSITIVE);
}

// The copy keeps the generator's literals and their role flags for computeReasonForUnfoundedAtom,
// because the rule itself is rewritten for the checker. For component atoms a and b, the rule "a
// or b if c and not d" is the clause a, b, not c, d; it becomes a, b, the fresh variable of not c,
// and d.
void HCComponent::addClauseToChecker(Clause* rule, Var headAtom)
{
    Clause* copy = solver.newClause(rule->size());
    for(unsigned i = 0; i < rule->size(); ++i) copy->addLiteral((*rule)[i]);
    gusData[headAtom]->definingRulesForNonHCFAtom.push_back(copy);

    // A literal whose value comes from the generator becomes the fresh
    // variable fixed to it; the component's atoms in heads and positive
    // bodies stay what they are.  Fresh variables occur only positively.
    Clause& c = *rule;
    for(unsigned i = 0; i < c.size(); ++i)
    {
        Literal lit = c[i];
        Var v = lit.getVariable();
        bool bodyRole = lit.isRelevantForDependencyGraph() || lit.isToBeRemoved();
        if(sameComponent(v))
        {
            if(lit.isPositive() && !lit.isRelevantForDependencyGraph()) c.set(i, Literal(generatorToCheckerId[v], POSITIVE));
            else if(lit.isNegative() && !bodyRole) c.set(i, Literal(generatorToCheckerIdNegated[v], POSITIVE));
            else c.set(i, Literal(v, lit.getSign()));
        }
        else if(lit.isNegative()) c.set(i, Literal(generatorToCheckerId[v], POSITIVE));
        else c.set(i, Literal(v, POSITIVE));
    }
    c.recomputeSignature();
    checker.addClause(rule);
}

void HCComponent::initDataStructures()
{
    // From here on inUnfoundedSet holds the number of the last check that put the atom in a set.
    // The first check already has number 1, so the cleared value 0 matches none.
    for(Var v = 1; v <= numberOfAtoms; ++v)
    {
        if(inUnfoundedSet[v] == 0)
        {
            // An atom that occurs in no rule of the component.
            if(!checker.conflictDetected()) checker.addClause(Literal(v, POSITIVE));
        }
        else inUnfoundedSet[v] = 0;
    }
    if(checker.conflictDetected() || !checker.preprocessing()) isConflictual = true;
    checker.turnOffSimplifications();
    if(!isConflictual) createInitialClauseAndSimplifyHCVars();
    if(dorv::Options::bumpActivityAfterPartialCheck)
    {
        checker.setComputeUnsatCores(true);
        checker.setMinimizeUnsatCore(false);
    }
}

void HCComponent::createInitialClauseAndSimplifyHCVars()
{
    Clause* initial = checker.newClause();
    bool satisfied = false;
    unsigned j = 0;
    for(unsigned i = 0; i < hcVariables.size(); ++i)
    {
        Var v = hcVariables[i];
        if(!(solver.isTrue(v) && solver.getDecisionLevel(v) == 0)) { hcVariables[j++] = v; continue; }
        unfoundedSetCandidates.push_back(Literal(v, NEGATIVE));
        ++removedHCVars;
        if(satisfied) continue;
        if(checker.isFalse(v)) satisfied = true;
        else if(!checker.isTrue(v)) initial->addLiteral(Literal(v, NEGATIVE));
    }
    hcVariables.resize(j);
    if(satisfied || initial->size() == 0) { Clause::destroy(initial); return; }
    Var l = addFreshVariable();
    literalToAdd = Literal(l, NEGATIVE);
    initial->addLiteral(Literal(l, POSITIVE));
    if(!checker.addClauseRuntime(initial)) isConflictual = true;
}

// ---- following the generator ---------------------------------------------------

bool HCComponent::onLiteralFalse(Literal literal)
{
    // Each tracked variable is counted once per assignment, however many
    // times the component is told about it.
    Var v = literal.getVariable();
    if(v < trackState.size() && trackState[v] == TRACKED)
    {
        trackState[v] |= COUNTED;
        // A level 0 assignment is not undone by backtracking, so it goes into a counter and not
        // onto the trail that reset pops.
        if(solver.getDecisionLevel(v) == 0) ++numberOfZeroLevel;
        else trail.push_back(literal);
    }
    // Partial checks search for a useful level by halving. With low 0 and high 20 they start at
    // level 10; a check at level 12 that finds nothing sets low to 12 and the threshold to 16, and
    // a set found at 16 sets high to 16 and the threshold to 14.
    if((dorv::Options::forwardPartialChecks && solver.getCurrentDecisionLevel() >= (low + high) / 2)
        || everyTrackedVariableAssigned())
    {
        hasToTestModel = true;
        return true;
    }
    return false;
}

void HCComponent::reset()
{
    while(!trail.empty() && solver.isUndefined(trail.back().getVariable()))
    {
        trackState[trail.back().getVariable()] &= ~COUNTED;
        trail.pop_back();
        hasToTestModel = false;
    }
    // The set was computed for an assignment that has now changed, so no clause may be built from
    // it.
    unfoundedSet.clear();
    // A due check that the generator took off its stack (to backjump for
    // another post-propagator's clause, say) without undoing any tracked
    // variable would never be notified again: it asks to be put back.
    if(hasToTestModel && !inserted && !waitingForReschedule)
    {
        waitingForReschedule = true;
        solver.checksToReschedule.push_back(this);
    }
}

// ---- checks ---------------------------------------------------------------------

Clause* HCComponent::getClauseToPropagate(Learning& learning)
{
    // A due check runs once: the mark is cleared whatever the result, and only onLiteralFalse sets
    // it again.
    if(hasToTestModel) testModel();
    hasToTestModel = false;
    if(unfoundedSet.empty()) return nullptr;
    Clause* c = learning.learnClausesFromDisjunctiveUnfoundedSet(unfoundedSet);
    unfoundedSet.clear();
    if(c == nullptr) return nullptr;
    if(!dorv::Options::forwardPartialChecks) solver.setAfterConflictPropagator(this);
    solver.learnedFromPropagators++;
    return c;
}

void HCComponent::testModel()
{
    // The test sees the old count while the set-up and the check see the new one, so the first
    // check is number 1.
    if(numberOfCalls++ == 0) initDataStructures();
    if(isConflictual) return;
    std::vector<Literal> assumptions;
    computeAssumptions(assumptions);
    // Without candidates every atom of the component is false in the generator, and nothing can be
    // unfounded.
    if(isConflictual || unfoundedSetCandidates.empty()) return;
    checkModel(assumptions);
    clearUnfoundedSetCandidates();
    // The clause of this check holds only under its assumption literal. Making the opposite a fact
    // satisfies the clause for good, so it cannot restrict later checks.
    if(assumptionLiteral != Literal::null && !checker.addClauseRuntime(assumptionLiteral.getOppositeLiteral()))
        isConflictual = true;
    if(solver.exchangeClauses_) sendLearnedClausesToSolver();
}

void HCComponent::computeAssumptions(std::vector<Literal>& assumptions)
{
    iterationInternalLiterals(assumptions);
    iterationExternalLiterals(assumptions);
}

void HCComponent::iterationInternalLiterals(std::vector<Literal>& assumptions)
{
    Clause* d = checker.newClause();
    bool satisfied = false;
    for(unsigned i = 0; i < hcVariables.size(); ++i)
    {
        Var v = hcVariables[i];
        Literal candidate(v, NEGATIVE);
        if(solver.isFalse(v)) { assumptions.push_back(candidate); continue; }
        unfoundedSetCandidates.push_back(candidate);
        if(satisfied) continue;
        if(checker.isTrue(candidate)) satisfied = true;
        else if(!checker.isFalse(candidate)) d->addLiteral(candidate);
    }
    if(satisfied) { Clause::destroy(d); return; }
    if(literalToAdd != Literal::null)
    {
        if(checker.isTrue(literalToAdd)) { Clause::destroy(d); return; }
        if(!checker.isFalse(literalToAdd)) d->addLiteral(literalToAdd);
    }
    Var a = addFreshVariable();
    assumptionLiteral = Literal(a, POSITIVE);
    d->addLiteral(Literal(a, NEGATIVE));
    assumptions.push_back(assumptionLiteral);
    if(!checker.addClauseRuntime(d)) isConflictual = true;
}

void HCComponent::iterationExternalLiterals(std::vector<Literal>& assumptions)
{
    unsigned j = 0;
    unsigned i = 0;
    // Literals fixed at level 0 are dropped from the list once the checker has them as facts, so
    // later checks have fewer assumptions. If a fact contradicts the checker, the loop stops and
    // the unread rest is kept as it is.
    for(; i < externalLiterals.size() && !isConflictual; ++i)
    {
        Literal lit = externalLiterals[i];
        Literal c = getCheckerLiteralFromExternalLiteral(lit);
        Var v = lit.getVariable();
        if(!solver.isUndefined(v) && solver.getDecisionLevel(v) == 0)
        {
            // A fact of the generator becomes a fact of the checker for good.
            if(checker.isTrue(c)) isConflictual = false;
            else if(checker.isFalse(c)) isConflictual = true;
            else isConflictual = !checker.addClauseRuntime(c);
            continue;
        }
        assumptions.push_back(c);
        externalLiterals[j++] = lit;
    }
    for(; i < externalLiterals.size(); ++i) externalLiterals[j++] = externalLiterals[i];
    externalLiterals.resize(j);
}

// A model of the checker is bad news for the generator: the candidates it makes false form an
// unfounded set. INCOHERENT means that there is none under the present assumptions.
void HCComponent::checkModel(std::vector<Literal>& assumptions)
{
    unsigned result = checker.solve(assumptions);
    if(result == INTERRUPTED)
    {
        // The checker runs without limits; should a limit ever stop it, the
        // check is repeated without limits rather than read as a verdict.
        checker.unrollToZero();
        checker.setMaxNumberOfChoices(UINT_MAX);
        checker.setMaxNumberOfRestarts(UINT_MAX);
        checker.setMaxNumberOfSeconds(UINT_MAX);
        result = checker.solve(assumptions);
    }
    if(result == COHERENT)
    {
        for(unsigned i = 0; i < unfoundedSetCandidates.size(); ++i)
        {
            Literal candidate = unfoundedSetCandidates[i];
            if(!checker.isTrue(candidate)) continue;
            Var v = candidate.getVariable();
            unfoundedSet.push_back(v);
            // Stamping with the number of the check makes clearing unnecessary, since the next
            // check has another number.
            inUnfoundedSet[v] = numberOfCalls;
        }
        high = solver.getCurrentDecisionLevel();
    }
    else if(result == INCOHERENT)
    {
        low = solver.getCurrentDecisionLevel();
        if(dorv::Options::bumpActivityAfterPartialCheck)
        {
            const Clause* core = checker.getUnsatCore();
            // No assumption took part in the failure, so every later check would fail in the same
            // way.
            if(core == nullptr || core->size() == 0) isConflictual = true;
            else
            {
                for(unsigned i = 0; i < core->size(); ++i)
                {
                    Literal lit = (*core)[i];
                    // Variables created for single checks or for the switch have no generator
                    // literal to report.
                    if(lit.getVariable() >= checkerToGeneratorId.size()) continue;
                    solver.getChoiceHeuristic()->onLitInImportantClause(getGeneratorLiteralFromCheckerLiteral(lit));
                }
            }
        }
    }
    // Back at level 0 the assumptions are gone, and testModel can add the next fact there.
    checker.unrollToZero();
}

// ---- the clause for the generator -----------------------------------------------

bool HCComponent::computeReasonForUnfoundedAtom(unsigned atom, Learning& learning)
{
    // For each rule of the atom one literal must show why the rule cannot support it from outside
    // the set; its opposite goes into the learned clause. Returns false when a rule offers no such
    // literal.
    const Vector<Clause*>& rules = gusData[atom]->definingRulesForNonHCFAtom;
    for(unsigned r = 0; r < rules.size(); ++r)
    {
        const Clause& rule = *rules[r];
        Literal choice = Literal::null;
        bool choiceIsTrue = false;
        Literal undefinedBlocker = Literal::null;
        bool skip = false;
        for(unsigned i = 0; i < rule.size() && !skip; ++i)
        {
            Literal lit = rule[i];
            Var v = lit.getVariable();
            bool inSet = v <= numberOfAtoms && sameComponent(v) && inUnfoundedSet[v] == numberOfCalls;
            // A head atom inside the set does not satisfy the rule independently of the set, so it
            // explains nothing.
            if(lit.isPositive() && lit.isRelevantForDependencyGraph() && inSet) continue;
            // A rule whose positive body needs an atom of the set gives no outside support, so it
            // needs no reason.
            if(lit.isNegative() && (lit.isRelevantForDependencyGraph() || lit.isToBeRemoved()) && inSet) { skip = true; continue; }
            if(solver.isTrue(lit))
            {
                // True at level 0 means blocked for good, and the clause needs no literal for this
                // rule.
                if(solver.getDecisionLevel(v) == 0) { skip = true; continue; }
                // The true literal of the lowest level wins: of levels 7 and 3, the one at 3. The
                // first true literal also replaces an undefined choice made earlier.
                if(!choiceIsTrue || solver.getDecisionLevel(v) < solver.getDecisionLevel(choice))
                {
                    choice = lit;
                    choiceIsTrue = true;
                }
            }
            else if(solver.isUndefined(v))
            {
                if(choice == Literal::null && lit.isPositive() && sameComponent(v)) choice = lit;
                if(undefinedBlocker == Literal::null) undefinedBlocker = lit;
            }
        }
        if(skip) continue;
        // Under partial checks a rule may be kept from supporting the set
        // only by an undefined literal that the checker took as false: that
        // literal stands for the rule then.
        if(choice == Literal::null) choice = undefinedBlocker;
        if(choice == Literal::null) return false;
        // The clause must not hold both literals of a variable: it would
        // lose one of the rules' literals.
        Literal reason = Literal(choice.getVariable(), choice.getSign()).getOppositeLiteral();
        // A visited variable whose reason literal is not in the clause cannot be added properly,
        // so the attempt is given up.
        if(learning.isVisited(reason.getVariable()) && !learning.learnedClause->contains(reason)) return false;
        learning.onNavigatingLiteralForUnfoundedSetLearning(reason);
    }
    return true;
}

// ---- clauses learned by the checker ------------------------------------------------

void HCComponent::addLearnedClausesFromChecker(Clause* learnedClause)
{
    const Clause& c = *learnedClause;
    if(c.size() > MAX_EXCHANGED_CLAUSE_SIZE) return;
    // A clause that depends on the clause of a check or on the initial
    // clause has no meaning for the generator.
    for(unsigned i = 0; i < c.size(); ++i)
        if(c[i].getVariable() >= checkerToGeneratorId.size()) return;
    // The checker's clause is left untouched; the translated copy waits here until testModel sends
    // it, or until the destructor deletes it.
    Clause* translated = solver.newClause(c.size());
    for(unsigned i = 0; i < c.size(); ++i) translated->addLiteral(getGeneratorLiteralFromCheckerLiteral(c[i]));
    learnedClausesFromChecker.push_back(translated);
}

void HCComponent::sendLearnedClausesToSolver()
{
    while(!learnedClausesFromChecker.empty())
    {
        // The clause is popped without being deleted, because the solvers' shared store has taken
        // it over.
        Solver::addClauseInLearnedFromAllSolvers(learnedClausesFromChecker.back());
        learnedClausesFromChecker.pop_back();
    }
}
