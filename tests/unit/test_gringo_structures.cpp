// The reader's own structures: the rule dictionary, the dependency graph and
// the weight-constraint records.
#include <gtest/gtest.h>

#include "DependencyGraph.h"
#include "Solver.h"
#include "input/WeightConstraintRule.h"
#include "stl/Trie.h"

namespace
{
unsigned insert(Trie& trie, std::initializer_list<int> sequence)
{
    trie.startInsertion();
    for(int e : sequence)
        trie.addElement(e);
    return trie.endInsertion();
}
}

TEST(GringoTrie, RecognisesRepeatedSequencesOnly)
{
    Trie trie;
    EXPECT_EQ(insert(trie, {2, 3, -4}), UINT_MAX);
    EXPECT_EQ(insert(trie, {2, -4, 3}), UINT_MAX);  // same atoms, other order
    EXPECT_EQ(insert(trie, {2, 3}), UINT_MAX);      // a prefix is a sequence of its own
    EXPECT_EQ(insert(trie, {2, 3, 4}), UINT_MAX);   // other sign
    EXPECT_EQ(insert(trie, {2, 3, -4}), 1u);
    EXPECT_EQ(insert(trie, {2, 3}), 3u);
    EXPECT_EQ(trie.getNumberOfLabels(), 4u);
}

TEST(GringoTrie, MarkedPrefixIsARepeatAndDisabledTrieIgnoresEverything)
{
    Trie trie;
    trie.startInsertion();
    trie.addElement(5);
    trie.addElement(-6);
    trie.markCurrent();  // a rule given up after these elements
    EXPECT_FALSE(trie.isInserting());
    EXPECT_NE(insert(trie, {5, -6}), UINT_MAX);
    EXPECT_EQ(insert(trie, {5, -6, 7}), UINT_MAX);

    trie.disable();
    EXPECT_TRUE(trie.isDisabled());
    EXPECT_EQ(insert(trie, {5, -6, 7}), UINT_MAX);
    EXPECT_EQ(insert(trie, {5, -6, 7}), UINT_MAX);

    Trie cleared;
    insert(cleared, {1, 2});
    cleared.clear();
    EXPECT_EQ(insert(cleared, {1, 2}), UINT_MAX);
}

TEST(GringoDependencyGraph, ComponentsInCompletionOrderAndTightness)
{
    Solver solver;
    {
        // Only one-vertex components (a self-loop does not count): tight.
        DependencyGraph graph(solver);
        for(unsigned v = 1; v <= 4; ++v)
            graph.addEdge(v, 0);
        graph.addEdge(2, 3);
        graph.addEdge(3, 3);
        graph.addEdge(4, 2);
        graph.computeStrongConnectedComponents();
        EXPECT_TRUE(graph.tight());
        EXPECT_EQ(graph.numberComponents(), 5u);
    }
    {
        // {2,3} with 3 -> 4 into {4,5}: the second cycle is completed first.
        DependencyGraph graph(solver);
        for(unsigned v = 1; v <= 6; ++v)
            graph.addEdge(v, 0);
        graph.addEdge(2, 3);
        graph.addEdge(3, 2);
        graph.addEdge(3, 2);  // parallel edge: no change
        graph.addEdge(3, 4);
        graph.addEdge(4, 5);
        graph.addEdge(5, 4);
        graph.addEdge(6, 2);  // reaches the cycle, is not on it
        graph.computeStrongConnectedComponents();
        EXPECT_FALSE(graph.tight());
        std::vector<std::vector<unsigned>> cyclic;
        for(unsigned i = 0; i < graph.numberComponents(); ++i)
            if(graph.getComponent(i).size() >= 2)
                cyclic.push_back(graph.getComponent(i));
        ASSERT_EQ(cyclic.size(), 2u);
        EXPECT_EQ(cyclic[0], (std::vector<unsigned>{4, 5}));
        EXPECT_EQ(cyclic[1], (std::vector<unsigned>{2, 3}));
    }
}

TEST(GringoWeightConstraintRule, SortIsStableByNonIncreasingWeight)
{
    WeightConstraintRule rule(2, 5);
    int lits[] = {3, -4, 5, 6, -7, 8, 9};
    uint64_t weights[] = {1, 4, 1, 4, 2, 1, 4};
    for(unsigned i = 0; i < 7; ++i)
        rule.addLiteral(lits[i], weights[i]);
    rule.sort();
    EXPECT_EQ(rule.literals, (std::vector<int>{-4, 6, 9, -7, 3, 5, 8}));
    EXPECT_EQ(rule.weights, (std::vector<uint64_t>{4, 4, 4, 2, 1, 1, 1}));
    EXPECT_FALSE(rule.canBeAClause());
    WeightConstraintRule equal(2, 2);
    equal.addLiteral(3, 2);
    equal.addLiteral(-4, 2);
    EXPECT_TRUE(equal.canBeAClause());
}
