// The reader's own structures: the rule dictionary, the dependency graph and
// the weight-constraint records.
#include <gtest/gtest.h>

#include <random>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/strong_components.hpp>
#include <set>
#include "DependencyGraph.h"
#include "Solver.h"
#include "input/AtomData.h"
#include "input/NormalRule.h"
#include "input/WeightConstraintRule.h"
#include "stl/Trie.h"

namespace
{
// Returns UINT_MAX for a sequence not seen before, otherwise the label it received when first
// stored.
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
    // Labels count up from 1 in order of first insertion, so this sequence has label 1 and {2, 3},
    // stored third, has label 3. Repeats use up no label, which leaves four in total.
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
    // Marking stores the path 5, -6 as a complete sequence and closes the insertion without
    // endInsertion(). The same two elements are then a repeat, while extending them by 7 is new.
    trie.markCurrent();  // a rule given up after these elements
    EXPECT_FALSE(trie.isInserting());
    EXPECT_NE(insert(trie, {5, -6}), UINT_MAX);
    EXPECT_EQ(insert(trie, {5, -6, 7}), UINT_MAX);

    trie.disable();
    EXPECT_TRUE(trie.isDisabled());
    // {5, -6, 7} was stored just above, yet a disabled trie reports it as new, and does so again
    // on the next call.
    EXPECT_EQ(insert(trie, {5, -6, 7}), UINT_MAX);
    EXPECT_EQ(insert(trie, {5, -6, 7}), UINT_MAX);

    Trie cleared;
    insert(cleared, {1, 2});
    cleared.clear();
    EXPECT_EQ(insert(cleared, {1, 2}), UINT_MAX);
}

TEST(GringoTrie, ManySequencesThroughTableGrowthAndClear)
{
    // Enough nodes to grow the edge table many times; sequences share
    // prefixes and use both signs.  The trie must agree with a set.
    std::mt19937 rng(12345);
    for(int round = 0; round < 2; ++round) {
        Trie trie;
        std::set<std::vector<int>> seen;
        for(int i = 0; i < 20000; ++i) {
            // Lengths run from 1 to 5 and elements from 1 to 40 with either sign, so no sequence
            // is empty and no element is 0.
            std::vector<int> sequence(1 + rng() % 5);
            for(int& e : sequence)
                e = static_cast<int>(rng() % 40 + 1) * (rng() % 2 ? 1 : -1);
            trie.startInsertion();
            for(int e : sequence)
                trie.addElement(e);
            bool repeat = trie.endInsertion() != UINT_MAX;
            // The set's insert reports true for a new sequence, hence the negation. Both
            // containers must agree after every step, not just at the end.
            ASSERT_EQ(repeat, !seen.insert(sequence).second);
        }
        EXPECT_EQ(trie.getNumberOfLabels(), seen.size());
        trie.clear();
        // The one node left after clearing is the root. A sequence stored earlier must then count
        // as new.
        EXPECT_EQ(trie.numberOfNodes(), 1u);
        trie.startInsertion();
        for(int e : *seen.begin())
            trie.addElement(e);
        EXPECT_EQ(trie.endInsertion(), UINT_MAX);
    }
}

TEST(GringoDependencyGraph, NumbersComponentsAsBoostDoes)
{
    // Random graphs with the reader's edges into vertex 0: the components and
    // their numbering must be those of boost's strong_components.
    std::mt19937 rng(777);
    Solver solver;
    for(int round = 0; round < 200; ++round) {
        // At least two vertices are needed, since the edges below draw their ends from 1 to n - 1
        // with a modulus of n - 1.
        const unsigned n = 2 + rng() % 60;
        const unsigned m = rng() % (3 * n);
        DependencyGraph graph(solver);
        boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS> reference;
        // These edges also create every vertex in both graphs, even one that gets no random edge.
        // Vertex 0 has no outgoing edge, so it is a component by itself.
        for(unsigned v = 1; v < n; ++v) {
            graph.addEdge(v, 0);
            boost::add_edge(v, 0, reference);
        }
        for(unsigned e = 0; e < m; ++e) {
            // Self-loops and parallel edges can occur here and must not change the components.
            unsigned from = 1 + rng() % (n - 1), to = 1 + rng() % (n - 1);
            graph.addEdge(from, to);
            boost::add_edge(from, to, reference);
        }
        graph.computeStrongConnectedComponents();
        std::vector<unsigned> componentOf(boost::num_vertices(reference));
        unsigned count = boost::strong_components(reference, boost::make_iterator_property_map(
                                                                 componentOf.begin(), boost::get(boost::vertex_index, reference)));
        ASSERT_EQ(graph.numberComponents(), count);
        // Comparing the numbers themselves, not just the grouping, also checks the order in which
        // components are completed.
        for(unsigned c = 0; c < count; ++c)
            for(unsigned v : graph.getComponent(c))
                ASSERT_EQ(componentOf[v], c);
    }
}

