#ifndef DORV_DOMAIN_HEURISTIC_H
#define DORV_DOMAIN_HEURISTIC_H

#include <vector>
#include "Literal.h"
#include "stl/Vector.h"

class Solver;

// The decision heuristic of dorv-domain.  It takes every decision of the
// engine and receives a small set of events; it is told nothing when a
// literal is assigned and reads truth values from the solver when it decides.
//
// Every concrete heuristic defines all the operations below (most of them as
// empty bodies).  The engine reaches an installed heuristic through
// DomainHeuristicBinding, which turns the engine's events into these.
class Heuristic
{
public:
    explicit Heuristic(Solver& s) : solver(s) {}
    virtual ~Heuristic() {}

    // Every variable created by the readers, the completion and the
    // algorithms (the dummy variable 0 excepted).
    virtual void onNewVariable(Var v) = 0;
    // Right after onNewVariable, for auxiliary variables created while solving.
    virtual void onNewVariableRuntime(Var v) = 0;
    // Once, when a ground program has been read and completed (never for
    // DIMACS input, nor when reading found the program incoherent).  Atom
    // names are complete at this point.
    virtual void onFinishedParsing() = 0;
    // Every literal conflict analysis navigates, repeats included.
    virtual void onLiteralInvolvedInConflict(Literal l) = 0;
    // Every variable taken off the trail, newest first, after its value was cleared.
    virtual void onUnrollingVariable(Var v) = 0;
    // Variables of clauses that took part in an important conflict.
    virtual void incrementHeuristicValues(Var v) = 0;
    // Once, right after preprocessing.
    virtual void simplifyVariablesAtLevelZero() = 0;
    // After every resolved conflict and at every restart of the restart policy.
    virtual void conflictOccurred() = 0;
    // The heuristic's own progress counter (read by the combined heuristic).
    virtual unsigned getTreshold() = 0;
    // true: after an answer set was printed; false: the heuristic is left by
    // the combined heuristic (or one of its own phases ends).
    virtual void onFinishedSolving(bool fromSolver) = 0;
    // Whether the atoms the heuristic needs were found.
    virtual bool isInputCorrect() = 0;
    // Whether the heuristic still believes a solution exists.
    virtual bool isCoherent() = 0;
    // Starts the heuristic's own search state again.
    virtual void reset() = 0;

    // The engine's entry for a decision: the first preferred choice whose
    // variable is unassigned, otherwise makeAChoiceProtected().
    // Literal::null means no decision.
    Literal makeAChoice();

    // Backtracks to the last assumption level, keeping the assumptions.
    void unrollHeuristic();
    // Adds a clause during search, after going back to level 0.  An empty
    // vector only brings the solver back to level 0.
    void addClause(const std::vector<Literal>& clause);

    void addPreferredChoice(Literal lit) { preferredChoices.push_back(lit); }
    void removePrefChoices() { preferredChoices.clear(); }

    Solver& solver;
    Vector<Literal> preferredChoices;

protected:
    // The heuristic's own decision: an unassigned literal or Literal::null.
    virtual Literal makeAChoiceProtected() = 0;
};

#endif
