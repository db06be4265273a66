#ifndef DORV_VARIABLES_H
#define DORV_VARIABLES_H

#include <cassert>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>
#include "Literal.h"
#include "Reason.h"
#include "stl/Vector.h"

class Component;
class HCComponent;

// What assignment and conflict analysis read per variable (16 bytes); the
// rest is in VariableLinks.
struct VariableData
{
    VariableData() : implicant(nullptr), decisionLevel(0), isAssumptionAND(0), isAssumptionOR(0), frozen(0),
        signOfEliminatedVariable(0) {}

    Reason* implicant;
    unsigned decisionLevel : 27;
    unsigned isAssumptionAND : 1;
    unsigned isAssumptionOR : 1;
    unsigned frozen : 1;
    // 3 = not eliminated; 0 or 1 = eliminated by definition (the sign of the
    // defined literal); 2 = eliminated by distribution.
    unsigned signOfEliminatedVariable : 2;
};

// The components of a variable, for the programs that have any: the table
// is made at the first component set, and until then every variable has
// none.
struct VariableLinks
{
    VariableLinks() : component(nullptr), hcComponent(nullptr) {}

    Component* component;
    HCComponent* hcComponent;
};

// The assignment and the trail.  Variable 0 is a dummy present in every table.
class Variables
{
public:
    Variables();
    ~Variables();

    // Appends variable numOfVariables (trail slot, record with its binary
    // reason, value word 0) and returns its number.
    Var addVariable();

    unsigned numberOfVariables() const { return numOfVariables; }
    // Room for count variables (variable 0 included) in the tables, exactly
    // that when they have less (tables with more keep it).
    void setCapacity(unsigned count);

    TruthValue getTruthValue(Var v) const { return assigns[v] & 3; }
    TruthValue getValueWord(Var v) const { return assigns[v]; }
    // The saved phase: the last value assigned (bits 3-4).
    TruthValue getSavedPhase(Var v) const { return (assigns[v] >> 3) & 3; }
    void setValueWord(Var v, TruthValue w) { assigns[v] = w; literalValues[v] = literalValuesOf(w & 3); }

    bool isTrue(Var v) const { return (assigns[v] & 3) == TRUE; }
    bool isFalse(Var v) const { return (assigns[v] & 3) == FALSE; }
    bool isUndefined(Var v) const { return (assigns[v] & 3) == UNDEFINED; }
    bool isAssigned(Var v) const { return (assigns[v] & 3) != UNDEFINED; }
    bool isTrue(Literal l) const { return literalValueTable()[l.key()] == TRUE; }
    bool isFalse(Literal l) const { return literalValueTable()[l.key()] == FALSE; }
    bool isUndefined(Literal l) const { return literalValueTable()[l.key()] == UNDEFINED; }
    // The value of each literal by its table index (2 * variable + sign),
    // read once by the caller from literalValueTable(): TRUE, FALSE or
    // UNDEFINED.
    const uint8_t* literalValueTable() const { return reinterpret_cast<const uint8_t*>(literalValues.begin()); }
    static bool isTrueIn(const uint8_t* values, Literal l) { return values[l.key()] == TRUE; }
    static bool isFalseIn(const uint8_t* values, Literal l) { return values[l.key()] == FALSE; }

    unsigned getDecisionLevel(Var v) const { return variablesData[v].decisionLevel; }
    unsigned getDecisionLevel(Literal l) const { return variablesData[l.getVariable()].decisionLevel; }
    Reason* getImplicant(Var v) const { return variablesData[v].implicant; }
    void setImplicant(Var v, Reason* r) { variablesData[v].implicant = r; }
    // The reason of the literals implied by the binary clauses of v (v > 0).
    ReasonForBinaryClauses* getReasonForBinaryClauses(Var v) const
    {
        assert(v > 0);
        return const_cast<ReasonForBinaryClauses*>(&binaryReasons[v - 1]);
    }
    bool isFrozen(Var v) const { return variablesData[v].frozen; }
    void setFrozen(Var v) { variablesData[v].frozen = 1; }
    void setAssumption(Var v, bool b) { variablesData[v].isAssumptionAND = b; }
    bool isAssumption(Var v) const { return variablesData[v].isAssumptionAND; }
    bool hasBeenEliminated(Var v) const { return variablesData[v].signOfEliminatedVariable != 3; }
    bool hasBeenEliminatedByDistribution(Var v) const { return variablesData[v].signOfEliminatedVariable == 2; }
    unsigned getSignOfEliminatedVariable(Var v) const { return variablesData[v].signOfEliminatedVariable; }
    void setEliminated(Var v, unsigned sign) { variablesData[v].signOfEliminatedVariable = sign; }
    Reason* getDefinition(Var v) const { return variablesData[v].implicant; }
    Component* getComponent(Var v) const { return variablesLinks.empty() ? nullptr : variablesLinks[v].component; }
    void setComponent(Var v, Component* c) { linksOf(v).component = c; }
    HCComponent* getHCComponent(Var v) const { return variablesLinks.empty() ? nullptr : variablesLinks[v].hcComponent; }
    void setHCComponent(Var v, HCComponent* c) { linksOf(v).hcComponent = c; }
    bool inTheSameComponent(Var a, Var b) const { return getComponent(a) != nullptr && getComponent(a) == getComponent(b); }

