#ifndef DORV_EXTERNALHEURISTIC_H
#define DORV_EXTERNALHEURISTIC_H

#include <cstdint>
#include "heuristic/HeuristicStrategy.h"
#include "stl/Vector.h"

class Interpreter;
class MinisatHeuristic;

// A decision heuristic written as a user script.  The script chooses the
// literals to decide (choiceVars), or commands a restart, a backtrack, the
// end of the search, or a number of decisions by a built-in activity
// heuristic (the fallback, present when the script defines "fallback").
// Every engine event goes to the script function of the same role when the
// script defines it.
class ExternalHeuristic : public HeuristicStrategy
{
public:
    static constexpr unsigned CHOICE = 0;
    static constexpr unsigned DO_RESTART = 1;
    static constexpr unsigned FALLBACK_HEURISTIC = 2;
    static constexpr unsigned UNROLL = 3;
    static constexpr unsigned TRIGGER_INCOHERENCE = 4;

    ExternalHeuristic(Solver& s, const char* scriptName, unsigned interpreterCode);
    ~ExternalHeuristic() override;
    ExternalHeuristic(const ExternalHeuristic&) = delete;
    ExternalHeuristic& operator=(const ExternalHeuristic&) = delete;

    void addedVarName(Var var, const std::string& name) override;
    void onNewVariable(Var var) override;
    void onNewVariableRuntime(Var var) override;
    void onStartingParsing() override;
    void onFinishedParsing() override;
    void onStartingSimplifications() override;
    void onFinishedSimplifications() override;
    void onVariableElimination(Var var) override;
    void onConflict() override;
    void onLitInvolvedInConflict(Literal lit) override;
    void onLearningClause(unsigned lbd, const Clause* clause) override;
    void onLitAtLevelZero(Literal lit) override;
    void onLitInImportantClause(Literal lit) override;
    void onNewClause(const Clause* clause) override;
    void onNewBinaryClause(Literal first, Literal second) override;
    void onStartingSolver(unsigned nVars, unsigned nClauses) override;
    void onDeletion() override;
    void onRestart() override;
    void onAnswerSet() override;
    void onLitTrue(Literal lit) override
    {
        if(check_onLitsTrue) interpretationToSend.push_back(lit.getId());
    }
    void onVarUndefined(Var var) override;
    void onUnfoundedSet(const Vector<Var>& unfoundedSet) override;
    void onLoopFormula(const Clause* clause) override;

    MinisatHeuristic* getFallback() const { return minisatHeuristic; }
    unsigned getStatus() const { return status; }
    const Vector<Literal>& getPreviousChoices() const { return previousChoices; }

protected:
    Literal makeAChoiceProtected() override;

private:
    // Asks "choiceVars" for choices or a command.
    void choiceVars();
    void initFallback();
    // The pairs (variable, value) of an "initFallback" or "factorFallback" answer.
    void readFallbackPairs(const char* method, bool factors);
    void signFallback();
    void emptyLists();
    // Literal choice taken from the script's list, or null when the list
    // ran out or a contradictory choice emptied it.
    Literal takeChoice();
    Literal unroll();
    // The variable of a script integer; 0 and unknown variables are fatal.
    Var checkedVariable(int64_t x) const;
    void clauseParameters(unsigned lbd, const Clause* clause, Vector<int>& parameters) const;
    [[noreturn]] void malformed(const char* method) const;

    Interpreter* interpreter;
    MinisatHeuristic* minisatHeuristic;
    bool check_addedVarName;
    bool check_onConflict;
    bool check_onDeletion;
    bool check_onFinishedParsing;
    bool check_onStartingSimplifications;
    bool check_onFinishedSimplifications;
    bool check_onLearningClause;
    bool check_onLitAtLevelZero;
    bool check_onLitInvolvedInConflict;
    bool check_onRestart;
    bool check_onAnswerSet;
    bool check_onStartingSolver;
    bool check_onLitInImportantClause;
    bool check_onVariableElimination;
    bool check_onStartingParsing;
    bool check_onUnfoundedSet;
    bool check_onLoopFormula;
    bool check_initFallback;
    bool check_factorFallback;
    bool check_signFallback;
    bool check_onNewClause;
    bool check_onLitsTrue;
    bool check_onVarUndefined;
    Vector<int64_t> choices;
    Vector<int> interpretationToSend;
    unsigned status;
    unsigned numberOfFallbackSteps;
    int64_t unrollVariable;
    Vector<Literal> previousChoices;
    bool ignorePolarity;
    bool check_partialInterpretation;
};

#endif
