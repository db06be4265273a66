// Weight constraints and minimize statements in the ground-program reader:
// optimization levels, fresh heads, the rewriting of weight constraints on
// positive cycles into normal rules, the aggregates handed to the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Aggregate.h"
#include "Solver.h"
#include "input/GringoNumericFormat.h"
#include "util/Istream.h"

namespace
{
const char* TAIL = "0\nB+\n0\nB-\n1\n0\n1\n";

class GringoWeights : public ::testing::Test
{
protected:
    Solver solver;
    GringoNumericFormat reader{solver};

    // Everything up to the translation (records still in place).
    bool read(const std::string& rules)
    {
        std::istringstream in(rules + TAIL);
        Istream input(in);
        if(!reader.readRuleSection(input))
            return false;
        reader.readTrailingSections(input);
        return reader.closeReading();
    }

    void parse(const std::string& rules)
    {
        std::istringstream in(rules + TAIL);
        Istream input(in);
        reader.parse(input);
    }

    // Live records as "head :- body", body atoms as +a, -a (not a), t (true).
    std::vector<std::string> records() const
    {
        std::vector<std::string> out;
        for(unsigned i = 0; i < reader.numberOfNormalRules(); ++i) {
            const NormalRule& rule = reader.getNormalRule(i);
            if(rule.isRemoved())
                continue;
            std::string head, body;
            for(unsigned j = 0; j < rule.size(); ++j) {
                Literal l = rule[j];
                std::string v = std::to_string(l.getVariable());
                if(NormalRule::isHead(l))
                    head += (head.empty() ? "" : "|") + v;
                else
                    body += std::string(" ") + (NormalRule::isNegBody(l) ? "-" : NormalRule::isPosBodyTrue(l) ? "t" : NormalRule::isPosBody(l) ? "+" : "nn") + v;
            }
            out.push_back(head + " :-" + body);
        }
        return out;
    }

    bool contains(const std::string& record) const
    {
        std::vector<std::string> all = records();
        return std::find(all.begin(), all.end(), record) != all.end();
    }
};
} // namespace

TEST_F(GringoWeights, MinimizeStatementsBecomeLevelsInReadingOrder)
{
    // minimize 2 not c, 0 a, 5 b, 1 a; then minimize 1 d, 1 d; then one of
    // zero weights only.
    parse("3 4 2 3 4 5 0 0\n"
          "6 0 4 1 4 2 3 2 2 0 5 1\n"
          "6 0 2 0 5 5 1 1\n"
          "6 0 1 0 2 0\n"
          "0\n2 a\n3 b\n4 c\n5 d\n");
    ASSERT_EQ(solver.numberOfLevels(), 3u);
    auto level = [&](unsigned l) {
        std::vector<std::pair<int, uint64_t> > out;
        for(unsigned i = 0; i < solver.numberOfOptimizationLiterals(l); ++i) {
            const OptimizationLiteralData& d = solver.getOptimizationLiteral(l, i);
            EXPECT_EQ(d.level, l);
            EXPECT_FALSE(d.aux);
            out.push_back(std::make_pair(d.lit.getId(), d.weight));
        }
        return out;
    };
    // Heaviest first, equal weights in reading order, the zero weight left out.
    EXPECT_EQ(level(0), (std::vector<std::pair<int, uint64_t> >{{3, 5}, {-4, 2}, {2, 1}}));
    EXPECT_EQ(level(1), (std::vector<std::pair<int, uint64_t> >{{5, 1}, {5, 1}}));
    EXPECT_TRUE(level(2).empty());
    EXPECT_TRUE(solver.isWeighted(0));
    EXPECT_FALSE(solver.isWeighted(1));
    EXPECT_FALSE(solver.isWeighted(2));
    EXPECT_TRUE(solver.isOptimizationLiteral(Literal(4, NEGATIVE)));
    EXPECT_TRUE(solver.isFrozen(4) && solver.isFrozen(5));
    for(unsigned l = 0; l < 3; ++l) EXPECT_EQ(solver.getPrecomputedCost(l), 0u);
}

