// Solving under assumptions, unsat cores and their minimisation, checked
// against a brute-force reference on small random formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "CnfTestUtil.h"
#include "Solver.h"
#include "heuristic/MinisatHeuristic.h"

namespace
{
struct Formula
{
    unsigned variables;
    Cnf clauses;
};

Formula randomFormula(std::mt19937& rng, unsigned variables, unsigned clauses, unsigned length)
{
    return Formula{variables, randomCnf(rng, variables, clauses, length)};
}

// Whether the formula has a model that makes every unit true.
bool satisfiable(const Formula& f, const std::vector<int>& units)
{
    Cnf cnf = f.clauses;
    for(int u : units) cnf.push_back({u});
    return bruteForceSatisfiable(f.variables, cnf);
}

// Assumptions may name any variable: none may be eliminated.
bool load(Solver& solver, const Formula& f)
{
    solver.disableVariableElimination();
    return loadCnf(solver, f.variables, f.clauses);
}

std::vector<int> toInts(const std::vector<Literal>& lits)
{
    std::vector<int> out;
    for(Literal l : lits) out.push_back(l.getId());
    return out;
}

std::vector<int> coreLiterals(const Solver& solver)
{
    std::vector<int> out;
    const Clause* core = solver.getUnsatCore();
    for(unsigned i = 0; core && i < core->size(); ++i) out.push_back((*core)[i].getId());
    return out;
}

std::vector<Literal> randomAssumptions(std::mt19937& rng, unsigned variables, unsigned count)
{
    std::uniform_int_distribution<unsigned> var(1, variables), coin(0, 1);
    std::vector<Literal> a;
    for(unsigned i = 0; i < count; ++i) a.push_back(Literal(var(rng), coin(rng) ? POSITIVE : NEGATIVE));
    return a;
}

// Every literal of the core is the complement of one of the assumptions, and
// the formula has no model that makes every core literal false.
void expectSoundCore(const Formula& f, const std::vector<int>& core, const std::vector<int>& assumptions)
{
    std::vector<int> negated;
    for(int l : core)
    {
        EXPECT_NE(std::find(assumptions.begin(), assumptions.end(), -l), assumptions.end()) << "core literal " << l << " is no negated assumption";
        negated.push_back(-l);
    }
    EXPECT_FALSE(satisfiable(f, negated)) << "the core is satisfiable";
}
}

TEST(Assumptions, AgreeWithUnitsAndGiveSoundCores)
{
    std::mt19937 rng(20240611);
    unsigned incoherent = 0, coherent = 0;
    for(unsigned round = 0; round < 400; ++round)
    {
        unsigned n = 4 + round % 7;
        Formula f = randomFormula(rng, n, n * 2 + round % 5, 2 + round % 2);
        std::vector<Literal> assumptions = randomAssumptions(rng, n, 1 + round % 5);
        std::vector<int> asInts = toInts(assumptions);
        bool expected = satisfiable(f, asInts);

        Solver solver;
        if(!load(solver, f))
        {
            EXPECT_FALSE(satisfiable(f, {}));
            continue;
        }
        solver.setComputeUnsatCores(true);
        solver.setMinimizeUnsatCore(false);
        unsigned result = solver.solve(assumptions);
        ASSERT_EQ(result, expected ? COHERENT : INCOHERENT) << "round " << round;
        if(result == COHERENT)
        {
            ++coherent;
            for(Literal a : assumptions) EXPECT_TRUE(solver.isTrue(a));
            EXPECT_TRUE(satisfies(solver, f.clauses));
        }
        else
        {
            ++incoherent;
            ASSERT_NE(solver.getUnsatCore(), nullptr);
            expectSoundCore(f, coreLiterals(solver), asInts);
            if(solver.getUnsatCore()->size() == 0) { EXPECT_FALSE(satisfiable(f, {})); }
        }
        // The engine is left without assumption marks.
        for(unsigned v = 1; v <= n; ++v) EXPECT_FALSE(solver.isAssumption(v));
    }
    EXPECT_GT(incoherent, 50u);
    EXPECT_GT(coherent, 50u);
}

