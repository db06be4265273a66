// The engine's store of weighted optimization literals.
#include <gtest/gtest.h>

#include "Solver.h"

namespace
{
// The tests name these variables 1 to n, so this has to run on a fresh solver, before any literal
// is added.
void addVariables(Solver& solver, unsigned n)
{
    for(unsigned v = 1; v <= n; ++v) solver.addVariable();
}

// Reads the weights in stored order, so a comparison checks the order as well as the contents.
std::vector<uint64_t> weightsOf(Solver& solver, unsigned level)
{
    std::vector<uint64_t> w;
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level); ++i) w.push_back(solver.getOptimizationLiteral(level, i).weight);
    return w;
}

// A positive literal has its variable as id, which lets the tests write the expected order as
// plain variable numbers.
std::vector<int> literalsOf(Solver& solver, unsigned level)
{
    std::vector<int> l;
    for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(level); ++i) l.push_back(solver.getOptimizationLiteral(level, i).lit.getId());
    return l;
}
}

TEST(OptimizationStore, LevelsAndRecords)
{
    Solver solver;
    addVariables(solver, 4);
    // Setting the levels is enough to make it an optimization problem, even before any literal is
    // added.
    EXPECT_FALSE(solver.isOptimizationProblem());
    solver.setLevels(2);
    EXPECT_TRUE(solver.isOptimizationProblem());
    EXPECT_EQ(solver.numberOfLevels(), 2u);
    solver.addOptimizationLiteral(Literal(1, POSITIVE), 1, 0, false);
    solver.addOptimizationLiteral(Literal(2, NEGATIVE), 1, 0, false);
    // Weights of 1 do not make a level weighted. The weight 4 added next marks level 1 only, and
    // level 0 stays as it was.
    EXPECT_FALSE(solver.isWeighted(0));
    solver.addOptimizationLiteral(Literal(3, POSITIVE), 4, 1, false);
    EXPECT_TRUE(solver.isWeighted(1));
    EXPECT_FALSE(solver.isWeighted(0));
    EXPECT_EQ(solver.numberOfOptimizationLiterals(0), 2u);
    EXPECT_EQ(solver.numberOfOptimizationLiterals(1), 1u);
    // Index 1 is the second literal added to level 0: records keep the order of insertion until
    // they are sorted.
    const OptimizationLiteralData& d = solver.getOptimizationLiteral(0, 1);
    EXPECT_EQ(d.lit, Literal(2, NEGATIVE));
    EXPECT_EQ(d.level, 0u);
    EXPECT_EQ(d.removed, 0u);
    EXPECT_EQ(d.aux, 0u);
    EXPECT_TRUE(solver.isOptimizationLiteral(Literal(2, NEGATIVE)));
    // The lookup depends on the sign; the complement of a stored literal is not one itself.
    EXPECT_FALSE(solver.isOptimizationLiteral(Literal(2, POSITIVE)));
    EXPECT_EQ(solver.getPrecomputedCost(0), 0u);
}

TEST(OptimizationStore, SortIsStableHeaviestFirstAndOnlyOnWeightedLevels)
{
    Solver solver;
    addVariables(solver, 6);
    solver.setLevels(2);
    for(unsigned v = 1; v <= 3; ++v) solver.addOptimizationLiteral(Literal(v, POSITIVE), 1, 0, false);
    // Level 0 has only unit weights, so sorting leaves its order alone.
    solver.sortOptimizationLiterals(0);
    EXPECT_EQ(literalsOf(solver, 0), std::vector<int>({1, 2, 3}));

    // Variables 2 and 5 tie at weight 5, and 1 and 3 at weight 2. Each pair keeps its order of
    // insertion, which gives 4, 2, 5, 1, 3, 6.
    uint64_t w[] = {2, 5, 2, 7, 5, 1};
    for(unsigned v = 1; v <= 6; ++v) solver.addOptimizationLiteral(Literal(v, POSITIVE), w[v - 1], 1, false);
    solver.sortOptimizationLiterals(1);
    EXPECT_EQ(weightsOf(solver, 1), std::vector<uint64_t>({7, 5, 5, 2, 2, 1}));
    EXPECT_EQ(literalsOf(solver, 1), std::vector<int>({4, 2, 5, 1, 3, 6}));
}