TEST(GringoDependencyGraph, LongPathWithACycleAtItsEnd)
{
    // A path of 300000 vertices into a cycle: no recursion, one cyclic
    // component (the last two vertices), completed first.
    Solver solver;
    DependencyGraph graph(solver);
    const unsigned n = 300000;
    for(unsigned v = 1; v < n; ++v)
        graph.addEdge(v, v + 1);
    // This edge back from n to n - 1 closes the cycle. Vertex 0 has no edges but still counts,
    // giving n + 1 vertices. Its component, the cycle and the n - 2 single vertices make n
    // components.
    graph.addEdge(n, n - 1);
    graph.computeStrongConnectedComponents();
    EXPECT_FALSE(graph.tight());
    EXPECT_EQ(graph.numberOfVertices(), n + 1);
    EXPECT_EQ(graph.numberComponents(), n);
    // Component 0 is vertex 0. The cycle is completed next because the path leads into it, then
    // the path is completed backwards from n - 2.
    EXPECT_EQ(graph.getComponent(1), (std::vector<unsigned>{n - 1, n}));
    EXPECT_EQ(graph.getComponent(2), (std::vector<unsigned>{n - 2}));

    std::vector<DependencyGraph::Edge> edges = {{0, 1}, {1, 2}, {2, 0}};  // 0 -> 1 -> 2 -> 0, 3 alone
    std::vector<unsigned> componentOf;
    // The static form works on a plain edge list with the vertex count given separately, so vertex
    // 3, which has no edge, still receives a component.
    EXPECT_EQ(DependencyGraph::strongComponents(4, edges, componentOf), 2u);
    EXPECT_EQ(componentOf, (std::vector<unsigned>{0, 0, 0, 1}));
}

TEST(GringoRecords, RuleLiteralsBeyondTheirRoomAndAtomRecordsAcrossChunks)
{
    NormalRule* rule = NormalRule::create(2, 2);
    // The 37 atoms from 3 to 39 follow the head, making 38 literals. Growing must keep the earlier
    // ones in place, so index i holds atom i + 2.
    for(Var v = 3; v < 40; ++v)
        rule->addPositiveLiteral(v);
    ASSERT_EQ(rule->size(), 38u);
    EXPECT_TRUE(NormalRule::isPossiblySupportedHead((*rule)[0]));
    for(unsigned i = 1; i < rule->size(); ++i)
        EXPECT_EQ((*rule)[i], NormalRule::posBodyLiteral(i + 2));
    NormalRule* copy = NormalRule::copy(*rule);
    // Removal fills the gap with the last literal, so the order of the body is not kept: 39 moves
    // to index 1. The copy has its own literals and still holds 3 there.
    rule->removeLiteral(1);
    EXPECT_EQ((*rule)[1], NormalRule::posBodyLiteral(39));
    EXPECT_EQ((*copy)[1], NormalRule::posBodyLiteral(3));
    // remove() marks the rule but does not free it, so the delete below is still needed.
    rule->remove();
    EXPECT_TRUE(rule->isRemoved());
    delete rule;
    delete copy;

    AtomDataTable table;
    table.push_back();
    // This pointer is held while the table grows to 10000 records. Growth must not move existing
    // records, or pointers kept elsewhere would dangle.
    AtomData* early = &table[0];
    early->numberOfHeadOccurrences = 7;
    for(unsigned i = 1; i < 10000; ++i) {
        table.push_back();
        table[i].readNormalRule_headAtoms = i;
    }
    EXPECT_EQ(table.size(), 10000u);
    EXPECT_EQ(&table[0], early);
    EXPECT_EQ(table[0].numberOfHeadOccurrences, 7u);
    EXPECT_EQ(table[9999].readNormalRule_headAtoms, 9999u);
    EXPECT_FALSE(table[5000].hasWeightConstraints());
    // Asking for the weight-constraint lists creates them on first use, so a check that should
    // leave the record unchanged must call hasWeightConstraints() instead.
    table[5000].weightConstraints().positionsInPosWeightConstraints.push_back(3);
    EXPECT_TRUE(table[5000].hasWeightConstraints());
    table.clear();
    EXPECT_EQ(table.size(), 0u);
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
        // Vertex 3 depends on itself but remains a component of one vertex, so the graph is tight,
        // with vertices 0 to 4 giving five components.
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
        // Components of one vertex are filtered out, leaving the cycles in completion order. {4,
        // 5} comes before {2, 3} because a component is finished after those it reaches.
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
    // Literals and weights are parallel vectors and must be moved together. Weight 4 brings -4, 6,
    // 9 in their original order, then come -7 with weight 2 and 3, 5, 8 with weight 1.
    rule.sort();
    EXPECT_EQ(rule.literals, (std::vector<int>{-4, 6, 9, -7, 3, 5, 8}));
    EXPECT_EQ(rule.weights, (std::vector<uint64_t>{4, 4, 4, 2, 1, 1, 1}));
    EXPECT_FALSE(rule.canBeAClause());
    WeightConstraintRule equal(2, 2);
    equal.addLiteral(3, 2);
    equal.addLiteral(-4, 2);
    EXPECT_TRUE(equal.canBeAClause());
}