TEST(Assumptions, RepeatedSolvesOnOneEngine)
{
    // The same engine answers a sequence of queries, as the optimization
    // algorithms use it.
    std::mt19937 rng(77);
    for(unsigned round = 0; round < 60; ++round)
    {
        unsigned n = 8;
        Formula f = randomFormula(rng, n, 20, 3);
        Solver solver;
        if(!load(solver, f)) continue;
        solver.setComputeUnsatCores(true);
        solver.setMinimizeUnsatCore(false);
        for(unsigned q = 0; q < 8; ++q)
        {
            solver.unrollToZero();
            solver.clearConflictStatus();
            std::vector<Literal> assumptions = randomAssumptions(rng, n, 1 + q % 4);
            std::vector<int> asInts = toInts(assumptions);
            unsigned result = solver.solve(assumptions);
            ASSERT_EQ(result, satisfiable(f, asInts) ? COHERENT : INCOHERENT) << round << "/" << q;
            if(result == INCOHERENT) expectSoundCore(f, coreLiterals(solver), asInts);
        }
    }
}

TEST(Assumptions, EmptyVectorIsAPlainSolve)
{
    Formula f{2, {{1, 2}, {-1}}};
    Solver solver;
    ASSERT_TRUE(load(solver, f));
    std::vector<Literal> none;
    EXPECT_EQ(solver.solve(none), COHERENT);
    EXPECT_FALSE(solver.incremental_);
    EXPECT_EQ(solver.getUnsatCore(), nullptr);
}

TEST(UnsatCore, AssumptionFalseAtLevelZeroGivesItsComplement)
{
    Formula f{3, {{-2}, {1, 3}}};
    Solver solver;
    ASSERT_TRUE(load(solver, f));
    solver.setComputeUnsatCores(true);
    std::vector<Literal> assumptions = {Literal(1, POSITIVE), Literal(2, POSITIVE)};
    EXPECT_EQ(solver.solve(assumptions), INCOHERENT);
    EXPECT_EQ(coreLiterals(solver), std::vector<int>({-2}));
}

TEST(UnsatCore, NoModelAtAllGivesTheEmptyCore)
{
    Formula f{2, {{1, 2}, {1, -2}, {-1, 2}, {-1, -2}}};
    Solver solver;
    if(!load(solver, f)) return;  // found while reading: nothing to ask
    solver.setComputeUnsatCores(true);
    std::vector<Literal> assumptions = {Literal(1, POSITIVE)};
    EXPECT_EQ(solver.solve(assumptions), INCOHERENT);
    ASSERT_NE(solver.getUnsatCore(), nullptr);
    EXPECT_TRUE(coreLiterals(solver).size() <= 1u);
    expectSoundCore(f, coreLiterals(solver), toInts(assumptions));
}

namespace
{
// Every variable is an optimization literal (positive), so every assumption
// is the negation of one, as the core-guided algorithms ask.
void addOptimizationLiterals(Solver& solver, unsigned n)
{
    solver.setLevels(1);
    for(unsigned v = 1; v <= n; ++v) solver.addOptimizationLiteral(Literal(v, POSITIVE), 1, 0, false);
}
}

TEST(UnsatCore, MinimisationNeverGrowsACore)
{
    std::mt19937 rng(4242);
    unsigned minimised = 0;
    for(unsigned round = 0; round < 300; ++round)
    {
        unsigned n = 6 + round % 6;
        Formula f = randomFormula(rng, n, n * 3, 3);
        std::vector<Literal> assumptions;
        for(unsigned v = 1; v <= n; ++v) assumptions.push_back(Literal(v, NEGATIVE));
        std::shuffle(assumptions.begin(), assumptions.end(), rng);
        std::vector<int> asInts = toInts(assumptions);

        Solver plain, shrinking;
        if(!load(plain, f) || !load(shrinking, f)) continue;
        addOptimizationLiterals(plain, n);
        addOptimizationLiterals(shrinking, n);
        plain.setComputeUnsatCores(true);
        plain.setMinimizeUnsatCore(false);
        shrinking.setComputeUnsatCores(true);
        shrinking.setMinimizeUnsatCore(true);

        std::vector<Literal> a1 = assumptions, a2 = assumptions;
        unsigned r1 = plain.solve(a1);
        unsigned r2 = shrinking.solve(a2);
        ASSERT_EQ(r1, r2);
        if(r1 != INCOHERENT) continue;
        std::vector<int> c1 = coreLiterals(plain), c2 = coreLiterals(shrinking);
        EXPECT_LE(c2.size(), c1.size()) << "round " << round;
        if(c2.size() < c1.size()) ++minimised;
        expectSoundCore(f, c2, asInts);
        // The assumptions handed back are those of the last core.
        expectSoundCore(f, c2, toInts(a2));
        EXPECT_EQ(c1.empty(), c2.empty());
        for(unsigned v = 1; v <= n; ++v) EXPECT_FALSE(shrinking.isAssumption(v));
    }
    EXPECT_GT(minimised, 0u);
}

