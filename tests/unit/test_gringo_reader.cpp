// The ground-program reader: rule records, repeated rules and literals,
// simplification while reading, completion clauses.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Solver.h"
#include "input/GringoNumericFormat.h"
#include "util/Istream.h"
#include "util/VariableNames.h"

namespace
{
// Holds the part after the symbol table: empty B+ and B- lists, then the number of models. The
// caller must supply both zeros before it, one ending the rules and one ending the symbol table.
const char* EMPTY_TAIL = "B+\n0\nB-\n0\n1\n";

// Each test gets a new solver and a reader bound to it. Tests choose how far reading goes: rules()
// stops after the rule section, program() adds the trailing sections and the closing step, parse()
// runs everything through to the engine's clauses. The solver must stay declared before the
// reader, because members are built in declaration order and the reader takes a reference to it.
class GringoReader : public ::testing::Test
{
protected:
    Solver solver;
    GringoNumericFormat reader{solver};

    // Stops at the 0 that ends the rules, so records can be checked before atoms without support
    // are made false. The result is false when the rules contradict each other.
    bool rules(const std::string& text)
    {
        std::istringstream in(text);
        Istream input(in);
        return reader.readRuleSection(input);
    }

    // Rule section, trailing sections and the closing simplification.
    bool program(const std::string& text)
    {
        std::istringstream in(text);
        Istream input(in);
        // A conflict in the rules ends the run here, with the trailing sections left unread.
        if(!reader.readRuleSection(input))
            return false;
        reader.readTrailingSections(input);
        return reader.closeReading();
    }

    // Returns nothing, so callers check solver.conflictDetected() themselves.
    void parse(const std::string& text)
    {
        std::istringstream in(text);
        Istream input(in);
        reader.parse(input);
    }

    // A record as text: h head, u unsupported head, - not a, nn not not a,
    // + positive atom, t positive atom that is true.
    static std::string show(const NormalRule& rule)
    {
        std::string out;
        for(unsigned i = 0; i < rule.size(); ++i) {
            Literal l = rule[i];
            // The predicates are tried in this order and "t" is what remains, so a positive body
            // atom already known to be true must fail isPosBody to be shown as "t". For example,
            // "5 :- 4" with 4 true gives "h5 t4".
            std::string role = NormalRule::isPossiblySupportedHead(l) ? "h"
                : NormalRule::isUnsupportedHead(l) ? "u"
                : NormalRule::isNegBody(l) ? "-"
                : NormalRule::isDoubleNegBody(l) ? "nn"
                : NormalRule::isPosBody(l) ? "+" : "t";
            out += (out.empty() ? "" : " ") + role + std::to_string(l.getVariable());
        }
        return out;
    }

    // Removed rules can stay in the reader's list, marked, until a cleaning pass, so they are
    // skipped here. The others keep their storage order, which the expected vectors rely on.
    std::vector<std::string> records() const
    {
        std::vector<std::string> out;
        for(unsigned i = 0; i < reader.numberOfNormalRules(); ++i)
            if(!reader.getNormalRule(i).isRemoved())
                out.push_back(show(reader.getNormalRule(i)));
        return out;
    }

    // Counts the rules that can still support v. A head shown as "u" is not counted.
    unsigned support(Var v) const { return reader.getAtomData(v).numberOfHeadOccurrences; }
    // Being a fact is stronger than being true in the solver: a constraint can make an atom true
    // while it still needs a rule to support it.
    bool fact(Var v) const { return reader.getAtomData(v).supported; }

    // The engine's clauses as sorted signed numbers.
    std::set<std::vector<int>> clauses()
    {
        // Sorting each clause and collecting them in a set makes the comparison independent of
        // literal and clause order. Equal clauses collapse into one.
        std::set<std::vector<int>> out;
        for(unsigned i = 0; i < solver.numberOfClauses(); ++i) {
            std::vector<int> c;
            for(unsigned j = 0; j < solver.getClause(i)->size(); ++j)
                c.push_back((*solver.getClause(i))[j].getId());
            std::sort(c.begin(), c.end());
            out.insert(c);
        }
        return out;
    }
};
}

TEST_F(GringoReader, AtomOneIsFalseFromTheStart)
{
    // Atom 1 serves as the false head: a rule such as "1 1 1 0 2" is the constraint ":- 2". The
    // two atom records are those at indices 0 and 1.
    EXPECT_TRUE(solver.isFalse(Var(1)));
    EXPECT_EQ(reader.numberOfAtomData(), 2u);
}

