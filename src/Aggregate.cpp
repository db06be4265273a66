/*
 * Enforces a weighted bound by charging assignments to a slack and forcing literals whose weight
 * no longer fits. Literals are added first, updateBound then fixes the slacks, and attachAggregate
 * registers the signed positions that come back through onLiteralFalse. That method logs what it
 * counts and infers in the trail; reset pops undone entries, and the learning methods read the
 * same trail to explain an inference or conflict.
 */
#include "Aggregate.h"
#include <cstdlib>
#include "Learning.h"
#include "Solver.h"

namespace
{
// Variables assigned but not yet propagated: the engine will still tell the
// aggregate about them, so replaying them now would count them twice.
std::vector<bool> pendingVariables(const Solver& solver)
{
    std::vector<bool> pending;
    const Variables& vars = solver.variables;
    // An empty vector means that nothing is pending; isPending relies on this.
    if(vars.nextVariableToPropagate >= vars.assignedVariablesSize) return pending;
    pending.assign(solver.numberOfVariables(), false);
    for(unsigned i = vars.nextVariableToPropagate; i < vars.assignedVariablesSize; ++i) pending[vars.assignedVariables[i]] = true;
    return pending;
}

bool isPending(const std::vector<bool>& pending, Var v) { return !pending.empty() && pending[v]; }
}

Aggregate::Aggregate() : active(0), counterW1(0), counterW2(0), umax(1), literalOfUnroll(Literal::null)
{
}

void Aggregate::addLiteral(Literal lit, uint64_t weight)
{
    // The size is read before the push, so only index 0, a filler because position 0 has no sign,
    // starts unwatched. The aggregate literal must come next, then the body by non-increasing
    // weight: the scan in onLiteralFalse stops at the first weight that fits.
    watched.push_back(literals.size() != 0);
    literals.push_back(lit);
    weights.push_back(weight);
}

bool Aggregate::updateBound(Solver& solver, uint64_t bound)
{
    uint64_t sum = 0;
    for(unsigned i = 2; i < weights.size(); ++i) {
        // The cap also keeps weights[1] at least as large as each body weight, as the descending
        // scan needs.
        if(weights[i] > bound) weights[i] = bound;
        sum += weights[i];
    }

    // w1 = max(bound, sum - bound + 1), with sum - bound + 1 taken as negative
    // when sum < bound.
    uint64_t w1 = bound;
    if(sum >= bound && sum - bound + 1 > w1) w1 = sum - bound + 1;
    weights[1] = w1;
    // Weights 4, 3, 2 with bound 5 give sum 9, w1 5 and both slacks 9; charging w1 leaves 4 on
    // either side, the most that may still become true or false. With sum 3 and bound 5 the
    // subtraction wraps, but adding w1 = 5 brings it back to 3.
    counterW2 = sum - bound + w1;
    counterW1 = bound + w1 - 1;

    std::vector<bool> pending = pendingVariables(solver);
    for(unsigned i = 2; i < literals.size(); ++i) {
        Literal lit = literals[i];
        if(solver.isUndefined(lit) || solver.getDecisionLevel(lit) != 0 || isPending(pending, lit.getVariable())) continue;
        if(solver.isTrue(lit))
            onLiteralFalse(solver, lit.getOppositeLiteral(), -(int)i);
        else
            onLiteralFalse(solver, lit, (int)i);
    }
    return sum >= bound;
}

void Aggregate::replayAggregateLiteral(Solver& solver)
{
    Literal aggregateLiteral = literals[1];
    // Needs the weight and slacks set by updateBound; unlike the body replay there, it accepts a
    // value from any decision level.
    if(solver.isUndefined(aggregateLiteral) || isPending(pendingVariables(solver), aggregateLiteral.getVariable())) return;
    if(solver.isTrue(aggregateLiteral))
        onLiteralFalse(solver, aggregateLiteral.getOppositeLiteral(), -1);
    else
        onLiteralFalse(solver, aggregateLiteral, 1);
}

bool Aggregate::onLiteralFalse(Solver& solver, Literal falseLiteral, int position)
{
    int side = position < 0 ? 1 : -1;
    Literal aggregateLiteral = literals[1];
    // True literals matter only while the aggregate literal is not false, false ones only while it
    // is not true. Once one side has inferred, the other is ignored until reset clears active, so
    // an explanation draws on a single side.
    if(side == 1 ? solver.isFalse(aggregateLiteral) : solver.isTrue(aggregateLiteral)) return false;
    if(active == -side) return false;

    unsigned index = std::abs(position);
    uint64_t& counter = position < 0 ? counterW1 : counterW2;
    // The literal is already false, so assigning it reports a conflict with this aggregate as
    // reason. Nothing is charged, which keeps the unsigned slack from wrapping.
    if(counter < weights[index]) {
        solver.assignLiteral(falseLiteral, this);
        return false;
    }

    counter -= weights[index];
    watched[index] = false;
    // Level 0 charges are permanent, so reset needs no entry for them.
    if(solver.getDecisionLevel(falseLiteral) > 0) trail.push_back(position);

    // With weights 4, 3, 2, bound 5 and the aggregate literal true, the slack falls from 4 to 1
    // when the literal of weight 3 becomes true: those of weight 4 and 2 are inferred false, and
    // the counted one is skipped.
    for(unsigned i = umax; i < literals.size() && counter < weights[i]; ++i) {
        if(watched[i]) {
            if(literalOfUnroll == Literal::null) literalOfUnroll = falseLiteral;
            active = side;
            Literal inferred = side == 1 ? literals[i].getOppositeLiteral() : literals[i];
            if(!solver.isTrue(inferred)) {
                // Pushed after its antecedents and before the assignment, so that explanationEnd
                // can cut the trail here.
                trail.push_back(side == 1 ? -(int)i : (int)i);
                solver.assignLiteral(inferred, this);
                if(solver.conflictDetected()) return true;
            }
        }
        umax = i + 1;
    }
    return true;
}