TEST_F(GringoWeights, MinimizeWeightsAreSixtyFourBits)
{
    parse("3 1 2 0 0\n6 0 1 0 2 9000000000\n0\n2 a\n");
    ASSERT_EQ(solver.numberOfLevels(), 1u);
    ASSERT_EQ(solver.numberOfOptimizationLiterals(0), 1u);
    EXPECT_EQ(solver.getOptimizationLiteral(0, 0).weight, 9000000000u);
}

TEST_F(GringoWeights, UndecidedWeightRulesBecomeAggregates)
{
    // x :- 3 <= 2 a + 3 not c + 1 b (weights capped at the bound); y :- 2 {a, b, c}.
    parse("3 3 2 3 4 0 0\n5 6 3 3 1 4 2 3 5 2 1\n2 7 3 0 2 2 3 4\n0\n");
    ASSERT_EQ(solver.aggregates.size(), 2u);
    const Aggregate& x = *solver.aggregates[0];
    ASSERT_EQ(x.size(), 5u);
    EXPECT_EQ(x[1], Literal(6, NEGATIVE));
    EXPECT_EQ(x[2], Literal(4, NEGATIVE));
    EXPECT_EQ(x.getWeight(2), 3u);
    EXPECT_EQ(x[3], Literal(2, POSITIVE));
    EXPECT_EQ(x.getWeight(3), 2u);
    EXPECT_EQ(x[4], Literal(3, POSITIVE));
    EXPECT_EQ(x.getWeight(1), 4u);
    EXPECT_TRUE(solver.isFrozen(6) && solver.isFrozen(2) && solver.isFrozen(3) && solver.isFrozen(4));
    EXPECT_EQ(solver.aggregates[1]->size(), 5u);
}

TEST_F(GringoWeights, RepeatedVariablesAreMergedInTheAggregate)
{
    // x :- 4 <= 1 a + 2 a + 3 not a + 2 b + 1 c: a and not a always give
    // 3 together, so x :- 1 <= ... with the rest; y :- 2 {a, a, b}.
    parse("3 3 2 3 4 0 0\n5 5 4 5 1 2 2 2 3 4 3 1 2 2 1\n2 6 3 0 2 2 2 3\n0\n");
    ASSERT_EQ(solver.aggregates.size(), 2u);
    for(const Aggregate* a : solver.aggregates)
        for(unsigned i = 2; i < a->size(); ++i)
            for(unsigned j = 2; j < i; ++j)
                EXPECT_NE((*a)[i].getVariable(), (*a)[j].getVariable());
    const Aggregate& y = *solver.aggregates[1];
    ASSERT_EQ(y.size(), 4u);
    EXPECT_EQ(y[2], Literal(2, POSITIVE));
    EXPECT_EQ(y.getWeight(2), 2u);
}

TEST_F(GringoWeights, HeadWithOtherRulesGetsAFreshHead)
{
    // x :- 2 {a, b, c}.  x :- d.  {a; b; c; d}.
    ASSERT_TRUE(read("3 4 3 4 5 6 0 0\n2 2 3 0 2 3 4 5\n1 2 1 0 6\n0\n2 x\n"));
    ASSERT_EQ(reader.numberOfWeightConstraintRules(), 1u);
    const WeightConstraintRule& w = reader.getWeightConstraintRule(0);
    const Var aux = w.id;
    EXPECT_GT(aux, 6u);
    EXPECT_EQ(reader.getAtomData(aux).weightConstraintRule, &w);
    EXPECT_EQ(reader.getAtomData(2).weightConstraintRule, nullptr);
    EXPECT_TRUE(contains("2 :- +" + std::to_string(aux)));
    EXPECT_TRUE(contains("2 :- +6"));
    EXPECT_EQ(reader.getAtomData(2).numberOfHeadOccurrences, 2u);
}

TEST_F(GringoWeights, TrueHeadWithAnotherRuleForcesNothing)
{
    // x :- 2 {a, b, c}.  x :- d.  :- not x.  With d possible, a, b and c stay open.
    ASSERT_TRUE(read("3 4 3 4 5 6 0 0\n2 2 3 0 2 3 4 5\n1 2 1 0 6\n1 1 1 1 2\n0\n"));
    EXPECT_TRUE(solver.isTrue(Var(2)));
    for(Var v = 3; v <= 6; ++v) EXPECT_TRUE(solver.isUndefined(v)) << v;
}

