#ifndef DORV_HCCOMPONENT_H
#define DORV_HCCOMPONENT_H

#include <vector>
#include "Literal.h"
#include "PostPropagator.h"
#include "Solver.h"
#include "stl/Vector.h"

class Clause;
class GUSData;
class Learning;

// The model check of a cyclic component that is not head-cycle-free.  A
// second engine, the checker, holds the component's rules rewritten so that
// each of its models is a model of the reduct that is strictly smaller than
// the search engine's (the generator's) assignment on the component's
// atoms.  The atoms such a model makes false form an unfounded set, and the
// generator learns a clause that excludes its assignment.
class HCComponent : public PostPropagator
{
public:
    HCComponent(std::vector<GUSData*>& gusData, Solver& generator, unsigned numberOfInputAtoms);
    ~HCComponent() override;
    HCComponent(const HCComponent&) = delete;
    HCComponent& operator=(const HCComponent&) = delete;

    bool onLiteralFalse(Literal literal) override;
    Clause* getClauseToPropagate(Learning& learning) override;
    void reset() override;

    // Adds to learning the generator literal that keeps one defining rule of
    // atom from supporting the current unfounded set, for each such rule;
    // false when some rule has no such literal (the set is then no unfounded set).
    bool computeReasonForUnfoundedAtom(unsigned atom, Learning& learning);
    // A clause learned by the checker, translated for the generator.
    void addLearnedClausesFromChecker(Clause* learnedClause);

    // ---- set-up, in this order -------------------------------------------
    void addHCVariable(Var v);
    // A rule literal whose variable is not an atom of this component.
    bool addExternalLiteral(Literal lit);
    // The literal a of a negative body literal not a of an atom a of this component.
    bool addExternalLiteralForInternalVariable(Literal lit);
    // The literal ~a of a double-negated body literal not not a of an atom a
    // of this component.
    bool addExternalLiteralForDoubleNegatedInternalVariable(Literal lit);
    // The clause of a defining rule of headAtom (the reader's role flags on
    // its literals); the component takes it over.
    void addClauseToChecker(Clause* rule, Var headAtom);

    bool sameComponent(Var v) const;
    void initDataStructures();

    unsigned getId() const { return id; }
    void setId(unsigned i) { id = i; }
    void setHasToTestModel(bool b) { hasToTestModel = b; }
    // Called by the generator when it puts the component back on its stack.
    void onRescheduled() { waitingForReschedule = false; }
    bool getHasToTestModel() const { return hasToTestModel; }
    bool isConflictualComponent() const { return isConflictual; }

    // Read access for tests and diagnostics.
    unsigned size() const { return hcVariables.size(); }
    Var getVariable(unsigned i) const { return hcVariables[i]; }
    const std::vector<Literal>& getExternalLiterals() const { return externalLiterals; }
    unsigned numberOfExternal() const { return numberOfExternalLiterals; }
    unsigned numberOfInternal() const { return numberOfInternalVariables; }
    unsigned numberOfChecks() const { return numberOfCalls; }
    const Solver& getChecker() const { return checker; }
    Solver& getChecker() { return checker; }
    // The checker literal fixed to the generator's value of lit.
    Literal getCheckerLiteralFromExternalLiteral(Literal lit) const;
    // The generator literal for which a checker literal stands.
    Literal getGeneratorLiteralFromCheckerLiteral(Literal lit) const;

private:
    void testModel();
    void iterationInternalLiterals(std::vector<Literal>& assumptions);
    void iterationExternalLiterals(std::vector<Literal>& assumptions);
    void computeAssumptions(std::vector<Literal>& assumptions);
    void checkModel(std::vector<Literal>& assumptions);
    void sendLearnedClausesToSolver();
    void clearUnfoundedSetCandidates() { unfoundedSetCandidates.shrink(removedHCVars); }
    void createInitialClauseAndSimplifyHCVars();
    Var addFreshVariable();
    Var addInputFreshVariable(Var generatorVariable);
    Var getCheckerVarFromExternalLiteral(Literal lit) const;
    void track(Var v);
    bool everyTrackedVariableAssigned() const { return numberOfZeroLevel + trail.size() >= numberOfTrackedVariables; }

    std::vector<GUSData*>& gusData;
    Vector<Literal> trail;
    Solver& solver;
    Solver checker;
    std::vector<unsigned> hcVariables;
    std::vector<Literal> externalLiterals;
    Vector<unsigned> unfoundedSet;
    Vector<Literal> unfoundedSetCandidates;
    Vector<Clause*> learnedClausesFromChecker;
    // By generator variable: the fresh checker variable fixed to its
    // literal (the positive literal of an atom of this component, the
    // negative literal of any other variable); UINT_MAX when none.
    std::vector<unsigned> generatorToCheckerId;
    std::vector<unsigned> checkerToGeneratorId;
    Vector<unsigned> inUnfoundedSet;
    unsigned numberOfCalls;
    bool hasToTestModel;
    unsigned numberOfAtoms;
    unsigned id;
    Literal assumptionLiteral;
    bool isConflictual;
    unsigned numberOfExternalLiterals;
    unsigned numberOfInternalVariables;
    unsigned numberOfZeroLevel;
    unsigned removedHCVars;
    Literal literalToAdd;
    unsigned low;
    unsigned high;

    // By generator variable: the fresh checker variable fixed to the
    // negative literal of an atom of this component (for not not a).
    std::vector<unsigned> generatorToCheckerIdNegated;
    // By generator variable: bit 0 tracked by this component, bit 1 its
    // assignment has been counted (at level 0 for good, above on trail).
    std::vector<unsigned char> trackState;
    unsigned numberOfTrackedVariables;
    // The component is in the generator's list of checks to put back on the
    // post-propagator stack.
    bool waitingForReschedule;
};

#endif
