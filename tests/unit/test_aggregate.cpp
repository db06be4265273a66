// The weight-constraint propagator: counters, inference, reasons and reset,
// checked against brute force over small aggregates.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "Aggregate.h"
#include "Solver.h"

namespace
{

typedef std::vector<std::pair<Literal, uint64_t> > Body;

Literal pos(Var v) { return Literal(v, POSITIVE); }
Literal neg(Var v) { return Literal(v, NEGATIVE); }

// An engine with variables 1..n and aggregates built the way the readers
// build them.
struct Engine
{
    explicit Engine(unsigned n)
    {
        for(unsigned i = 0; i < n; ++i) solver.addVariable();
        for(Var v = 1; v <= n; ++v) solver.setFrozen(v);
    }

    // L stands for "sum < bound"; body literals largest weight first.
    Aggregate* aggregate(Literal L, const Body& body, uint64_t bound, bool* reachable = nullptr)
    {
        // Fixed layout: the null literal at index 0, L at index 1, the body from index 2 on. L's
        // zero weight is a placeholder that updateBound replaces.
        Aggregate* a = new Aggregate();
        a->addLiteral(Literal::null, 0);
        a->addLiteral(L, 0);
        for(const auto& lw : body) a->addLiteral(lw.first, lw.second);
        solver.attachAggregate(*a);
        // False means that the body cannot reach the bound, so "sum < bound" holds in any case;
        // the random tests then add L as a clause.
        bool r = a->updateBound(solver, bound);
        if(reachable) *reachable = r;
        a->replayAggregateLiteral(solver);
        solver.addAggregate(a);
        return a;
    }

    // Leaves propagation to the caller. The number of assigned literals is noted before the
    // assignment, so unrolling this level also takes back the decision.
    void decide(Literal lit)
    {
        ++solver.currentDecisionLevel;
        solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
        solver.assignLiteral(lit);
    }

    Solver solver;
};

// The constraint an aggregate stands for, evaluated on a total assignment
// given as a bit per variable.
struct Constraint
{
    Literal L;
    Body body;
    uint64_t bound;