// a :- 2 {b, c, e, f}.  b :- a.  c :- a.  {e; f}.  The counter atoms
// c(i, s) ("at least s among the first i literals") are 7 = c(1,1),
// 8 = c(2,1), 9 = c(2,2), 10 = c(3,1), 11 = c(3,2); a is c(4,2).
TEST_F(GringoWeights, WeightRuleOnAPositiveCycleBecomesACounterNetwork)
{
    ASSERT_TRUE(read("2 2 4 0 2 3 4 5 6\n1 3 1 0 2\n1 4 1 0 2\n3 2 5 6 0 0\n0\n2 a\n3 b\n4 c\n5 e\n6 f\n"));
    ASSERT_EQ(reader.numberOfWeightConstraintRules(), 1u);
    EXPECT_TRUE(reader.getWeightConstraintRule(0).isReplacedByClause());
    EXPECT_EQ(reader.getAtomData(2).weightConstraintRule, nullptr);
    EXPECT_EQ(reader.numberOfAtomData(), 12u);
    std::vector<std::string> network = {
        "7 :- +3",
        "8 :- +7", "8 :- +4", "9 :- +4 +7",
        "10 :- +8", "10 :- +5", "11 :- +9", "11 :- +5 +8",
        "2 :- +11", "2 :- +6 +10",
    };
    for(const std::string& r : network) EXPECT_TRUE(contains(r)) << r;
    EXPECT_EQ(records().size(), network.size() + 4);   // b :- a, c :- a, {e}, {f}
    EXPECT_EQ(reader.getAtomData(2).numberOfHeadOccurrences, 2u);
}

TEST_F(GringoWeights, CounterNetworkUsesTheCommonDivisorAndSkipsWhatCannotMatter)
{
    // a :- 4 <= 4 b + 2 c + 2 e, b :- a: weights 2, 1, 1 and bound 2.
    // c(1, s) for s in [max(1, 2 - 2), min(2, 2)]: 6 = c(1,1), 7 = c(1,2);
    // c(2, s) for s in [1, 2]: 8, 9; a = c(3, 2).
    ASSERT_TRUE(read("3 2 4 5 0 0\n5 2 4 3 0 3 4 5 4 2 2\n1 3 1 0 2\n0\n"));
    EXPECT_TRUE(reader.getWeightConstraintRule(0).isReplacedByClause());
    EXPECT_EQ(reader.numberOfAtomData(), 10u);
    for(const char* r : {"6 :- +3", "7 :- +3", "8 :- +6", "8 :- +4", "9 :- +7", "9 :- +4 +6", "2 :- +9", "2 :- +5 +8"})
        EXPECT_TRUE(contains(r)) << r;
}

TEST_F(GringoWeights, TrueBodyAtomKeepsTheCycleVisible)
{
    // :- not b.  {c}.  b :- a.  a :- 1 {b, c}: b is true (no fact) when the
    // weight rule is read; the network keeps it as a true body atom.
    ASSERT_TRUE(read("1 1 1 1 3\n3 1 4 0 0\n1 3 1 0 2\n2 2 2 0 1 3 4\n0\n"));
    ASSERT_EQ(reader.numberOfWeightConstraintRules(), 1u);
    EXPECT_TRUE(reader.getWeightConstraintRule(0).isReplacedByClause());
    EXPECT_TRUE(contains("5 :- t3"));
    EXPECT_TRUE(contains("2 :- t5"));
    EXPECT_TRUE(contains("2 :- +4"));
}

TEST_F(GringoWeights, WeightRuleOffTheCyclesStaysAWeightRule)
{
    // a :- 2 {b, c, e}, with b :- e: no cycle through a.
    ASSERT_TRUE(read("3 3 4 5 6 0 0\n1 3 1 0 6\n2 2 3 0 2 3 4 6\n0\n"));
    EXPECT_FALSE(reader.getWeightConstraintRule(0).isReplacedByClause());
    EXPECT_EQ(reader.getAtomData(2).weightConstraintRule, &reader.getWeightConstraintRule(0));
}