TEST_F(GringoReader, RepeatedAndContradictoryLiteralsInBasicRules)
{
    // After the head come the body size, the number of negative literals, the negative atoms and
    // then the positive ones. So the third rule is "5 :- not 3, 3", whose body cannot hold, and
    // the fourth is "6 :- 6", which supports nothing. Both are dropped.
    ASSERT_TRUE(rules("1 2 2 0 3 3\n1 4 2 2 3 3\n1 5 2 1 3 3\n1 6 1 0 6\n0\n"));
    EXPECT_EQ(records(), (std::vector<std::string>{"h2 +3", "h4 -3"}));
    EXPECT_EQ(solver.numberOfClauses(), 0u);
    EXPECT_EQ(support(5), 0u);
    EXPECT_EQ(support(6), 0u);
}

TEST_F(GringoReader, RuleWithItsHeadInTheNegativeBodyIsAConstraint)
{
    // "2 :- not 2" rules out 2 being false but gives 2 no support, so 2 becomes true and no record
    // is stored.
    ASSERT_TRUE(rules("1 2 1 1 2\n0\n"));
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(solver.isTrue(Var(2)));
}

TEST_F(GringoReader, RepeatedBasicRulesAreStoredOnce)
{
    ASSERT_TRUE(rules("1 2 1 0 3\n1 2 2 0 3 4\n1 2 2 0 4 3\n1 2 1 0 3\n0\n"));
    // The dictionary compares literals in reading order, so "3 4" and "4 3" count as different
    // bodies. Both are stored and both add to the support of 2.
    EXPECT_EQ(records(), (std::vector<std::string>{"h2 +3", "h2 +3 +4", "h2 +4 +3"}));
    EXPECT_TRUE(reader.hasUsedDictionary());
    EXPECT_EQ(support(2), 3u);
}

TEST_F(GringoReader, BodiesOfFactsAndTrueAtoms)
{
    // The body is a fact: the head becomes one, nothing is stored.
    ASSERT_TRUE(rules("1 3 0 0\n1 2 1 0 3\n"
                      // 4 is true (":- not 4") but no fact: 5 is asserted and its rule kept.
                      "3 1 6 0 0\n1 4 1 0 6\n1 1 1 1 4\n1 5 1 0 4\n0\n"));
    EXPECT_TRUE(fact(2));
    EXPECT_TRUE(solver.isTrue(Var(5)));
    EXPECT_FALSE(fact(4));
    EXPECT_FALSE(fact(5));
    // The choice on 6 is stored as "6 :- not not 6". Atom 4 keeps its rule because 4 still needs 6
    // as support.
    EXPECT_EQ(records(), (std::vector<std::string>{"h6 nn6", "h4 +6", "h5 t4"}));
}

TEST_F(GringoReader, TrueChoiceHeadBecomesAFact)
{
    // Unlike in the test above, 4 is the head of a choice with an empty body. Once ":- not 4"
    // makes it true, nothing else is needed to support it, so it becomes a fact and so does 5.
    ASSERT_TRUE(rules("3 1 4 0 0\n1 1 1 1 4\n1 5 1 0 4\n0\n"));
    EXPECT_TRUE(fact(4));
    EXPECT_TRUE(fact(5));
    EXPECT_TRUE(records().empty());
}

TEST_F(GringoReader, ChoiceRulesWithHeadsInTheBody)
{
    ASSERT_TRUE(rules("3 2 2 3 1 0 2\n3 2 4 5 1 1 4\n3 2 6 7 1 0 7\n0\n"));
    // Each remaining choice head gets its own record. Head 2 goes because it needs itself, and
    // head 4 because choosing it would contradict "not 4". Head 7 goes like 2.
    EXPECT_EQ(records(), (std::vector<std::string>{"h3 +2 nn3", "h5 -4 nn5", "h6 +7 nn6"}));
}

TEST_F(GringoReader, ChoiceRuleWithFalseHeadsStoresNothing)
{
    ASSERT_TRUE(rules("1 1 1 0 2\n3 1 2 1 0 3\n3 1 4 0 0\n0\n"));
    EXPECT_EQ(records(), (std::vector<std::string>{"h4 nn4"}));
}

TEST_F(GringoReader, DisjunctiveRules)
{
    // A fact among the heads; all heads false (a constraint ":- not 6");
    // "a | b :- not a" kept as "b :- not a".
    ASSERT_TRUE(rules("1 2 0 0\n8 2 2 3 1 0 4\n"
                      "1 1 1 0 4\n1 1 1 0 5\n8 2 4 5 1 1 6\n"
                      "8 2 7 8 1 1 7\n0\n"));
    EXPECT_EQ(records(), (std::vector<std::string>{"-7 h8"}));
    EXPECT_TRUE(solver.isTrue(Var(6)));
}