    // The assignment step: no check of the old value.
    void assign(Literal lit, unsigned level, Reason* reason)
    {
        Var v = lit.getVariable();
        assigns[v] = 18u >> lit.getSign();
        literalValues[v] = lit.getSign() ? literalPair(FALSE, TRUE) : literalPair(TRUE, FALSE);
        assignedVariables[assignedVariablesSize++] = v;
        VariableData& d = variablesData[v];
        d.decisionLevel = level;
        d.implicant = reason;
    }
    // Pops the last trail entry and clears its current value (phase kept).
    Var unassignLast()
    {
        Var v = assignedVariables[--assignedVariablesSize];
        assigns[v] &= ~3u;
        literalValues[v] = 0;
        return v;
    }

    unsigned numberOfAssignedLiterals() const { return assignedVariablesSize; }
    Var getAssignedVariable(unsigned i) const { return assignedVariables[i]; }
    bool allAssigned() const { return assignedVariablesSize >= numOfVariables - 1; }
    bool hasNextVariableToPropagate() const { return nextVariableToPropagate < assignedVariablesSize; }
    Var getNextVariableToPropagate() { return assignedVariables[nextVariableToPropagate++]; }
    void startPropagationFromEnd() { nextVariableToPropagate = assignedVariablesSize; }
    // The literal of v that is currently true / false (v must be assigned).
    Literal getTrueLiteral(Var v) const { return Literal(v, isTrue(v) ? POSITIVE : NEGATIVE); }
    Literal getFalseLiteral(Var v) const { return Literal(v, isTrue(v) ? NEGATIVE : POSITIVE); }

    // Backward walk cursor over the trail.
    void startIterationOnAssignedVariables() { iteratorOnAssignedVariables = (int)assignedVariablesSize - 1; }
    bool itHasNextAssignedVariable() const { return iteratorOnAssignedVariables >= 0; }
    Var nextAssignedVariable() { return assignedVariables[iteratorOnAssignedVariables--]; }

    std::vector<unsigned> assignedVariables;
    Vector<TruthValue> assigns;
    // Per variable the values of its two literals: the positive one in the
    // byte at index 2 * v, the negative one next to it.
    Vector<uint16_t> literalValues;
    Vector<VariableData> variablesData;
    // Empty, or one record per variable once a component has been set.
    Vector<VariableLinks> variablesLinks;
    // The binary-clause reasons, one per variable from variable 1 on; a
    // deque keeps their addresses while variables are added.
    std::deque<ReasonForBinaryClauses> binaryReasons;
    unsigned assignedVariablesSize;
    int iteratorOnAssignedVariables;
    unsigned nextVariableToPropagate;
    unsigned noUndefinedBefore;
    unsigned numOfVariables;

    // The links of v, the table made first when there is none.
    VariableLinks& linksOf(Var v);

    // The word of literalValues for a positive and a negative literal value.
    static uint16_t literalPair(uint8_t positive, uint8_t negative)
    {
        const uint8_t bytes[2] = {positive, negative};
        uint16_t w;
        std::memcpy(&w, bytes, sizeof(w));
        return w;
    }
    // The word for a variable value (TRUE, FALSE or UNDEFINED).
    static uint16_t literalValuesOf(TruthValue value)
    {
        if(value == TRUE) return literalPair(TRUE, FALSE);
        if(value == FALSE) return literalPair(FALSE, TRUE);
        return 0;
    }
    static_assert(UNDEFINED == 0, "an unassigned variable's word is 0");
};

#endif