TEST(UnsatCore, MinimisationKeepsTheLastFailingCoreWhenARetryHasAModel)
{
    // The core {x1, x2, x3}: only x2 and x3 are optimization literals, so the
    // retry assumes just ~x2, ~x3, which has a model.  The core must stay.
    Formula f{3, {{1, 2, 3}}};
    Solver solver;
    ASSERT_TRUE(load(solver, f));
    solver.setLevels(1);
    solver.addOptimizationLiteral(Literal(2, POSITIVE), 1, 0, false);
    solver.addOptimizationLiteral(Literal(3, POSITIVE), 1, 0, false);
    solver.setComputeUnsatCores(true);
    solver.setMinimizeUnsatCore(true);
    std::vector<Literal> assumptions = {Literal(1, NEGATIVE), Literal(2, NEGATIVE), Literal(3, NEGATIVE)};
    EXPECT_EQ(solver.solve(assumptions), INCOHERENT);
    std::vector<int> core = coreLiterals(solver);
    std::sort(core.begin(), core.end());
    EXPECT_EQ(core, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(assumptions.size(), 3u);
    for(unsigned v = 1; v <= 3; ++v) EXPECT_FALSE(solver.isAssumption(v));
}

TEST(UnsatCore, TwoLiteralCoresAreNotMinimised)
{
    Formula f{3, {{1, 2}}};
    Solver solver;
    ASSERT_TRUE(load(solver, f));
    addOptimizationLiterals(solver, 3);
    solver.setComputeUnsatCores(true);
    solver.setMinimizeUnsatCore(true);
    std::vector<Literal> assumptions = {Literal(3, NEGATIVE), Literal(1, NEGATIVE), Literal(2, NEGATIVE)};
    EXPECT_EQ(solver.solve(assumptions), INCOHERENT);
    std::vector<int> core = coreLiterals(solver);
    std::sort(core.begin(), core.end());
    EXPECT_EQ(core, std::vector<int>({1, 2}));
    EXPECT_EQ(assumptions.size(), 3u);
}

namespace
{
// A decision heuristic that never decides anything.
class GivingUp : public MinisatHeuristic
{
public:
    explicit GivingUp(Solver& s) : MinisatHeuristic(s) {}
    unsigned requests = 0;

protected:
    Literal makeAChoiceProtected() override
    {
        ++requests;
        return Literal::null;
    }
};
}

TEST(Assumptions, AHeuristicThatGivesUpProvesNothing)
{
    // x1 v x2 v x3, and y free: deciding y is left to the heuristic.
    Formula f{4, {{1, 2, 3}, {4, -4, 1}}};
    Solver solver;
    GivingUp* heuristic = new GivingUp(solver);
    solver.setChoiceHeuristic(heuristic);
    ASSERT_TRUE(load(solver, f));
    solver.setComputeUnsatCores(true);
    std::vector<Literal> assumptions = {Literal(2, NEGATIVE), Literal(3, NEGATIVE)};
    EXPECT_EQ(solver.solve(assumptions), INTERRUPTED);
    EXPECT_EQ(solver.getUnsatCore(), nullptr);
    EXPECT_TRUE(solver.heuristicGaveUp());

    // The run has no verdict left to find: a later search ends at once,
    // without asking the heuristic again.
    solver.unrollToZero();
    solver.clearConflictStatus();
    EXPECT_EQ(heuristic->requests, 1u);
    EXPECT_EQ(solver.solve(assumptions), INTERRUPTED);
    EXPECT_EQ(solver.solve(), INTERRUPTED);
    EXPECT_EQ(heuristic->requests, 1u);
}

TEST(Assumptions, ACoreStaysWhenItsMinimisationMeetsAHeuristicThatGivesUp)
{
    // The core {x1, x2, x3} is found without a decision; its retry under
    // ~x2, ~x3 (x1 is no optimization literal) needs one, which the heuristic
    // refuses: the core must stay.
    Formula f{4, {{1, 2, 3}, {4, -4, 1}}};
    Solver solver;
    solver.setChoiceHeuristic(new GivingUp(solver));
    ASSERT_TRUE(load(solver, f));
    solver.setComputeUnsatCores(true);
    solver.setLevels(1);
    solver.addOptimizationLiteral(Literal(2, POSITIVE), 1, 0, false);
    solver.addOptimizationLiteral(Literal(3, POSITIVE), 1, 0, false);
    solver.setMinimizeUnsatCore(true);
    std::vector<Literal> assumptions = {Literal(1, NEGATIVE), Literal(2, NEGATIVE), Literal(3, NEGATIVE)};
    EXPECT_EQ(solver.solve(assumptions), INCOHERENT);
    std::vector<int> core = coreLiterals(solver);
    std::sort(core.begin(), core.end());
    EXPECT_EQ(core, std::vector<int>({1, 2, 3}));
    EXPECT_TRUE(solver.heuristicGaveUp());
}

namespace
{
// Restarts the engine at its first decision request, then decides the
// first unassigned variable positive.
class RestartingFirst : public MinisatHeuristic
{
public:
    explicit RestartingFirst(Solver& s) : MinisatHeuristic(s) {}
    unsigned levelOfFirstRequest = 0;

protected:
    Literal makeAChoiceProtected() override
    {
        if(!restarted) {
            restarted = true;
            levelOfFirstRequest = solver.getCurrentDecisionLevel();
            solver.doRestart();
        }
        for(Var v = 1; v < solver.numberOfVariables(); ++v)
            if(solver.isUndefined(v)) return Literal(v, POSITIVE);
        return Literal::null;
    }

private:
    bool restarted = false;
};
}

TEST(Assumptions, AHeuristicThatRestartsAtTheAssumptionLevelHasTheAssumptionsDecidedAgain)
{
    // x1 v x2, x2 v x3 v x4.  The heuristic is first asked at level 2, the
    // last assumption level, for x4; its restart goes back to level 0, and
    // its choice x1 would contradict the first assumption.
    Formula f{4, {{1, 2}, {2, 3, 4}}};
    for(unsigned withCores = 0; withCores < 2; ++withCores) {
        Solver solver;
        RestartingFirst* heuristic = new RestartingFirst(solver);
        solver.setChoiceHeuristic(heuristic);
        ASSERT_TRUE(load(solver, f));
        solver.setComputeUnsatCores(withCores == 1);
        std::vector<Literal> assumptions = {Literal(1, NEGATIVE), Literal(3, NEGATIVE)};
        EXPECT_EQ(solver.solve(assumptions), COHERENT);
        EXPECT_EQ(heuristic->levelOfFirstRequest, 2u);
        EXPECT_TRUE(solver.isFalse(Var(1)));
        EXPECT_TRUE(solver.isTrue(Var(2)));
        EXPECT_TRUE(solver.isFalse(Var(3)));
        EXPECT_EQ(solver.getDecisionLevel(Var(1)), 1u);
        EXPECT_EQ(solver.getDecisionLevel(Var(3)), 2u);
        EXPECT_FALSE(solver.heuristicGaveUp());
    }
}

namespace
{
// Restarts whenever it is asked at the last assumption level, then decides
// the first unassigned variable after those of the assumptions (1 .. levels)
// positive; gives up after many requests,
// so that an engine that drops its choices ends instead of looping.
class RestartingAtTheAssumptions : public MinisatHeuristic
{
public:
    RestartingAtTheAssumptions(Solver& s, unsigned levels) : MinisatHeuristic(s), levels(levels) {}
    unsigned requests = 0;

protected:
    Literal makeAChoiceProtected() override
    {
        if(++requests > 1000) return Literal::null;
        if(solver.getCurrentDecisionLevel() == levels) solver.doRestart();
        for(Var v = levels + 1; v < solver.numberOfVariables(); ++v)
            if(solver.isUndefined(v)) return Literal(v, POSITIVE);
        return Literal::null;
    }

private:
    unsigned levels;
};
}

TEST(Assumptions, TheChoiceOfAHeuristicThatRestartsAtTheAssumptionLevelIsTakenAfterThem)
{
    // x1 v x2 v x3 v x4: under -x1 the heuristic always restarts at level 1
    // and chooses x2; the engine decides -x1 again, then x2.
    Formula f{4, {{1, 2, 3, 4}}};
    Solver solver;
    RestartingAtTheAssumptions* heuristic = new RestartingAtTheAssumptions(solver, 1);
    solver.setChoiceHeuristic(heuristic);
    ASSERT_TRUE(load(solver, f));
    std::vector<Literal> assumptions = {Literal(1, NEGATIVE)};
    EXPECT_EQ(solver.solve(assumptions), COHERENT);
    EXPECT_FALSE(solver.heuristicGaveUp());
    EXPECT_TRUE(solver.isFalse(Var(1)));
    EXPECT_TRUE(solver.isTrue(Var(2)));
    EXPECT_EQ(solver.getDecisionLevel(Var(2)), 2u);
    EXPECT_EQ(heuristic->requests, 3u);
}
