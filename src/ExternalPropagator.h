#ifndef DORV_EXTERNALPROPAGATOR_H
#define DORV_EXTERNALPROPAGATOR_H

#include <cstdint>
#include <string>
#include "Literal.h"
#include "Propagator.h"
#include "stl/Vector.h"

class Clause;
class Interpreter;
class Solver;

// A plug-in propagator whose propagation is a user script: the script names
// the literals to watch, is told when one of them becomes true, answers with
// literals to make true and explains them with a reason; it is told when
// watched or inferred literals become undefined again, and it may declare
// the program incoherent before the search starts.
class ExternalPropagator : public Propagator
{
public:
    ExternalPropagator(const std::string& scriptName, unsigned interpreterCode);
    ~ExternalPropagator() override;
    ExternalPropagator(const ExternalPropagator&) = delete;
    ExternalPropagator& operator=(const ExternalPropagator&) = delete;

    // After the completion of the program: attaches the watches.
    void endParsing(Solver& solver) { attachWatches(solver); }
    void attachWatches(Solver& solver);

    void addedVarName(Var var, const std::string& name);
    void onAtomElimination(Var var);
    void onLitAtLevelZero(Literal lit);

    bool onLiteralFalse(Solver& solver, Literal falseLiteral, int position) override;
    void reset(const Solver& solver) override;

    // True unless the script answers exactly 0.
    bool isProgramIncoherent();

    const Vector<Literal>& getTrail() const { return trail; }
    const std::string& getScriptName() const { return fn; }

private:
    // The reason of the last inference, asked to the script.  With
    // backtrack the engine goes back to the level where the reason became
    // complete.
    Clause* getReason(Solver& solver, bool backtrack);
    // The conflict of an inferred literal that is false below the current
    // level, restated from a reason literal of the current level.
    void explainConflictAtCurrentLevel(Solver& solver, const Clause& reason);
    // Without an engine every kept reason goes; with one, the reasons that
    // still explain an assigned literal stay.
    void clearClausesToDelete(const Solver* solver);
    // Takes the undone literals off the top of the trail and tells the script.
    void popUndefinedLiterals(const Solver& solver);
    // The variable of a script integer; 0 and unknown variables are fatal.
    Var checkedVariable(const Solver& solver, int64_t x) const;
    // The same for a variable that the script infers or gives as a reason:
    // an eliminated one is fatal too (the script did not freeze it).
    Var keptVariable(const Solver& solver, int64_t x) const;

    Vector<Literal> trail;
    Interpreter* interpreter;
    Vector<Clause*> clausesToDelete;
    std::string fn;
    bool check_addedVarName;
    bool check_onAtomElimination;
    bool check_onLitAtLevelZero;
};

#endif
