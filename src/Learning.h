#ifndef DORV_LEARNING_H
#define DORV_LEARNING_H

#include <vector>
#include "Literal.h"
#include "stl/Vector.h"

class Solver;
class Clause;
class Reason;

// Conflict analysis of one engine: first-UIP clauses with minimisation, the
// unsat core of a failed assumption and the loop formulas of unfounded sets.
class Learning
{
public:
    explicit Learning(Solver& s);

    // The learned clause of the pending conflict (one literal for a unit).
    Clause* onConflict(Literal conflictLiteral, Reason* conflictClause);
    // The core of the failed assumption lit: the complement of lit, then the
    // negations of the assumptions that force lit to be false.
    Clause* analyzeFinal(Literal lit);
    Clause* learnClausesFromUnfoundedSet(Vector<Var>& unfoundedSet);
    Clause* learnClausesFromDisjunctiveUnfoundedSet(Vector<Var>& unfoundedSet);

    // Called back by reasons.
    void onNavigatingLiteral(Literal lit);
    bool onNavigatingLiteralForAllMarked(Literal lit);
    void onNavigatingLiteralForUnfoundedSetLearning(Literal lit);

    // A learning stamp for a new variable.
    void onNewVariable() { visited.push_back(0); failed.push_back(0); }
    void setVariableCapacity(unsigned count) { reserveExactly(visited, count); reserveExactly(failed, count); }

    bool isVisited(Var v) const { return visited[v] == numberOfCalls; }
    void setVisited(Var v) { visited[v] = numberOfCalls; }

    void sortClause(Clause* clause) const;
    unsigned computeLBD(const Clause& clause);

    Solver& solver;
    unsigned decisionLevel;
    Clause* learnedClause;
    unsigned pendingVisitedVariables;
    unsigned numberOfCalls;
    unsigned maxDecisionLevel;
    unsigned maxPosition;
    std::vector<unsigned> visited;
    // Stamp per variable: the redundancy test of minimisation found that
    // the variable does not follow from marked literals.  That cannot change
    // during one analysis (marks are only added for literals that do
    // follow), so the test is not repeated.
    std::vector<unsigned> failed;
    Vector<Var> lastDecisionLevel;

private:
    void clearDataStructures();
    Clause* compact(Clause* c);
    Clause* newLearnedClause();
    Literal getNextLiteralToNavigate();
    void simplifyLearnedClause(Clause* lc);
    bool canBeExplained(Reason* reason, Literal lit) const;
    bool allMarked(Reason* reason, Literal lit);
    void updateReasonActivityAndLbd(Reason* reason);
    // True when some literal was resolved away.
    bool minimizeByBinaryResolution(Clause* clause);
    unsigned nextLbdStamp();

    // Work stack of the redundancy test of minimisation: one frame per
    // reason under examination, its antecedents in children[begin, end).
    struct Frame { Literal lit; unsigned begin; unsigned end; unsigned next; };
    Vector<Frame> frames;
    Vector<Literal> children;
    bool collecting;
};

#endif
