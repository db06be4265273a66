// Clauses added while solving: run-time clauses, blocking clauses and the
// clauses model checkers hand over, against the current assignment and the
// literal counters.
#include <gtest/gtest.h>
#include "EngineTestUtil.h"

namespace
{
using namespace enginetest;

Clause* clause(Solver& solver, std::initializer_list<int> lits)
{
    Clause* c = solver.newClause(lits.size());
    for(int l : lits) c->addLiteral(lit(l));
    return c;
}

uint64_t literalsIn(Solver& solver)
{
    uint64_t n = 0;
    for(unsigned i = 0; i < solver.numberOfClauses(); ++i) n += solver.getClause(i)->size();
    return n;
}

bool watchesAreNotFalse(Solver& solver)
{
    for(unsigned i = 0; i < solver.numberOfClauses(); ++i) {
        const Clause& c = *solver.getClause(i);
        if(solver.isFalse(c[0]) || solver.isFalse(c[1])) return false;
    }
    return true;
}

// The assumptions at their levels, then one free decision above them.
void openAssumptionAndDecision(Solver& solver, std::vector<Literal>& assumptions)
{
    solver.numberOfAssumptions = assumptions.size();
    solver.incremental_ = true;
    for(Literal a : assumptions) solver.setAssumption(a.getVariable(), true);
    for(unsigned i = 0; i <= assumptions.size(); ++i) {
        ASSERT_EQ(COHERENT, solver.chooseLiteral(assumptions));
        ASSERT_TRUE(solver.propagateToFixpoint());
    }
    ASSERT_EQ(assumptions.size() + 1, solver.getCurrentDecisionLevel());
}

// Drains the exchanged clauses by a restart at the current level.
struct Exchange
{
    explicit Exchange(Solver& s) : solver(s)
    {
        solver.setExchangeClauses(true);
        solver.setGenerator(true);
    }
    ~Exchange()
    {
        for(Clause* c : Solver::learnedFromAllSolvers) Clause::destroy(c);
        Solver::learnedFromAllSolvers.clear();
    }
    Solver& solver;
};
}

TEST(RuntimeClauses, LookAtTheCurrentAssignment)
{
    struct Case
    {
        const char* name;
        std::vector<int> facts;
        std::vector<int> added;
        bool result;
        std::vector<int> trueAfter;
    };
    const std::vector<Case> cases = {
        {"unit under the facts is propagated", {-1, -2}, {1, 2, 3}, true, {3}},
        {"unit through a second clause", {-1, -2}, {1, 2, 4}, true, {4, 5}},
        {"false clause is a conflict", {-1, -2, -3}, {1, 2, 3}, false, {}},
        {"satisfied clause needs nothing", {-1, 2}, {1, 2, 3}, true, {2}},
        {"binary clause unit", {-1}, {1, 3}, true, {3}},
        {"binary clause false", {-1, -3}, {1, 3}, false, {}},
        {"false literals first are moved away", {-1, -2}, {1, 2, 3, 4}, true, {}},
    };
    for(const Case& k : cases) {
        Solver solver;
        // (~x4 v x5) shows that a propagated unit is propagated further.
        setUp(solver, 5, {{-4, 5}});
        for(int f : k.facts) ASSERT_TRUE(solver.addClauseRuntime(lit(f))) << k.name;
        Clause* c = solver.newClause(k.added.size());
        for(int l : k.added) c->addLiteral(lit(l));
        EXPECT_EQ(k.result, solver.addClauseRuntime(c)) << k.name;
        for(int t : k.trueAfter) EXPECT_TRUE(solver.isTrue(lit(t))) << k.name << ": " << t;
        EXPECT_TRUE(watchesAreNotFalse(solver)) << k.name;
        EXPECT_EQ(literalsIn(solver), solver.literalsInClauses) << k.name;
    }
}

TEST(RuntimeClauses, FalseWatchesNeverHideAPropagation)
{
    // (x1 v x2 v x3 v x4) added under ~x1, ~x2: the clause must be watched on
    // x3 and x4, so that ~x3 later implies x4.
    Solver solver;
    setUp(solver, 5, {{-4, 5}});
    ASSERT_TRUE(solver.addClauseRuntime(lit(-1)));
    ASSERT_TRUE(solver.addClauseRuntime(lit(-2)));
    ASSERT_TRUE(solver.addClauseRuntime(clause(solver, {1, 2, 3, 4})));
    ASSERT_TRUE(decide(solver, -3));
    EXPECT_TRUE(solver.isTrue(lit(4)));
    EXPECT_TRUE(solver.isTrue(lit(5)));
}

TEST(RuntimeClauses, UnitAboveLevelZeroIsSettledAtLevelZero)
{
    // Added while ~x1 is a decision: (x1 v x2 v x3) with ~x2, ~x3 at level 0
    // is the fact x1, which must hold at level 0 and not vanish with the
    // decision.
    Solver solver;
    setUp(solver, 4, {{1, 3, 4}});
    ASSERT_TRUE(solver.addClauseRuntime(lit(-2)));
    ASSERT_TRUE(solver.addClauseRuntime(lit(-3)));
    ASSERT_TRUE(decide(solver, -1));
    ASSERT_TRUE(solver.addClauseRuntime(clause(solver, {1, 2, 3})));
    EXPECT_EQ(0u, solver.getCurrentDecisionLevel());
    EXPECT_TRUE(solver.isTrue(lit(1)));
    EXPECT_EQ(0u, solver.getDecisionLevel(1));
    EXPECT_EQ(COHERENT, solver.solve());
    EXPECT_TRUE(solver.isTrue(lit(1)));
}

