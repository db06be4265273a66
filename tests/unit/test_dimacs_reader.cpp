#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>
#include <sstream>
#include <string>

#include "Solver.h"
#include "input/Dimacs.h"
#include "util/Istream.h"
#include "util/VariableNames.h"

namespace {

// A fresh engine (the name table restarts with it) with the text read into it.
struct Read
{
    explicit Read(const std::string& text)
    {
        VariableNames::clear();
        solver.reset(new Solver());
        dimacs.reset(new Dimacs(*solver));
        std::istringstream stream(text);
        Istream in(stream);
        dimacs->parse(in);
    }
    unsigned variables() const { return solver->numberOfVariables() - 1; }
    OptimizationLiteralData& soft(unsigned i) { return solver->getOptimizationLiteral(0, i); }

    std::unique_ptr<Solver> solver;
    std::unique_ptr<Dimacs> dimacs;
};

TEST(DimacsReader, CnfCreatesPrintableVariablesAsTheyAppear)
{
    Read r("p cnf 5 2\n1 -2 0\n2 4 0\n");
    EXPECT_FALSE(r.dimacs->isMaxsat());
    EXPECT_EQ(4u, r.variables());  // the header's 5 is only compared
    for (Var v = 1; v <= 4; ++v)
        EXPECT_TRUE(VariableNames::hasToBePrinted(v)) << v;
    EXPECT_EQ(2u, r.solver->numberOfClauses());
    EXPECT_FALSE(r.solver->isOptimizationProblem());
}

TEST(DimacsReader, CnfCleaningWhileReading)
{
    // 1 is a fact; (1 v 2) is satisfied; (-1 v 2 v 3 v 3) shortens to (2 v 3);
    // (2 v -2) is a tautology.
    Read r("p cnf 3 4\n1 0\n1 2 0\n-1 2 3 3 0\n2 -2 0\n");
    EXPECT_TRUE(r.solver->isTrue(Literal::newPositive(1)));
    ASSERT_EQ(1u, r.solver->numberOfClauses());
    Clause* c = r.solver->getClause(0);
    ASSERT_EQ(2u, c->size());
    EXPECT_EQ(Literal::newPositive(2), (*c)[0]);
    EXPECT_EQ(Literal::newPositive(3), (*c)[1]);
    EXPECT_FALSE(r.solver->conflictDetected());
}

// The occurrence lists after reading, as the literals of their clauses in
// list order (literal -> clauses).
std::map<int, std::vector<std::vector<int>>> occurrenceLists(Solver& solver)
{
    std::map<int, std::vector<std::vector<int>>> lists;
    for (Var v = 1; v < solver.numberOfVariables(); ++v)
        for (Literal l : {Literal::newPositive(v), Literal::newNegative(v)}) {
            const OccurrenceList& occ = solver.getDataStructure(l).variableAllOccurrences;
            for (unsigned i = 0; i < occ.size(); ++i) {
                std::vector<int> lits;
                for (unsigned k = 0; k < occ[i]->size(); ++k)
                    lits.push_back((*occ[i])[k].getId());
                lists[l.getId()].push_back(lits);
            }
        }
    return lists;
}

TEST(DimacsReader, OccurrenceListsFollowTheClausesAndHaveExactRoom)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::map<int, std::vector<std::vector<int>>> lists;
        // Without a fact the lists are built once, after the last clause.
        bool exactRoom;
    };
    const std::vector<Case> cases = {
        {"no fact", "p cnf 4 4\n1 2 3 0\n-1 2 4 0\n1 -3 -4 0\n2 3 4 0\n",
         {{1, {{1, 2, 3}, {1, -3, -4}}},
          {-1, {{-1, 2, 4}}},
          {2, {{1, 2, 3}, {-1, 2, 4}, {2, 3, 4}}},
          {3, {{1, 2, 3}, {2, 3, 4}}},
          {-3, {{1, -3, -4}}},
          {4, {{-1, 2, 4}, {2, 3, 4}}},
          {-4, {{1, -3, -4}}}},
         true},
        // The fact 4 needs the lists of the clauses before it: it removes
        // (-1 2 4) from them; the clause after it is appended as it comes.
        {"fact in the middle", "p cnf 4 4\n1 2 3 0\n-1 2 4 0\n4 0\n2 -4 3 0\n",
         {{1, {{1, 2, 3}}}, {2, {{1, 2, 3}, {2, 3}}}, {3, {{1, 2, 3}, {2, 3}}}},
         false},
        {"fact first", "p cnf 3 3\n-3 0\n1 2 3 0\n-1 -2 0\n",
         {{1, {{1, 2}}}, {-1, {{-1, -2}}}, {2, {{1, 2}}}, {-2, {{-1, -2}}}},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Read r(k.text);
        EXPECT_EQ(k.lists, occurrenceLists(*r.solver));
        if (!k.exactRoom)
            continue;
        for (Var v = 1; v < r.solver->numberOfVariables(); ++v)
            for (Literal l : {Literal::newPositive(v), Literal::newNegative(v)}) {
                const OccurrenceList& occ = r.solver->getDataStructure(l).variableAllOccurrences;
                EXPECT_EQ(occ.size(), occ.capacity()) << l.getId();
            }
    }
}