    // A set bit means true, and the sign flips it. With bits = 4, pos(2) gives 1 != 0, true, and
    // neg(2) gives 1 != 1, false.
    static bool value(Literal lit, unsigned bits) { return ((bits >> lit.getVariable()) & 1) != lit.getSign(); }
    bool holds(unsigned bits) const
    {
        uint64_t sum = 0;
        for(const auto& lw : body)
            if(value(lw.first, bits)) sum += lw.second;
        return value(L, bits) == (sum < bound);
    }
};

// Every total assignment over variables 1..n that agrees with the fixed
// literals and satisfies every constraint.
std::vector<unsigned> models(unsigned n, const std::vector<Constraint>& cs, const std::vector<Literal>& fixed)
{
    std::vector<unsigned> result;
    // Variables start at 1, so bit 0 stays clear: n = 3 visits 0, 2, ... 14, the 8 assignments.
    // The result is ascending, which the enumeration test relies on for its comparison and binary
    // searches.
    for(unsigned bits = 0; bits < (1u << (n + 1)); bits += 2) {
        bool ok = true;
        for(Literal l : fixed) ok = ok && Constraint::value(l, bits);
        for(const Constraint& c : cs) ok = ok && c.holds(bits);
        if(ok) result.push_back(bits);
    }
    return result;
}

// The literals of the variables a reason walk stamps.
std::vector<Literal> explanation(Solver& solver, Aggregate& a, Literal lit)
{
    // Stamps start at 0, so a 7 comes from this walk. The literals are returned in variable order,
    // each with the sign that is true now.
    std::vector<unsigned> visited(solver.numberOfVariables(), 0);
    a.onNavigatingForUnsatCore(solver, visited, 7, lit);
    std::vector<Literal> result;
    for(Var v = 1; v < solver.numberOfVariables(); ++v)
        if(visited[v] == 7) result.push_back(Literal(v, solver.isTrue(v) ? POSITIVE : NEGATIVE));
    return result;
}

std::vector<Literal> levelZeroLiterals(const Solver& solver)
{
    std::vector<Literal> result;
    for(unsigned i = 0; i < solver.numberOfAssignedLiterals(); ++i) {
        Var v = solver.getAssignedVariable(i);
        if(solver.getDecisionLevel(v) == 0) result.push_back(Literal(v, solver.isTrue(v) ? POSITIVE : NEGATIVE));
    }
    return result;
}

// The propagator's visible state, to compare before and after backtracking.
struct Snapshot
{
    // Inferred entries of level 0 explain nothing and may be dropped by any
    // reset: they are left out.
    Snapshot(const Solver& solver, const Aggregate& a)
        : counterW1(a.counterW1), counterW2(a.counterW2), active(a.active), literalOfUnroll(a.literalOfUnroll),
          watched(a.watched)
    {
        // Entries are signed positions, so abs gives the index. One whose position is not watched
        // is kept at any level, a watched one above level 0 only.
        for(int e : a.trail) {
            unsigned index = std::abs(e);
            if(!a.watched[index] || solver.getDecisionLevel(a.literals[index]) > 0) trail.push_back(e);
        }
    }
    bool operator==(const Snapshot& o) const
    {
        return counterW1 == o.counterW1 && counterW2 == o.counterW2 && active == o.active &&
               literalOfUnroll == o.literalOfUnroll && trail == o.trail && watched == o.watched;
    }
    uint64_t counterW1, counterW2;
    int active;
    Literal literalOfUnroll;
    std::vector<int> trail;
    std::vector<bool> watched;
};

// gtest prints failed comparisons through this. literalOfUnroll and watched are compared but not
// printed, so unequal snapshots can look alike.
std::ostream& operator<<(std::ostream& out, const Snapshot& s)
{
    out << "w1=" << s.counterW1 << " w2=" << s.counterW2 << " active=" << s.active << " trail=";
    for(int e : s.trail) out << e << " ";
    return out;
}

// A random aggregate over variables 1..n: L and up to five body literals,
// possibly repeating a variable when `repeats` is set.
Constraint randomConstraint(std::mt19937& rng, unsigned n, bool repeats, std::vector<Var>& used)
{
    std::vector<Var> vars;
    for(Var v = 1; v <= n; ++v) vars.push_back(v);
    std::shuffle(vars.begin(), vars.end(), rng);
    unsigned size = 1 + rng() % std::min(5u, n - 1);
    Constraint c;
    c.L = Literal(vars[0], rng() % 2);
    std::vector<uint64_t> ws;
    for(unsigned i = 0; i < size; ++i) ws.push_back(1 + rng() % 4);
    std::sort(ws.rbegin(), ws.rend());
    for(unsigned i = 0; i < size; ++i) {
        // From the second literal on, about one in three reuses a body variable if repeats are
        // allowed. The sign is drawn anew, so p can occur twice or beside ~p. L's variable,
        // vars[0], is not picked.
        Var v = repeats && i > 0 && rng() % 3 == 0 ? c.body[rng() % i].first.getVariable() : vars[1 + i];
        c.body.push_back(std::make_pair(Literal(v, rng() % 2), ws[i]));
    }
    uint64_t sum = 0;
    for(auto& lw : c.body) sum += lw.second;
    // Ranges from 1 to sum + 1. The top value is out of the body's reach and makes L true in every
    // model.
    c.bound = 1 + rng() % (sum + 1);
    // All n variables in shuffled order, not just those in the body; L's comes first.
    used = vars;
    return c;
}

} // namespace