TEST(OptimizationStore, SimplifyMovesTrueLiteralsIntoThePrecomputedCost)
{
    Solver solver;
    addVariables(solver, 5);
    solver.setLevels(1);
    uint64_t w[] = {3, 1, 4, 1, 5};
    for(unsigned v = 1; v <= 5; ++v) solver.addOptimizationLiteral(Literal(v, POSITIVE), w[v - 1], 0, false);
    // The true literals 2 and 3 leave the store and add 1 + 4 = 5 to the precomputed cost. Literal
    // 5 is false and costs nothing, but it stays stored beside the undecided 1 and 4.
    ASSERT_TRUE(solver.addClause(Literal(2, POSITIVE)));
    ASSERT_TRUE(solver.addClause(Literal(3, POSITIVE)));
    ASSERT_TRUE(solver.addClause(Literal(5, NEGATIVE)));
    ASSERT_TRUE(solver.preprocessing());
    solver.simplifyOptimizationLiterals(0);
    EXPECT_EQ(literalsOf(solver, 0), std::vector<int>({1, 4, 5}));
    EXPECT_EQ(solver.getPrecomputedCost(0), 5u);
    // The cost of a model includes the precomputed part, so the removed literals are still paid
    // for, and only once.
    EXPECT_EQ(solver.computeCostOfModel(0), 5u);
}

TEST(OptimizationStore, CostCountsRemovedButNotAuxiliaryLiterals)
{
    Solver solver;
    addVariables(solver, 4);
    solver.setLevels(2);
    solver.addOptimizationLiteral(Literal(1, POSITIVE), 2, 0, false);
    solver.addOptimizationLiteral(Literal(2, POSITIVE), 3, 0, false);
    // The last argument marks the literal as auxiliary: it is true below, yet its weight 10 must
    // not appear in the cost.
    solver.addOptimizationLiteral(Literal(3, POSITIVE), 10, 0, true);
    solver.addOptimizationLiteral(Literal(4, NEGATIVE), 7, 1, false);
    // False, because variable 1 is made true; level 1 therefore costs 7 and not 107.
    solver.addOptimizationLiteral(Literal(1, NEGATIVE), 100, 1, false);
    for(unsigned v = 1; v <= 3; ++v) ASSERT_TRUE(solver.addClause(Literal(v, POSITIVE)));
    ASSERT_TRUE(solver.addClause(Literal(4, NEGATIVE)));
    ASSERT_TRUE(solver.preprocessing());
    // Marks the literal of weight 3 as removed but leaves it in the store. It still counts, so
    // level 0 costs 2 + 3 = 5.
    solver.getOptimizationLiteral(0, 1).removed = 1;
    EXPECT_EQ(solver.computeCostOfModel(0), 5u);
    EXPECT_EQ(solver.computeCostOfModel(1), 7u);
    Vector<Cost> costs;
    // This overload fills one entry per level, with the level as index.
    solver.computeCostOfModel(costs);
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_EQ(costs[0], 5u);
    EXPECT_EQ(costs[1], 7u);
}

TEST(OptimizationStore, PreferredChoicesAreTheComplementsOfUnassignedLiterals)
{
    Solver solver;
    addVariables(solver, 3);
    solver.setLevels(1);
    solver.addOptimizationLiteral(Literal(1, POSITIVE), 1, 0, false);
    solver.addOptimizationLiteral(Literal(2, NEGATIVE), 1, 0, false);
    solver.addOptimizationLiteral(Literal(3, POSITIVE), 1, 0, false);
    // Literal 1 is already true, so there is nothing left to choose for it and it gets no
    // preferred choice.
    ASSERT_TRUE(solver.addClause(Literal(1, POSITIVE)));
    ASSERT_TRUE(solver.preprocessing());
    solver.addPreferredChoicesFromOptimizationLiterals(0);
    const Vector<Literal>& pref = solver.getChoiceHeuristic()->preferredChoices;
    ASSERT_EQ(pref.size(), 2u);
    // A stored literal costs its weight when true, so the preferred choice makes it false: "not 2"
    // gives 2, and 3 gives "not 3", in stored order.
    EXPECT_EQ(pref[0], Literal(2, POSITIVE));
    EXPECT_EQ(pref[1], Literal(3, NEGATIVE));
    solver.removePrefChoices();
    EXPECT_TRUE(solver.getChoiceHeuristic()->preferredChoices.empty());
}
