#ifndef DORV_DOMAIN_HEURISTICBINDING_H
#define DORV_DOMAIN_HEURISTICBINDING_H

#include "heuristic/HeuristicStrategy.h"
#include "Solver.h"
#include "heuristic/domain/Heuristic.h"
#include "heuristic/domain/HeuristicSelection.h"
#include "heuristic/domain/HeuristicUtil.h"

// Plugs a dorv-domain Heuristic into the engine: the engine's decision
// heuristic interface, passing on only the events a Heuristic has and
// dropping the others.  Owns the heuristic.
//
// The engine raises onFinishedParsing and onAnswerSet at the moments a
// Heuristic expects them (after the completion, after printing) when its
// late heuristic events are switched on, as dorv-domain does.
class HeuristicBinding : public HeuristicStrategy
{
public:
    // name: the display name of a problem heuristic used alone, which then
    // says when the input lacks its atoms; nullptr for any other.
    HeuristicBinding(Solver& s, Heuristic* h, const char* name = nullptr)
        : HeuristicStrategy(s), heuristic(h), aloneName(name) {}
    ~HeuristicBinding() override { delete heuristic; }
    HeuristicBinding(const HeuristicBinding&) = delete;
    HeuristicBinding& operator=(const HeuristicBinding&) = delete;

    Heuristic& getHeuristic() { return *heuristic; }

    void addedVarName(Var, const std::string&) override {}
    void onNewVariable(Var var) override { heuristic->onNewVariable(var); }
    void onNewVariableRuntime(Var var) override { heuristic->onNewVariableRuntime(var); }
    // Not an event of a Heuristic: the output form is known now.
    void onStartingParsing() override { domain::printSelectionMessages(solver); }
    void onFinishedParsing() override
    {
        heuristic->onFinishedParsing();
        if (aloneName != nullptr && !heuristic->isInputCorrect())
            StatisticsLine(solver) << aloneName << StatisticsLine::NOT_USED;
    }
    void onStartingSimplifications() override {}
    void onFinishedSimplifications() override { heuristic->simplifyVariablesAtLevelZero(); }
    void onVariableElimination(Var) override {}
    void onConflict() override { heuristic->conflictOccurred(); }
    void onLitInvolvedInConflict(Literal lit) override { heuristic->onLiteralInvolvedInConflict(lit); }
    void onLearningClause(unsigned, const Clause*) override {}
    void onLitAtLevelZero(Literal) override {}
    void onLitInImportantClause(Literal lit) override { heuristic->incrementHeuristicValues(lit.getVariable()); }
    void onNewClause(const Clause*) override {}
    void onNewBinaryClause(Literal, Literal) override {}
    void onStartingSolver(unsigned, unsigned) override {}
    void onDeletion() override {}
    // Restarts of the restart policy only.
    void onRestart() override { if(solver.isRestartOfSearch()) heuristic->conflictOccurred(); }
    void onAnswerSet() override { heuristic->onFinishedSolving(true); }
    void onLitTrue(Literal) override {}
    void onVarUndefined(Var var) override { heuristic->onUnrollingVariable(var); }
    void onUnfoundedSet(const Vector<Var>&) override {}
    void onLoopFormula(const Clause*) override {}

protected:
    Literal makeAChoiceProtected() override { return heuristic->makeAChoice(); }

private:
    Heuristic* heuristic;
    const char* aloneName;
};

#endif