TEST(Aggregate, UpdateBoundCapsWeightsAndSetsCounters)
{
    Engine e(4);
    // The weight 5 is cut to the bound 3, which that literal reaches alone, so S = 3 + 2 + 1 = 6
    // below. L's weight turns the counters into slacks: 6 - 4 = 2 is the most the body may sum to
    // while L is true, 7 - 4 = 3 the most weight that may be false while L is false.
    Aggregate* a = e.aggregate(neg(1), {{pos(2), 5}, {pos(3), 2}, {pos(4), 1}}, 3);
    EXPECT_EQ(a->getWeight(2), 3u);
    EXPECT_EQ(a->getWeight(3), 2u);
    EXPECT_EQ(a->getWeight(4), 1u);
    EXPECT_EQ(a->getWeight(1), 4u);   // max(3, 6 - 3 + 1)
    EXPECT_EQ(a->counterW1, 6u);      // B + w1 - 1
    EXPECT_EQ(a->counterW2, 7u);      // S - B + w1
    EXPECT_FALSE(a->isWatched(0));
    for(unsigned i = 1; i < a->size(); ++i) EXPECT_TRUE(a->isWatched(i));

    bool reachable = true;
    Engine f(3);
    Aggregate* b = f.aggregate(neg(1), {{pos(2), 2}, {pos(3), 1}}, 4, &reachable);
    EXPECT_FALSE(reachable);
    EXPECT_EQ(b->getWeight(1), 4u);   // the bound when the body cannot reach it
    EXPECT_EQ(b->counterW2, 3u);
}

TEST(Aggregate, AttachRegistersTheSidesThatCanFire)
{
    // Position i is listed under the literal itself and -i under its complement. With L true,
    // inferences come from body literals turning true, with L false from those turning false; so
    // once L is fixed, one of the two entries of each body literal is absent, while L keeps both
    // of its own.
    for(int value = 0; value < 3; ++value) {
        Engine e(3);
        if(value == 1) e.solver.addClause(neg(1));
        if(value == 2) e.solver.addClause(pos(1));
        Aggregate* a = e.aggregate(neg(1), {{pos(2), 1}, {neg(3), 1}}, 1);
        auto positions = [&](Literal lit) {
            std::vector<int> ps;
            const auto& list = e.solver.getPropagators(lit);
            for(unsigned i = 0; i < list.size(); ++i)
                if(list[i].first == a) ps.push_back(list[i].second);
            return ps;
        };
        // L = ~1 is true when value == 1.
        bool Ltrue = value == 1, Lfalse = value == 2;
        EXPECT_EQ(positions(pos(1)), std::vector<int>{-1});
        EXPECT_EQ(positions(neg(1)), std::vector<int>{1});
        EXPECT_EQ(positions(neg(2)), Lfalse ? std::vector<int>{} : std::vector<int>{-2});
        EXPECT_EQ(positions(pos(2)), Ltrue ? std::vector<int>{} : std::vector<int>{2});
        EXPECT_EQ(positions(pos(3)), Lfalse ? std::vector<int>{} : std::vector<int>{-3});
        EXPECT_EQ(positions(neg(3)), Ltrue ? std::vector<int>{} : std::vector<int>{3});
    }
}

TEST(Aggregate, PrintForms)
{
    VariableNames::Table saved = VariableNames::table;
    Engine e(3);
    VariableNames::clear();
    VariableNames::setName(3, "");
    VariableNames::setName(1, "a");
    VariableNames::setName(2, "b");
    Aggregate* a = e.aggregate(neg(1), {{pos(2), 2}, {neg(3), 1}}, 2);
    std::ostringstream out;
    out << *a;
    EXPECT_EQ(out.str(), "[~a=2,b=2,~3=1]");

    Aggregate empty;
    std::ostringstream o2;
    o2 << empty;
    EXPECT_EQ(o2.str(), "[]");
    empty.addLiteral(Literal::null, 0);
    empty.addLiteral(pos(2), 0);
    empty.weights[1] = 5;
    std::ostringstream o3;
    o3 << empty;
    EXPECT_EQ(o3.str(), "[b=5]");
    VariableNames::table = saved;
}

TEST(Aggregate, LevelZeroCountsAreNeverGivenBack)
{
    Engine e(4);
    e.solver.addClause(pos(2));
    // S = 4 and B = 3 give L the weight 3 and a counter of 5, from which the true literal 2 takes
    // 2. This holds for good, so it has no trail entry and unrolling returns to 3, not 5.
    Aggregate* a = e.aggregate(neg(1), {{pos(2), 2}, {pos(3), 1}, {pos(4), 1}}, 3);
    EXPECT_EQ(a->counterW1, 3u + 3u - 1u - 2u);
    EXPECT_TRUE(a->trail.empty());
    // The sum becomes 2 + 1 = 3 and the slack 2, less than L's weight 3, so L must be false.
    e.decide(pos(3));
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    EXPECT_TRUE(e.solver.isTrue(pos(1)));   // sum reached: L (~1) false
    e.solver.unroll(0);
    EXPECT_TRUE(a->trail.empty());
    EXPECT_EQ(a->counterW1, 3u);
    EXPECT_EQ(a->getActive(), 0);
}