void Aggregate::reset(const Solver& solver)
{
    if(trail.empty()) return;
    Var newest = literals[std::abs(trail.back())].getVariable();
    // Counted entries were above level 0 when pushed, so one now at level 0 was undone and
    // assigned anew; its old charge must be returned.
    if(!solver.isUndefined(newest) && solver.getDecisionLevel(newest) > 0) return;

    umax = 1;
    if(literalOfUnroll != Literal::null && solver.isUndefined(literalOfUnroll)) {
        active = 0;
        literalOfUnroll = Literal::null;
    }

    do {
        int entry = trail.back();
        trail.pop_back();
        unsigned index = std::abs(entry);
        // Inferred entries are still watched and were never charged, so they give no weight back.
        if(!watched[index]) {
            if(entry <= 0)
                counterW1 += weights[index];
            else
                counterW2 += weights[index];
            watched[index] = true;
        }
        if(trail.empty()) break;
        newest = literals[std::abs(trail.back())].getVariable();
    } while(solver.isUndefined(newest) || solver.getDecisionLevel(newest) == 0);
}

bool Aggregate::isCountedOnActiveSide(int entry) const
{
    int side = entry < 0 ? 1 : -1;
    return side == active && !watched[std::abs(entry)];
}

// A literal the aggregate inferred is explained by the entries counted before
// its own (inferred, hence still watched) entry.  A conflict the aggregate
// reported is explained by every counted entry.  Only inferred entries end
// the walk: when one variable occurs twice in the aggregate, an entry counted
// for its other occurrence must not cut the explanation short.
unsigned Aggregate::explanationEnd(const Solver& solver, Literal lit) const
{
    if(solver.getConflictClause() == static_cast<const Reason*>(this) && solver.getConflictLiteral() == lit && solver.isFalse(lit))
        return trail.size();
    Var var = lit.getVariable();
    for(unsigned k = 0; k < trail.size(); ++k) {
        unsigned index = std::abs(trail[k]);
        if(watched[index] && literals[index].getVariable() == var) return k + 1;
    }
    return trail.size();
}

void Aggregate::onLearning(const Solver& solver, Learning* learning, Literal lit)
{
    unsigned end = explanationEnd(solver, lit);
    for(unsigned k = 0; k < end; ++k)
        if(isCountedOnActiveSide(trail[k])) learning->onNavigatingLiteral(falseForm(trail[k]));
}

bool Aggregate::onNavigatingLiteralForAllMarked(const Solver& solver, Learning* learning, Literal lit)
{
    unsigned end = explanationEnd(solver, lit);
    for(unsigned k = 0; k < end; ++k)
        if(isCountedOnActiveSide(trail[k]) && !learning->onNavigatingLiteralForAllMarked(falseForm(trail[k]))) return false;
    return true;
}

void Aggregate::onNavigatingForUnsatCore(const Solver& solver, std::vector<unsigned>& visited, unsigned numberOfCalls, Literal lit)
{
    unsigned end = explanationEnd(solver, lit);
    for(unsigned k = 0; k < end; ++k) {
        if(!isCountedOnActiveSide(trail[k])) continue;
        Var var = literals[std::abs(trail[k])].getVariable();
        if(solver.getDecisionLevel(var) > 0) visited[var] = numberOfCalls;
    }
}

std::ostream& Aggregate::print(std::ostream& out) const
{
    if(literals.size() < 2) return out << "[]";
    out << "[";
    for(unsigned i = 1; i < literals.size(); ++i) {
        if(i > 1) out << ",";
        out << literals[i] << "=" << weights[i];
    }
    return out << "]";
}

void Solver::attachAggregate(Aggregate& aggregate)
{
    Literal aggregateLiteral = aggregate.literals[1];
    addPropagator(aggregateLiteral.getOppositeLiteral(), &aggregate, -1);
    addPropagator(aggregateLiteral, &aggregate, 1);
    for(unsigned j = 2; j < aggregate.literals.size(); ++j) {
        TruthValue value = isTrue(aggregateLiteral) ? TRUE : isFalse(aggregateLiteral) ? FALSE : UNDEFINED;
        Literal lit = aggregate.literals[j];
        // Leaves out registrations that onLiteralFalse would turn away under the aggregate
        // literal's current value. They are not added later here, so that value must be permanent.
        if(value != FALSE) addPropagator(lit.getOppositeLiteral(), &aggregate, -(int)j);
        if(value != TRUE) addPropagator(lit, &aggregate, (int)j);
    }
}
