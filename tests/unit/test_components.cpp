// The stable-model checks through the engine's API: programs read by the
// ground-program reader, then searched with and without assumptions.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Component.h"
#include "HCComponent.h"
#include "Solver.h"
#include "input/GringoNumericFormat.h"
#include "util/Istream.h"

namespace
{

// Atoms 2, 3, 4, ... are named a, b, c, ...; rules are given in the numeric
// format, the true-atom list as atom numbers.
struct Program
{
    Solver solver;

    Program(const std::string& rules, unsigned atoms, const std::string& trueAtoms = "")
    {
        std::string text = rules + "0\n";
        for(unsigned a = 2; a < 2 + atoms; ++a) text += std::to_string(a) + " " + std::string(1, char('a' + a - 2)) + "\n";
        text += "0\nB+\n" + trueAtoms + "0\nB-\n1\n0\n1\n";
        std::istringstream in(text);
        Istream input(in);
        GringoNumericFormat reader(solver);
        reader.parse(input);
    }

    bool ready() { return solver.preprocessing(); }
};

TEST(Components, PositiveLoopBecomesOneHeadCycleFreeComponent)
{
    // a :- b.  b :- a.  {c}.  a :- c.
    Program p("1 2 1 0 3\n1 3 1 0 2\n3 1 4 0 0\n1 2 1 0 4\n", 3);
    ASSERT_EQ(1u, p.solver.cyclicComponents.size());
    EXPECT_EQ(0u, p.solver.hcComponents.size());
    EXPECT_EQ(2u, p.solver.cyclicComponents[0]->size());
    EXPECT_FALSE(p.solver.tight());
}

TEST(Components, HeadCycleGivesAModelChecker)
{
    // a | b.  a :- b.  b :- a.
    Program p("8 2 2 3 0 0\n1 2 1 0 3\n1 3 1 0 2\n", 2);
    ASSERT_TRUE(p.ready());
    EXPECT_EQ(0u, p.solver.cyclicComponents.size());  // the placeholder is dropped
    ASSERT_EQ(1u, p.solver.hcComponents.size());
    EXPECT_EQ(2u, p.solver.hcComponents[0]->size());
}

// Emptying the post-propagator stack before the first search (as every
// caller of solve under assumptions does) must not switch the unfounded-set
// check off: its first search still sees every member unfounded.
TEST(Components, ResetBeforeTheFirstSearchKeepsTheMembersQueued)
{
    // a :- b.  b :- a.
    Program p("1 2 1 0 3\n1 3 1 0 2\n", 2);
    ASSERT_TRUE(p.ready());
    ASSERT_EQ(1u, p.solver.cyclicComponents.size());
    p.solver.clearConflictStatus();
    EXPECT_TRUE(p.solver.cyclicComponents[0]->isFirst());
    EXPECT_EQ(2u, p.solver.cyclicComponents[0]->numberOfQueuedVariables());

    std::vector<Literal> assumptions{Literal(2, POSITIVE)};
    EXPECT_EQ(INCOHERENT, p.solver.solve(assumptions));
    p.solver.unrollToZero();
    p.solver.clearConflictStatus();
    std::vector<Literal> none;
    ASSERT_EQ(COHERENT, p.solver.solve(none));
    EXPECT_TRUE(p.solver.isFalse(Var(2)));
    EXPECT_TRUE(p.solver.isFalse(Var(3)));
}

// A model checker whose atoms are all fixed while reading checks at the
// first fixpoint, even when the stack was emptied before the search.
TEST(Components, CheckDueBeforeTheFirstSearchSurvivesAReset)
{
    // a | b :- c.  a :- b.  b :- a.  c :- a.  with c in the true-atom list:
    // everything is true at level 0, but {} is a smaller model of the reduct.
    Program p("8 2 2 3 1 0 4\n1 2 1 0 3\n1 3 1 0 2\n1 4 1 0 2\n", 3, "4\n");
    ASSERT_TRUE(p.ready());
    ASSERT_EQ(1u, p.solver.hcComponents.size());
    EXPECT_TRUE(p.solver.isTrue(Var(2)) && p.solver.isTrue(Var(3)) && p.solver.isTrue(Var(4)));
    p.solver.clearConflictStatus();
    std::vector<Literal> none;
    EXPECT_EQ(INCOHERENT, p.solver.solve(none));
}

TEST(Components, ChoiceRuleWhoseBodyIsOnTheLoopStillSupportsItsHead)
{
    // {a} :- b.  a :- d.  b :- a.  b :- c.  {c}.  {d}.  Assume c, not d: then
    // b holds through c and the choice can make a true.
    Program p("3 1 2 1 0 3\n1 2 1 0 5\n1 3 1 0 2\n1 3 1 0 4\n3 1 4 0 0\n3 1 5 0 0\n", 4);
    ASSERT_TRUE(p.ready());
    std::vector<Literal> assumptions{Literal(4, POSITIVE), Literal(5, NEGATIVE), Literal(2, POSITIVE)};
    EXPECT_EQ(COHERENT, p.solver.solve(assumptions));
    EXPECT_TRUE(p.solver.isTrue(Var(3)));
}

// An aux member that lies on the cycle only through a rule that cannot
// support it (a head made unsupported by another true head) waits on no atom
// of the component: its own rule founds it.
TEST(Components, AuxMemberWaitingOnNothingIsFounded)
{
    // a | e | b :- c.  a :- not a, not f.  a :- b.  c :- b, not e.  {b}.
    // a is true at level 0, so b's only support is its choice rule; the
    // answer set {a, b, c} must be found.
    Program p("8 3 2 6 3 1 0 4\n1 2 2 2 2 7\n1 2 1 0 3\n1 4 2 1 6 3\n3 1 3 0 0\n", 6);
    ASSERT_TRUE(p.ready());
    ASSERT_EQ(1u, p.solver.cyclicComponents.size());
    std::vector<Literal> assumptions{Literal(3, POSITIVE)};
    ASSERT_EQ(COHERENT, p.solver.solve(assumptions));
    EXPECT_TRUE(p.solver.isTrue(Var(2)));
    EXPECT_TRUE(p.solver.isTrue(Var(4)));
}

// Under assumptions the checks run on every search; the answer for the
// disjunctive program with a head cycle follows the assumptions.
TEST(Components, ModelCheckerUnderAssumptions)
{
    // {a}.  b | c :- a.  b :- c.  c :- b.  a :- b.   Answer sets {} and {a,b,c}.
    Program p("3 1 2 0 0\n8 2 3 4 1 0 2\n1 3 1 0 4\n1 4 1 0 3\n1 2 1 0 3\n", 3);
    ASSERT_TRUE(p.ready());
    for(int round = 0; round < 2; ++round) {
        std::vector<Literal> withA{Literal(2, POSITIVE)};
        ASSERT_EQ(COHERENT, p.solver.solve(withA));
        EXPECT_TRUE(p.solver.isTrue(Var(3)));
        EXPECT_TRUE(p.solver.isTrue(Var(4)));
        p.solver.unrollToZero();
        p.solver.clearConflictStatus();
        std::vector<Literal> withoutB{Literal(3, NEGATIVE), Literal(2, POSITIVE)};
        EXPECT_EQ(INCOHERENT, p.solver.solve(withoutB));
        p.solver.unrollToZero();
        p.solver.clearConflictStatus();
    }
}

}