TEST(Aggregate, OppositeSideIsIgnoredWhileInferring)
{
    Engine e(4);
    Aggregate* a = e.aggregate(neg(1), {{pos(2), 1}, {pos(3), 1}, {pos(4), 1}}, 2);
    e.decide(neg(1));                        // L true: at most one body literal
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    // L true took the counter from 3 to 1, and this decision takes it to 0. Literals 3 and 4 weigh
    // 1 each, no longer fit and become false.
    e.decide(pos(2));
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    EXPECT_TRUE(e.solver.isFalse(pos(3)));
    EXPECT_TRUE(e.solver.isFalse(pos(4)));
    EXPECT_EQ(a->getActive(), 1);
    // Equal weights are inferred in index order.
    ASSERT_GE(a->trail.size(), 3u);
    EXPECT_EQ(a->trail[a->trail.size() - 2], -3);
    EXPECT_EQ(a->trail[a->trail.size() - 1], -4);
    Snapshot before(e.solver, *a);
    // Called directly for the other side: position 3 turned false while side 1 is active. Neither
    // counters nor trail may change.
    EXPECT_FALSE(a->onLiteralFalse(e.solver, pos(3), 3));
    EXPECT_EQ(Snapshot(e.solver, *a), before);
}

TEST(Aggregate, WeightsAboveTwoToTheSixtyTwo)
{
    // Slacks of 2^63 and more must not read as negative numbers.
    const uint64_t big = uint64_t(1) << 62;
    Engine e(4);
    // S is 2^63 and L weighs 2^62 + 1, so the counter starts at 2^62 + 2^62 + 1 - 1 = 2^63, with
    // the top bit set. Losing literals 3 and 4 still leaves 2^62, exactly the bound, so variable 1
    // stays open until it is decided.
    Aggregate* a = e.aggregate(neg(1), {{pos(2), big}, {pos(3), big / 2}, {pos(4), big / 2}}, big);
    EXPECT_EQ(a->counterW1, 2 * big);
    e.decide(neg(3));
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    EXPECT_TRUE(e.solver.isUndefined(1));
    e.decide(neg(4));
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    EXPECT_TRUE(e.solver.isUndefined(1));
    e.decide(pos(1));                        // the sum must reach 2^62: only literal 2 can
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    EXPECT_TRUE(e.solver.isTrue(pos(2)));
    e.solver.unroll(0);
    e.decide(pos(3));
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    EXPECT_TRUE(e.solver.isUndefined(1));
    e.decide(pos(4));
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    EXPECT_TRUE(e.solver.isTrue(pos(1)));
}

TEST(Aggregate, InferenceNotYetPropagatedIsCountedOnce)
{
    Engine e(4);
    e.solver.addClause(neg(4));
    // x3 <-> 4*[~4] < 4 infers ~3 at level 0; the engine propagates it later.
    Aggregate* first = e.aggregate(pos(3), {{neg(4), 4}}, 4);
    ASSERT_TRUE(e.solver.isFalse(3));
    // x1 <-> 4*[~2] + 3*[~3] < 4 must count ~3 once.
    Aggregate* second = e.aggregate(pos(1), {{neg(2), 4}, {neg(3), 3}}, 4);
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    (void)first;
    // The counter starts at 7 and ~3 takes off 3, leaving 4, just enough for L's weight 4. Counted
    // twice it would leave 1, and variable 1 would be forced false while 2 is still open.
    EXPECT_EQ(second->counterW1, 4u + 4u - 1u - 3u);
    e.decide(neg(2));
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    EXPECT_TRUE(e.solver.isFalse(1));
}