TEST(DimacsReader, Contradictions)
{
    const char* cases[] = {"p cnf 1 2\n1 0\n-1 0\n", "p cnf 2 1\n0\n", "p cnf 2 3\n-1 0\n-2 0\n1 2 0\n"};
    for (const char* text : cases) {
        Read r(text);
        EXPECT_TRUE(r.solver->conflictDetected()) << text;
    }
}

TEST(DimacsReader, WcnfSoftClausesBecomeOptimizationLiteralsOfLevelZero)
{
    // The clause of weight 12, above the top weight, is hard.
    Read r("p wcnf 3 5 10\n10 1 2 0\n7 -1 0\n3 -2 3 0\n5 2 -2 0\n12 1 3 0\n");
    EXPECT_TRUE(r.dimacs->isMaxsat());
    EXPECT_EQ(10u, r.dimacs->getMaxWeight());
    ASSERT_EQ(1u, r.solver->numberOfLevels());
    // Two relaxation variables for the soft clauses of weight 7 and 3; the
    // tautology of weight 5 costs nothing and gets none.
    ASSERT_EQ(5u, r.variables());
    ASSERT_EQ(2u, r.solver->numberOfOptimizationLiterals(0));
    EXPECT_EQ(7u, r.soft(0).weight);
    EXPECT_EQ(3u, r.soft(1).weight);
    EXPECT_EQ(Literal::newNegative(4), r.soft(0).lit);
    EXPECT_EQ(Literal::newNegative(5), r.soft(1).lit);
    EXPECT_EQ(0u, r.soft(0).level);
    EXPECT_FALSE(r.soft(0).aux);
    EXPECT_TRUE(r.solver->isWeighted(0));
    for (Var v = 4; v <= 5; ++v) {
        EXPECT_TRUE(VariableNames::isHidden(v)) << v;
        EXPECT_TRUE(r.solver->isFrozen(v)) << v;
    }
    for (Var v = 1; v <= 3; ++v)
        EXPECT_TRUE(VariableNames::hasToBePrinted(v)) << v;
    // (1 v 2) and (1 v 3) hard, (-1 v ~r4) and (-2 v 3 v ~r5) soft.
    EXPECT_EQ(4u, r.solver->numberOfClauses());
}

TEST(DimacsReader, WcnfEmptyAndFalsifiedSoftClausesAreConstantCosts)
{
    // The empty soft clause of weight 4 and the soft clause of weight 3 whose
    // only literal is false at level 0 both fix their relaxation literal.
    Read r("p wcnf 2 4 100\n100 -1 0\n4 0\n3 1 0\n7 2 0\n");
    EXPECT_FALSE(r.solver->conflictDetected());
    ASSERT_EQ(3u, r.solver->numberOfOptimizationLiterals(0));
    EXPECT_TRUE(r.solver->isTrue(r.soft(0).lit));
    EXPECT_EQ(4u, r.soft(0).weight);
    EXPECT_TRUE(r.solver->isTrue(r.soft(1).lit));
    EXPECT_EQ(3u, r.soft(1).weight);
    EXPECT_TRUE(r.solver->isUndefined(r.soft(2).lit));
    r.solver->simplifyOptimizationLiterals(0);
    EXPECT_EQ(7u, r.solver->getPrecomputedCost(0));
}

