#ifndef DORV_HEURISTICSTRATEGY_H
#define DORV_HEURISTICSTRATEGY_H

#include <string>
#include "Literal.h"
#include "stl/Vector.h"

class Solver;
class Clause;

// The decision heuristic of dorv-script: it takes every decision and
// receives every event of the run.
class HeuristicStrategy
{
public:
    explicit HeuristicStrategy(Solver& s) : solver(s) {}
    virtual ~HeuristicStrategy() {}

    virtual void addedVarName(Var var, const std::string& name) = 0;
    virtual void onNewVariable(Var var) = 0;
    virtual void onNewVariableRuntime(Var var) = 0;
    // count variables (variable 0 included) are about to exist: room for
    // them in the per-variable tables.
    virtual void setVariableCapacity(unsigned count) { (void)count; }
    virtual void onStartingParsing() = 0;
    virtual void onFinishedParsing() = 0;
    virtual void onStartingSimplifications() = 0;
    virtual void onFinishedSimplifications() = 0;
    virtual void onVariableElimination(Var var) = 0;
    virtual void onConflict() = 0;
    virtual void onLitInvolvedInConflict(Literal lit) = 0;
    virtual void onLearningClause(unsigned lbd, const Clause* clause) = 0;
    virtual void onLitAtLevelZero(Literal lit) = 0;
    virtual void onLitInImportantClause(Literal lit) = 0;
    virtual void onNewClause(const Clause* clause) = 0;
    virtual void onNewBinaryClause(Literal first, Literal second) = 0;
    virtual void onStartingSolver(unsigned nVars, unsigned nClauses) = 0;
    virtual void onDeletion() = 0;
    virtual void onRestart() = 0;
    virtual void onAnswerSet() = 0;
    virtual void onLitTrue(Literal lit) = 0;
    virtual void onVarUndefined(Var var) = 0;
    virtual void onUnfoundedSet(const Vector<Var>& unfoundedSet) = 0;
    virtual void onLoopFormula(const Clause* clause) = 0;

    // The first preferred choice whose variable is unassigned, otherwise the
    // heuristic's own decision.  Literal::null means no decision.
    Literal makeAChoice();

    void addPreferredChoice(Literal lit) { preferredChoices.push_back(lit); }
    void removePrefChoices() { preferredChoices.clear(); }

    Solver& solver;
    Vector<Literal> preferredChoices;

protected:
    virtual Literal makeAChoiceProtected() = 0;
};

#endif