// A variable that occurs twice: p and ~p.  Deciding ~a makes the aggregate
// infer p; before p itself is propagated, the binary clause has made z false,
// and counting z leaves no room for ~p.  That conflict needs z in its
// explanation, although an entry for p comes before z's.
TEST(Aggregate, RepeatedVariableDoesNotCutTheConflictShort)
{
    Engine e(4);   // h = 1, a = 2, p = 3, z = 4
    // S = 6 and B = 3, so 3 may be lost once h makes L false. ~a loses 2 and leaves 1: p weighs 2
    // and is inferred. ~z loses 1 more and leaves 0: ~p weighs 1 and would be needed too, hence
    // the conflict.
    Aggregate* a = e.aggregate(neg(1), {{pos(2), 2}, {pos(3), 2}, {neg(3), 1}, {pos(4), 1}}, 3);
    e.solver.addBinaryClause(pos(2), neg(4));
    e.decide(pos(1));
    ASSERT_TRUE(e.solver.propagateToFixpoint());
    e.decide(neg(2));
    ASSERT_FALSE(e.solver.propagateToFixpoint());
    ASSERT_EQ(e.solver.getConflictClause(), static_cast<Reason*>(a));
    ASSERT_EQ(e.solver.getConflictLiteral(), neg(3));
    std::vector<Literal> why = explanation(e.solver, *a, neg(3));
    EXPECT_EQ(why, (std::vector<Literal>{pos(1), neg(2), neg(4)}));
    // p itself was inferred from h and ~a alone.
    EXPECT_EQ(explanation(e.solver, *a, pos(3)), (std::vector<Literal>{pos(1), neg(2)}));
}