TEST(RuntimeClauses, LiteralCountersStayExact)
{
    // An input clause, a run-time clause and a blocking clause; level-0
    // simplification removes the satisfied ones and shortens the others.
    Solver solver;
    setUp(solver, 6, {{1, 2, 3}});
    EXPECT_EQ(3u, solver.literalsInClauses);
    ASSERT_TRUE(solver.addClauseRuntime(clause(solver, {4, 5, 6, -1})));
    EXPECT_EQ(7u, solver.literalsInClauses);
    ASSERT_TRUE(decide(solver, 2));
    ASSERT_TRUE(decide(solver, 5));
    ASSERT_TRUE(solver.addClauseFromModelAndRestart());
    EXPECT_EQ(9u, solver.literalsInClauses);
    EXPECT_EQ(literalsIn(solver), solver.literalsInClauses);
    // x5 true: the run-time clause goes, and with it the blocking clause
    // (~x2 v ~x5), which makes ~x2 true; (x1 v x2 v x3) may lose x2.
    ASSERT_TRUE(solver.addClauseRuntime(lit(5)));
    EXPECT_TRUE(solver.isTrue(lit(-2)));
    solver.nextValueOfPropagation = 0;
    solver.simplifyOnRestart();
    EXPECT_EQ(1u, solver.numberOfClauses());
    EXPECT_EQ(literalsIn(solver), solver.literalsInClauses);
    EXPECT_EQ(int64_t(solver.literalsInClauses + solver.literalsInLearnedClauses), solver.nextValueOfPropagation);
    ASSERT_TRUE(solver.addClauseRuntime(lit(1)));
    solver.nextValueOfPropagation = 0;
    solver.simplifyOnRestart();
    EXPECT_EQ(0u, solver.numberOfClauses());
    EXPECT_EQ(0u, solver.literalsInClauses);
}

TEST(ExchangedClauses, CleanedOnlyAgainstLevelZero)
{
    // Assumption ~x1 at level 1 and a decision at level 2; the restart goes
    // back to level 1.  The exchanged (x1 v x2 v x3) must be kept whole:
    // without the assumption it still needs x1.
    Solver solver;
    setUp(solver, 5, {{4, 5, 1}});
    Exchange exchange(solver);
    std::vector<Literal> assumptions = {lit(-1)};
    openAssumptionAndDecision(solver, assumptions);
    ASSERT_EQ(2u, solver.getCurrentDecisionLevel());
    Solver::addClauseInLearnedFromAllSolvers(clause(solver, {1, 2, 3}));
    ASSERT_TRUE(solver.doRestart());
    EXPECT_EQ(1u, solver.getCurrentDecisionLevel());
    ASSERT_EQ(1u, solver.numberOfLearnedClauses());
    const Clause& kept = *solver.getLearnedClause(0);
    EXPECT_EQ(3u, kept.size());
    EXPECT_FALSE(solver.isFalse(kept[0]));
    EXPECT_FALSE(solver.isFalse(kept[1]));

    // Without the assumption and with ~x2, ~x3, the clause forces x1.
    solver.clearAfterSolveUnderAssumptions(assumptions);
    solver.unrollToZero();
    solver.clearIncremental();
    ASSERT_TRUE(solver.addClauseRuntime(lit(-2)));
    ASSERT_TRUE(solver.addClauseRuntime(lit(-3)));
    EXPECT_TRUE(solver.isTrue(lit(1)));
    EXPECT_EQ(COHERENT, solver.solve());
}

TEST(ExchangedClauses, UnitUnderAnAssumptionBecomesAClauseOfLevelZero)
{
    struct Case
    {
        const char* name;
        std::vector<int> exchanged;
        std::vector<int> factsBefore;
        bool binary;
        int factAfter;
    };
    const std::vector<Case> cases = {
        {"unit under the assumption stays a binary clause", {1, 2}, {}, true, 0},
        {"false under the assumption stays a clause", {1, 3, 2}, {-3}, false, 0},
        {"unit at level 0 becomes a fact", {1, 2}, {-2}, false, 1},
        {"true at level 0 is dropped", {3, 2, 1}, {3}, false, 0},
    };
    for(const Case& k : cases) {
        Solver solver;
        setUp(solver, 5, {{4, 5, 1}});
        Exchange exchange(solver);
        for(int f : k.factsBefore) ASSERT_TRUE(solver.addClauseRuntime(lit(f))) << k.name;
        std::vector<Literal> assumptions = {lit(-1)};
        openAssumptionAndDecision(solver, assumptions);
        Clause* c = solver.newClause(k.exchanged.size());
        for(int l : k.exchanged) c->addLiteral(lit(l));
        Solver::addClauseInLearnedFromAllSolvers(c);
        ASSERT_TRUE(solver.doRestart()) << k.name;
        solver.clearAfterSolveUnderAssumptions(assumptions);
        solver.unrollToZero();
        solver.clearIncremental();
        if(k.factAfter != 0) {
            EXPECT_TRUE(solver.isTrue(lit(k.factAfter))) << k.name;
            EXPECT_EQ(0u, solver.getDecisionLevel(lit(k.factAfter))) << k.name;
        }
        if(k.binary) {
            // Nothing of the clause is assigned at level 0: ~x1 now forces x2.
            EXPECT_TRUE(solver.isUndefined(lit(2))) << k.name;
            ASSERT_TRUE(decide(solver, -1)) << k.name;
            EXPECT_TRUE(solver.isTrue(lit(2))) << k.name;
            solver.unrollToZero();
        }
        EXPECT_TRUE(watchesAreNotFalse(solver)) << k.name;
        EXPECT_EQ(COHERENT, solver.solve()) << k.name;
    }
}