TEST_F(GringoReader, DisjunctionCountsOnlyASingleTrueHead)
{
    // A disjunctive rule supports a head only if its other heads are false. With 2 true, 3 gets no
    // support from "2 | 3 :- 4". With 5 and 6 both true, neither does.
    ASSERT_TRUE(rules("3 1 4 0 0\n1 1 1 1 2\n8 2 2 3 1 0 4\n"
                      "3 1 7 0 0\n1 1 1 1 5\n1 1 1 1 6\n8 2 5 6 1 0 7\n0\n"));
    EXPECT_EQ(records(), (std::vector<std::string>{"h4 nn4", "+4 h2 u3", "h7 nn7", "+7 u5 u6"}));
    EXPECT_EQ(support(2), 1u);
    EXPECT_EQ(support(3), 0u);
    EXPECT_EQ(support(5), 0u);
    EXPECT_EQ(support(6), 0u);
}

TEST_F(GringoReader, SatisfiedConstraintsAddNothing)
{
    // 2 false, 3 true; ":- 2, 4" and ":- not 3, 4" are satisfied, ":- 4, 5" is not.
    ASSERT_TRUE(rules("1 1 1 0 2\n1 1 1 1 3\n1 1 2 0 2 4\n1 1 2 1 3 4\n1 1 2 0 4 5\n0\n"));
    EXPECT_EQ(clauses(), (std::set<std::vector<int>>{{-5, -4}}));
}

TEST_F(GringoReader, FactsReachRulesReadBeforeAndAfter)
{
    // "2 :- 3" is stored while 3 is open, then resolved when the fact arrives. "4 :- 3" is
    // resolved as it is read.
    ASSERT_TRUE(rules("1 2 1 0 3\n1 3 0 0\n1 4 1 0 3\n0\n"));
    EXPECT_TRUE(fact(2));
    EXPECT_TRUE(fact(4));
    EXPECT_TRUE(records().empty());
}

TEST_F(GringoReader, HeadFalseWhileBodyTrueIsAConflict)
{
    // ":- not 3" makes 3 true and with it 2, so the last rule, ":- 2", contradicts the state
    // reached.
    EXPECT_FALSE(rules("3 1 3 0 0\n1 2 1 0 3\n1 1 1 1 3\n1 1 1 0 2\n0\n"));
    EXPECT_TRUE(solver.conflictDetected());
}

TEST_F(GringoReader, FalseHeadLeavesTheOtherHeadForced)
{
    // {c}. a | b :- c. :- not c. :- b.  gives a.
    ASSERT_TRUE(rules("3 1 4 0 0\n8 2 2 3 1 0 4\n1 1 1 1 4\n1 1 1 0 3\n0\n"));
    EXPECT_TRUE(solver.isTrue(Var(2)));
}

TEST_F(GringoReader, AtomsWithoutSupportBecomeFalse)
{
    ASSERT_TRUE(program(std::string("1 2 1 0 3\n3 1 4 0 0\n0\n0\n") + EMPTY_TAIL));
    // No rule has 3 as head, so it becomes false. That removes the body of the sole rule for 2,
    // which falls next, while the choice keeps 4 open.
    EXPECT_TRUE(solver.isFalse(Var(3)));
    EXPECT_TRUE(solver.isFalse(Var(2)));
    EXPECT_TRUE(solver.isUndefined(Var(4)));
    EXPECT_EQ(support(4), 1u);
}

TEST_F(GringoReader, TrueAtomWithOneSupportForcesItsBody)
{
    // a :- b, not c. {b}. {c}.  with a in the true-atom list.
    ASSERT_TRUE(program("1 2 2 1 4 3\n3 1 3 0 0\n3 1 4 0 0\n0\n0\nB+\n2\n0\nB-\n0\n1\n"));
    // The B+ list makes 2 true and one rule supports it, so that whole body must hold: 3 true and
    // 4 false.
    EXPECT_TRUE(solver.isTrue(Var(3)));
    EXPECT_TRUE(solver.isFalse(Var(4)));
}

TEST_F(GringoReader, TrueDisjunctiveHeadForcesBodyAndOtherHeadFalse)
{
    ASSERT_TRUE(program("8 2 2 3 1 0 4\n3 1 4 0 0\n0\n0\nB+\n2\n0\nB-\n0\n1\n"));
    EXPECT_TRUE(solver.isTrue(Var(4)));
    EXPECT_TRUE(solver.isFalse(Var(3)));
}

TEST_F(GringoReader, TrueAtomWithoutSupportIsAConflict)
{
    EXPECT_FALSE(program("3 1 2 0 0\n0\n0\nB+\n3\n0\nB-\n0\n1\n"));
}

TEST_F(GringoReader, ExternalAtomsBecomeFreeChoices)
{
    // Atoms 2 and 3 have no rules and would become false at closing. Listing them under E gives
    // each a choice record instead.
    ASSERT_TRUE(program("0\n0\nB+\n0\nB-\n0\nE\n2\n3\n0\n1\n"));
    EXPECT_EQ(records(), (std::vector<std::string>{"h2 nn2", "h3 nn3"}));
    EXPECT_TRUE(solver.isUndefined(Var(2)));
    EXPECT_TRUE(solver.isUndefined(Var(3)));
}