// Random decisions on random aggregates.  After every propagation: whatever
// was inferred follows from its explanation, every explanation was assigned
// before what it explains, nothing that follows was missed, and unrolling to
// a level gives back exactly the state the aggregate had at that level.
TEST(Aggregate, RandomPropagationReasonsAndReset)
{
    std::mt19937 rng(20240611);
    for(unsigned round = 0; round < 3000; ++round) {
        const unsigned n = 3 + rng() % 5;
        const bool repeats = round % 3 == 0;
        Engine e(n);
        std::vector<Constraint> cs;
        std::vector<Aggregate*> as;
        unsigned count = 1 + rng() % 2;
        for(unsigned k = 0; k < count; ++k) {
            std::vector<Var> vars;
            Constraint c = randomConstraint(rng, n, repeats, vars);
            if(rng() % 4 == 0) e.solver.addClause(Literal(vars[1 + rng() % (n - 1)], rng() % 2));
            if(e.solver.conflictDetected()) break;
            bool reachable;
            as.push_back(e.aggregate(c.L, c.body, c.bound, &reachable));
            cs.push_back(c);
            if(!reachable) e.solver.addClause(c.L);
            if(e.solver.conflictDetected() || !e.solver.propagateToFixpoint()) break;
        }
        if(e.solver.conflictDetected() || as.size() < count) continue;
        // The flag merely allows repeats, so the bodies are searched for them. The counters treat
        // p and ~p as independent, for example 2*p + 1*~p as able to give 3 although 2 is the
        // most. Consequences can then go unnoticed, so the check for missed inferences is skipped.
        bool hasRepeats = false;
        for(const Constraint& c : cs) {
            std::vector<Var> seen{c.L.getVariable()};
            for(const auto& lw : c.body) {
                if(std::find(seen.begin(), seen.end(), lw.first.getVariable()) != seen.end()) hasRepeats = true;
                seen.push_back(lw.first.getVariable());
            }
        }

        // atLevel[l][k] is the state of aggregate k after level l was propagated. Each step starts
        // with one entry per level up to the current one; unrolling and conflicts shrink the
        // vector to keep it so.
        std::vector<std::vector<Snapshot> > atLevel{{}};
        for(Aggregate* a : as) atLevel[0].push_back(Snapshot(e.solver, *a));
        for(unsigned step = 0; step < 12; ++step) {
            if(rng() % 4 == 0 && e.solver.getCurrentDecisionLevel() > 0) {
                unsigned level = rng() % e.solver.getCurrentDecisionLevel();
                e.solver.unroll(level);
                atLevel.resize(level + 1);
                for(unsigned k = 0; k < as.size(); ++k)
                    ASSERT_EQ(Snapshot(e.solver, *as[k]), atLevel[level][k]) << "round " << round << " level " << level;
                continue;
            }
            std::vector<Var> open;
            for(Var v = 1; v <= n; ++v)
                if(e.solver.isUndefined(v)) open.push_back(v);
            if(open.empty()) break;
            e.decide(Literal(open[rng() % open.size()], rng() % 2));
            bool ok = e.solver.propagateToFixpoint();

            // Unassigned variables keep the largest value, so an explanation naming one fails the
            // order check below.
            std::vector<unsigned> position(e.solver.numberOfVariables(), ~0u);
            for(unsigned i = 0; i < e.solver.numberOfAssignedLiterals(); ++i) position[e.solver.getAssignedVariable(i)] = i;
            std::vector<Literal> zero = levelZeroLiterals(e.solver);
            // Every literal an aggregate inferred.
            for(unsigned i = 0; i < e.solver.numberOfAssignedLiterals(); ++i) {
                Var v = e.solver.getAssignedVariable(i);
                if(e.solver.getDecisionLevel(v) == 0) continue;
                for(unsigned k = 0; k < as.size(); ++k) {
                    if(e.solver.getImplicant(v) != static_cast<Reason*>(as[k])) continue;
                    Literal lit(v, e.solver.isTrue(v) ? POSITIVE : NEGATIVE);
                    std::vector<Literal> why = explanation(e.solver, *as[k], lit);
                    for(Literal w : why) ASSERT_LT(position[w.getVariable()], i) << "round " << round;
                    // With level 0 and the explanation fixed but lit left free, each model of this
                    // one constraint must make lit true. A reason lacking a needed literal lets a
                    // model with lit false through.
                    std::vector<Literal> fixed = zero;
                    fixed.insert(fixed.end(), why.begin(), why.end());
                    for(unsigned bits : models(n, {cs[k]}, fixed))
                        ASSERT_TRUE(Constraint::value(lit, bits)) << "round " << round << ": unsound reason";
                }
            }
            if(!ok) {
                Reason* r = e.solver.getConflictClause();
                for(unsigned k = 0; k < as.size(); ++k) {
                    if(r != static_cast<Reason*>(as[k])) continue;
                    // The aggregate needed this literal to be true although it is already false;
                    // its explanation must force it just as for an inference.
                    Literal lit = e.solver.getConflictLiteral();
                    std::vector<Literal> fixed = zero;
                    std::vector<Literal> why = explanation(e.solver, *as[k], lit);
                    fixed.insert(fixed.end(), why.begin(), why.end());
                    for(unsigned bits : models(n, {cs[k]}, fixed))
                        ASSERT_TRUE(Constraint::value(lit, bits)) << "round " << round << ": unsound conflict";
                }
                // Snapshots are stored after a successful propagation, so the failed level has
                // none and the state is compared with the level before.
                unsigned level = e.solver.getCurrentDecisionLevel() - 1;
                e.solver.clearConflictStatus();
                e.solver.unroll(level);
                atLevel.resize(level + 1);
                for(unsigned k = 0; k < as.size(); ++k)
                    ASSERT_EQ(Snapshot(e.solver, *as[k]), atLevel[level][k]) << "round " << round << " after conflict";
                continue;
            }
            // Nothing implied by one aggregate alone is left undefined.
            if(!hasRepeats) {
                std::vector<Literal> fixed;
                for(unsigned i = 0; i < e.solver.numberOfAssignedLiterals(); ++i) {
                    Var v = e.solver.getAssignedVariable(i);
                    fixed.push_back(Literal(v, e.solver.isTrue(v) ? POSITIVE : NEGATIVE));
                }
                for(unsigned k = 0; k < as.size(); ++k) {
                    // The completions of the present assignment that satisfy this constraint; none
                    // left would be a violation that propagation did not report.
                    std::vector<unsigned> ms = models(n, {cs[k]}, fixed);
                    ASSERT_FALSE(ms.empty()) << "round " << round << ": violated without conflict";
                    for(Var v = 1; v <= n; ++v) {
                        if(!e.solver.isUndefined(v)) continue;
                        bool t = false, f = false;
                        // Records which values v takes over these models. If it is true in all of
                        // them, f stays false: v was implied and should have been inferred.
                        for(unsigned bits : ms) ((bits >> v) & 1 ? t : f) = true;
                        ASSERT_TRUE(t && f) << "round " << round << ": missed inference of " << v;
                    }
                }
            }
            atLevel.push_back({});
            for(Aggregate* a : as) atLevel.back().push_back(Snapshot(e.solver, *a));
        }
    }
}

