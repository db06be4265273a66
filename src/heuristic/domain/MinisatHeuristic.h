#ifndef DORV_DOMAIN_MINISATHEURISTIC_H
#define DORV_DOMAIN_MINISATHEURISTIC_H

#include "heuristic/domain/Heuristic.h"
#include "stl/Heap.h"

namespace domain {

// Greatest activity first.
struct ActivityOrder
{
    explicit ActivityOrder(const Vector<Activity>& a) : act(a) {}
    bool operator()(Var x, Var y) const { return act[x] > act[y]; }
    const Vector<Activity>& act;
};

// The activity heuristic of dorv-domain: the engine's default, the fallback of
// every combined heuristic.  Variables met in conflicts are bumped, the bump
// grows after every conflict and restart, decisions follow the saved phase.
// (Named like the heuristic of dorv-script, hence its own namespace.)
class MinisatHeuristic : public Heuristic
{
public:
    explicit MinisatHeuristic(Solver& s);

    void onNewVariable(Var v) override;
    void onNewVariableRuntime(Var v) override { heap.pushNoCheck(v); }
    void onFinishedParsing() override {}
    void onLiteralInvolvedInConflict(Literal l) override { bumpActivity(l.getVariable()); }
    void onUnrollingVariable(Var v) override { if(!heap.inHeap(v)) heap.pushNoCheck(v); }
    void incrementHeuristicValues(Var v) override { bumpActivity(v); }
    void simplifyVariablesAtLevelZero() override;
    void conflictOccurred() override;
    unsigned getTreshold() override { return 0; }
    void onFinishedSolving(bool fromSolver) override;
    bool isInputCorrect() override { return true; }
    bool isCoherent() override { return true; }
    void reset() override {}

    void bumpActivity(Var v);
    Activity getActivity(Var v) const { return act[v]; }

    unsigned conflicts;
    Activity variableIncrement;
    double variableDecay;
    Vector<Activity> act;
    Vector<Var> vars;
    Var chosenVariable;
    Heap<ActivityOrder> heap;

protected:
    Literal makeAChoiceProtected() override;
};

}

#endif
