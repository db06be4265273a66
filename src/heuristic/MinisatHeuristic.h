/*
 * Ranks variables by a cached product, so that a heap comparison reads one table only. A literal
 * met in a conflict goes through bumpActivity(), which refreshes the product before it moves the
 * variable in the heap. The tables act, factors, keys and signs are indexed by variable and start
 * with an entry for variable 0.
 */
#ifndef DORV_MINISATHEURISTIC_H
#define DORV_MINISATHEURISTIC_H

#include <climits>
#include <cstdint>
#include "heuristic/HeuristicStrategy.h"
#include "stl/Heap.h"

// Orders variables by activity x factor (kept per variable), greatest first.
struct ActivityComparator
{
    // Keeps a reference, so the table must outlive the comparator and later changes to it are seen
    // at once.
    explicit ActivityComparator(const Vector<Activity>& k) : keys(k) {}
    bool operator()(Var x, Var y) const { return keys[x] > keys[y]; }
    const Vector<Activity>& keys;
};

// Activity-based decision heuristic: variables met in conflicts are bumped,
// the bump grows after every conflict, decisions follow the saved phase.
// The events of the search are final: the engine calls them directly.
class MinisatHeuristic : public HeuristicStrategy
{
public:
    explicit MinisatHeuristic(Solver& s);

    void addedVarName(Var, const std::string&) override {}
    void onNewVariable(Var var) override;
    void onNewVariableRuntime(Var var) override;
    void setVariableCapacity(unsigned count) override;
    void onStartingParsing() override {}
    void onFinishedParsing() override {}
    void onStartingSimplifications() override {}
    void onFinishedSimplifications() override;
    void onVariableElimination(Var) override {}
    // The decay is 1 / 0.95, above 1, so an increment of 1 becomes about 1.053 after one conflict
    // and later bumps weigh more.
    void onConflict() override { variableIncrement *= variableDecay; }
    void onLitInvolvedInConflict(Literal lit) final { bumpActivity(lit.getVariable()); }
    void onLearningClause(unsigned, const Clause*) override {}
    void onLitAtLevelZero(Literal) override {}
    void onLitInImportantClause(Literal lit) override
    {
        act[lit.getVariable()] += variableIncrement;
        updateKey(lit.getVariable());
    }
    void onNewClause(const Clause*) override {}
    void onNewBinaryClause(Literal, Literal) override {}
    void onStartingSolver(unsigned, unsigned) override {}
    void onDeletion() override {}
    void onRestart() override {}
    void onAnswerSet() override {}
    void onLitTrue(Literal) final {}
    // A variable assigned without being picked from the heap may still be in it; the test prevents
    // a second entry.
    void onVarUndefined(Var var) final { if(!heap.inHeap(var)) heap.pushNoCheck(var); }
    void onUnfoundedSet(const Vector<Var>&) override {}
    void onLoopFormula(const Clause*) override {}

    void init(Var v, Activity value);
    void setFactor(Var v, uint32_t value);
    void setSign(Var v, unsigned sign) { signs[v] = sign; }

    void bumpActivity(Var v)
    {
        // Rescaling at 1e100 keeps the sums far from the overflow of a double.
        if((act[v] += variableIncrement) > 1e100) rescaleActivities();
        updateKey(v);
        heap.decrease(v);
    }
    Activity getActivity(Var v) const { return act[v]; }

    Activity variableIncrement;
    double variableDecay;
    Vector<Activity> act;
    Vector<uint32_t> factors;
    // act[v] * factors[v], what the heap compares.
    Vector<Activity> keys;
    // UINT_MAX means no fixed sign, so the saved phase decides; otherwise an odd value gives the
    // negative literal.
    Vector<uint32_t> signs;
    Vector<Var> vars;
    Var chosenVariable;
    // Declared after keys, which its comparator refers to.
    Heap<ActivityComparator> heap;

protected:
    Literal makeAChoiceProtected() override;

private:
    void rescaleActivities();
    // Must follow each change of act or factors: activity 2 with factor 3 gives key 6.
    void updateKey(Var v) { keys[v] = act[v] * factors[v]; }
};

#endif