TEST_F(GringoReader, CleanDataRunsOncePerBatchOfRules)
{
    reader.setCleanDataThreshold(2);
    // Two records, then rules that add none: the count stays at 2.
    ASSERT_TRUE(rules("3 1 2 0 0\n3 1 3 0 0\n1 1 1 0 4\n1 1 1 0 5\n1 1 1 0 6\n1 1 1 0 7\n"
                      "3 1 8 0 0\n3 1 9 0 0\n1 1 1 0 10\n0\n"));
    EXPECT_EQ(reader.getNumberOfCleanData(), 2u);
    EXPECT_EQ(records().size(), 4u);
}

TEST_F(GringoReader, CleanDataFreesRemovedRecords)
{
    reader.setCleanDataThreshold(2);
    // The record of "2 :- 3" disappears when 3 becomes false.
    ASSERT_TRUE(rules("1 2 1 0 3\n1 1 1 0 3\n3 1 4 0 0\n1 1 1 0 5\n0\n"));
    EXPECT_EQ(reader.getNumberOfCleanData(), 1u);
    EXPECT_EQ(reader.numberOfNormalRules(), 1u);
    // The head list of atom 2 must lose its entry along with the record, or it would refer to a
    // freed rule.
    EXPECT_EQ(reader.getAtomData(2).headOccurrences.size(), 0u);
}

TEST_F(GringoReader, CompletionWithAndWithoutAuxiliaryVariables)
{
    // 2 :- 3.  2 :- 4, 5.  2 :- 6.  {3;4;5;6}.
    parse("1 2 1 0 3\n1 2 2 0 4 5\n1 2 1 0 6\n3 4 3 4 5 6 0 0\n0\n0\nB+\n0\nB-\n0\n1\n");
    ASSERT_FALSE(solver.conflictDetected());
    // Atoms 1..6, then the auxiliary variable 7 for the body 4, 5.
    ASSERT_EQ(solver.numberOfVariables(), 8u);
    EXPECT_EQ(clauses(), (std::set<std::vector<int>>{
        {-5, -4, 7}, {-7, 4}, {-7, 5},          // 7 <-> 4 and 5
        {-2, 3, 6, 7}, {-3, 2}, {-7, 2}, {-6, 2} // 2 <-> 3 or 7 or 6
    }));
}

TEST_F(GringoReader, SymbolTableNamesAreTheRestOfTheirLine)
{
    // CRLF line ends are line ends; blanks inside a name are kept.
    parse("1 2 0 0\r\n3 1 3 0 0\r\n0\r\n2 a\r\n3 b, c\r\n0\r\nB+\r\n0\r\nB-\r\n0\r\n1\r\n");
    ASSERT_FALSE(solver.conflictDetected());
    EXPECT_EQ(VariableNames::getName(2), "a");
    EXPECT_EQ(VariableNames::getName(3), "b, c");
}

namespace
{
// Builds its own solver and reader because it runs in the child process of a death test, outside
// the fixture.
void parseText(const char* text)
{
    Solver solver;
    GringoNumericFormat reader(solver);
    std::istringstream in(text);
    Istream input(in);
    reader.parse(input);
}
}

TEST(GringoReaderDeathTest, MalformedTrailingSections)
{
    struct Case { const char* text; const char* message; };
    // The messages are regular expressions, hence the escaped dots and plus sign. In the first
    // case the name of 2 must not be taken from the next line, "3 b". In the last, the whole text
    // is 28 bytes long, the size the message reports.
    const Case cases[] = {
        {"1 2 0 0\n1 3 0 0\n0\n2\n3 b\n0\nB+\n0\nB-\n0\n1\n", "Missing name of atom 2 in the symbol table\\."},
        {"1 2 0 0\n0\n2 \r\n0\nB+\n0\nB-\n0\n1\n", "Missing name of atom 2 in the symbol table\\."},
        {"0\n0\nB-\n0\nB-\n0\n1\n", "Unexpected symbol: expected the marker B\\+\\."},
        {"0\n0\nB+\n0\nB\n0\n1\n", "Unexpected symbol: expected the marker B-\\."},
        {"0\n0\nB+\n0\nB-\n0\n10\n", "read error message number 10"},
        {"0\n0\nB+\n0\nB-\n0\n1\n0\n", "expected the end of input after the number of models\\."},
        {"1,2,0,0\n0\n0\nB+\n0\nB-\n0\n1\n", "Unexpected symbol after a number"},
        {"1 20000 0 0\n0\n0\nB+\n0\nB-\n0\n1\n", "Atom 20000 is far beyond what an input of 28 bytes can use"},
    };
    for(const Case& c : cases)
        EXPECT_EXIT(parseText(c.text), testing::ExitedWithCode(100), c.message) << c.text;
}