// Whole searches: every model of random aggregates and clauses is found
// once, and nothing else (learning goes through the aggregates' reasons).
TEST(Aggregate, RandomSearchesEnumerateExactlyTheModels)
{
    std::mt19937 rng(77);
    for(unsigned round = 0; round < 1500; ++round) {
        const unsigned n = 4 + rng() % 6;
        Engine e(n);
        std::vector<Constraint> cs;
        std::vector<Literal> units;
        std::vector<std::vector<Literal> > clauses;
        for(unsigned k = 0, count = 1 + rng() % 3; k < count; ++k) {
            std::vector<Var> vars;
            cs.push_back(randomConstraint(rng, n, round % 2 == 0, vars));
        }
        for(unsigned k = 0, count = rng() % 3; k < count; ++k) {
            std::vector<Literal> c;
            // Literals are drawn independently, so a clause may repeat one or hold a variable with
            // both signs; cleanAndAddClause has to cope with that.
            for(unsigned j = 0; j < 3; ++j) c.push_back(Literal(1 + rng() % n, rng() % 2));
            clauses.push_back(c);
        }
        bool consistent = true;
        for(auto& c : clauses) {
            Clause* clause = e.solver.newClause(3);
            for(Literal l : c) clause->addLiteral(l);
            consistent = consistent && e.solver.cleanAndAddClause(clause);
        }
        for(const Constraint& c : cs) {
            if(!consistent) break;
            bool reachable;
            e.aggregate(c.L, c.body, c.bound, &reachable);
            if(!reachable) consistent = e.solver.addClause(c.L);
            consistent = consistent && !e.solver.conflictDetected();
        }
        std::vector<unsigned> expected;
        for(unsigned bits : models(n, cs, {})) {
            bool ok = true;
            for(auto& c : clauses) {
                bool sat = false;
                for(Literal l : c) sat = sat || Constraint::value(l, bits);
                ok = ok && sat;
            }
            if(ok) expected.push_back(bits);
        }
        std::vector<unsigned> found;
        if(consistent && e.solver.preprocessing()) {
            // Collects at most one model more than expected, enough to expose a surplus while
            // still ending the loop.
            while(found.size() <= expected.size()) {
                if(e.solver.solve() != COHERENT) break;
                unsigned bits = 0;
                for(Var v = 1; v <= n; ++v)
                    if(e.solver.isTrue(v)) bits |= 1u << v;
                found.push_back(bits);
                // Excludes the model just read, so the bits must be copied before this call.
                if(!e.solver.addClauseFromModelAndRestart()) break;
            }
        }
        // Models arrive in the engine's own order. Sorting keeps duplicates, so a model found
        // twice also makes the vectors differ.
        std::sort(found.begin(), found.end());
        if(found != expected) {
            std::ostringstream out;
            for(const Constraint& c : cs) {
                out << (c.L.isNegative() ? "-" : "") << c.L.getVariable() << " <-> sum<" << c.bound << ":";
                for(auto& lw : c.body) out << " " << lw.first.getId() << "*" << lw.second;
                out << "\n";
            }
            for(auto& c : clauses) out << "clause " << c[0].getId() << " " << c[1].getId() << " " << c[2].getId() << "\n";
            out << "found " << found.size() << " expected " << expected.size() << "\n";
            for(unsigned b : found) if(!std::binary_search(expected.begin(), expected.end(), b)) out << " extra " << b;
            for(unsigned b : expected) if(!std::binary_search(found.begin(), found.end(), b)) out << " missing " << b;
            FAIL() << "round " << round << "\n" << out.str();
        }
    }
}