TEST(DimacsReader, WcnfWithoutTopWeightHasOnlySoftClauses)
{
    // The weighted MaxSAT form without a top weight, and a top weight of 0:
    // no clause is hard, however heavy; each is soft with its weight.
    const char* texts[] = {"p wcnf 3 2\n5 1 2 0\n3 -1 0\n", "p wcnf 3 2 0\n5 1 2 0\n3 -1 0\n",
                           "p wcnf 3 2\r5 1 2 0\r3 -1 0\r"};
    for (const char* text : texts) {
        Read r(text);
        EXPECT_TRUE(r.dimacs->isMaxsat()) << text;
        EXPECT_EQ(0u, r.dimacs->getMaxWeight()) << text;
        EXPECT_EQ(5u, r.variables()) << text;  // the header's 3 and two relaxation variables
        ASSERT_EQ(2u, r.solver->numberOfOptimizationLiterals(0)) << text;
        EXPECT_EQ(5u, r.soft(0).weight) << text;
        EXPECT_EQ(3u, r.soft(1).weight) << text;
        EXPECT_FALSE(r.solver->conflictDetected()) << text;
    }
}

void readText(const char* text) { Read r(text); }

TEST(DimacsReader, WcnfHeaderCountJustifiedByTheClausesAfterIt)
{
    // 20000 variables in a small header: the clauses that follow pay for
    // them, and the relaxation variable comes after all of them.
    std::string text = "p wcnf 20000 2 10\n5 20000 0\n10";
    for (unsigned v = 1; v < 20000; ++v)
        text += " " + std::to_string(v);
    text += " 0\n";
    Read r(text);
    EXPECT_EQ(20001u, r.variables());
    EXPECT_EQ(Literal::newNegative(20001), r.soft(0).lit);
}

TEST(DimacsReaderDeathTest, NumbersTheInputCannotUse)
{
    EXPECT_EXIT(readText("p cnf 1 1\n536870911 0\n"), testing::ExitedWithCode(100),
                "Error during parsing: Variable 536870911 is far beyond what an input of 22 bytes can use");
    EXPECT_EXIT(readText("p wcnf 4000000000 1 10\n10 1 0\n"), testing::ExitedWithCode(100),
                "Error during parsing: The header's variable count 4000000000 is far beyond");
    EXPECT_EXIT(readText("p cnf 2 2\n1x2 0\n-1 0\n"), testing::ExitedWithCode(100),
                "Error during parsing: Unexpected symbol after a number");
}

TEST(DimacsReaderDeathTest, WcnfVariablesAboveTheHeader)
{
    // Soft and hard clauses alike: a WCNF declares its variables.
    EXPECT_EXIT(readText("p wcnf 2 1 10\n3 3 0\n"), testing::ExitedWithCode(100),
                "Error during parsing: Wrong number of variables\\.");
    EXPECT_EXIT(readText("p wcnf 2 2 10\n3 1 0\n10 1 3 0\n"), testing::ExitedWithCode(100),
                "Error during parsing: Wrong number of variables\\.");
}

TEST(DimacsReaderDeathTest, WcnfMalformedClauses)
{
    EXPECT_EXIT(readText("p wcnf 2 1 10\nx 1 0\n"), testing::ExitedWithCode(100),
                "Error during parsing: Unexpected symbol\\.");
    EXPECT_EXIT(readText("p wcnf 2 1 10\n-3 1 0\n"), testing::ExitedWithCode(100),
                "Error during parsing: Unexpected symbol\\.");
    EXPECT_EXIT(readText("p wcnf 2 2 10\n10 1 0\n4"), testing::ExitedWithCode(100),
                "Error during parsing: Unexpected end of input inside a clause");
    EXPECT_EXIT(readText("p wcnf 2 2 10\n10 1 0\n10 2"), testing::ExitedWithCode(100),
                "Error during parsing: Unexpected end of input inside a clause");
}

}
