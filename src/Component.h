#ifndef DORV_COMPONENT_H
#define DORV_COMPONENT_H

#include <vector>
#include "Literal.h"
#include "PostPropagator.h"
#include "stl/Vector.h"

class Clause;
class GUSData;
class Learning;
class Solver;

// The unfounded-set check of one head-cycle-free cyclic component.  Every
// non-aux member keeps a source pointer, a support that does not run in a
// circle through the component; members that lose it without finding a new
// one form an unfounded set, which the component turns into loop formulas
// that make them false (or into a conflict when one of them is true).
class Component : public PostPropagator
{
public:
    Component(std::vector<GUSData*>& gusData, Solver& solver, unsigned id);
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    bool onLiteralFalse(Literal literal) override;
    Clause* getClauseToPropagate(Learning& learning) override;
    // False while the shared reason clause is handed out: the engine then
    // uses it as a reason only and the component keeps it.
    bool hasToAddClause() const override { return !done; }
    void reset() override;

    // Adds the literals of the loop formula that concern member atom.
    void onLearningForUnfounded(unsigned atom, Learning& learning);

    // ---- set-up ----------------------------------------------------------
    void addVariable(Var v) { variablesInComponent.push_back(v); }
    unsigned size() const { return variablesInComponent.size(); }
    Var getVariable(unsigned i) const { return variablesInComponent[i]; }
    unsigned getId() const { return id; }
    void setId(unsigned i) { id = i; }
    void remove() { removed = 1; }
    bool isRemoved() const { return removed; }
    // True until the first search for unfounded sets has run.
    bool isFirst() const { return first; }

    void setAuxVariable(Var v);
    void addExternalLiteralForVariable(Var v, Literal lit);
    void addInternalLiteralForVariable(Var v, Literal lit);
    void addVariablePossiblySupportedByLiteral(Var v, Literal lit);
    void addAuxVariableSupportedByLiteral(Var v, Literal lit);
    // v is unfounded and queued.
    void variableHasNoSourcePointer(Var v);

    // Read access for tests and diagnostics.
    unsigned numberOfQueuedVariables() const { return variablesWithoutSourcePointer.size(); }
    const Vector<unsigned>& getUnfoundedSet() const { return unfoundedSet; }

private:
    GUSData& data(Var v) { return *gusData[v]; }
    bool isMember(Var v) const;
    void setFounded(Var v);
    void addVariableSupportedByLiteral(Var v, Literal lit, bool external);
    void leaveQueue(Var v);
    // Scans the atoms whose source pointer is a literal that became false;
    // true when one of them lost its support.
    // The list belongs to literal; flag is its bit in the engine's support
    // flags, cleared when the list ends up empty.
    bool loseSupport(Literal literal, unsigned char flag, Vector<unsigned>& supported, bool onlyThisComponent);
    static constexpr unsigned char EXTERNAL_SUPPORT = 1;
    static constexpr unsigned char INTERNAL_SUPPORT = 2;
    unsigned char supportFlags(Literal literal) const;
    bool hasSupported(Literal literal, unsigned char flag) const { return (supportFlags(literal) & flag) != 0; }
    void removeFalseAtomsAndPropagateUnfoundedness();
    // Gives v the support lit (for an aux member: one of its body atoms got
    // founded); true when v is founded now.
    bool setSourcePointer(Var v, Literal lit, bool external);
    void propagateSourcePointer(Var v, Literal lit, bool external);
    void foundSourcePointer(Var v);
    // The first non-false external support of the non-aux atom v, or
    // Literal::null.
    Literal findExternalSupport(Var v);
    void computeGUSFirst();
    void computeGUS();
    bool computeUnfoundedSet(Var s);
    Clause* inferFalsityOfUnfoundedAtoms();
    Clause* handleConflict();
    Clause* newLearnedClauseFrom(const Clause& source);
    void nextStamp();

    Solver& solver;
    std::vector<unsigned> variablesInComponent;
    std::vector<GUSData*>& gusData;
    Vector<unsigned> variablesWithoutSourcePointer;
    Vector<unsigned> unfoundedSet;
    Clause* clauseToPropagate;
    Vector<Clause*> clausesToDelete;
    Var conflict;
    unsigned id : 29;
    unsigned done : 1;
    unsigned first : 1;
    unsigned removed : 1;
    // The engine's stamps of the searches for unfounded sets, shared by its
    // components.
    std::vector<unsigned>& added;
    unsigned& numberOfCalls;

    // Work list of computeUnfoundedSet and the stack of the founding step.
    Vector<unsigned> workList;
    struct FoundingFrame { Var var; unsigned phase; unsigned index; };
    Vector<FoundingFrame> foundingStack;
};

#endif
