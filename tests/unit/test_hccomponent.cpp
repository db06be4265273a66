// The model checker of components with head cycles, through its API: the
// checking encoding, the translation of literals between the two engines,
// and when a check becomes due.
#include <gtest/gtest.h>

#include "Clause.h"
#include "GUSData.h"
#include "HCComponent.h"
#include "Solver.h"

namespace
{

Literal headLit(Var v) { Literal l(v, POSITIVE); l.setRelevantForDependencyGraph(true); return l; }
Literal negBody(Var v) { return Literal(v, POSITIVE); }
Literal doubleNegBody(Var v) { return Literal(v, NEGATIVE); }
Literal posBody(Var v) { Literal l(v, NEGATIVE); l.setRelevantForDependencyGraph(true); return l; }

// A generator with atoms 1 .. n, support records for all of them, and one
// model checker whose atoms are given.
struct CheckerFixture
{
    Solver generator;
    HCComponent* checker;

    CheckerFixture(unsigned n, std::initializer_list<Var> atoms)
    {
        for(unsigned i = 0; i < n; ++i) generator.addVariable();
        generator.addGUSData(nullptr);
        generator.addGUSData(nullptr);
        for(Var v = 2; v <= n; ++v) generator.addGUSData(new GUSData());
        checker = generator.createHCComponent(n);
        generator.addHCComponent(checker);
        for(Var v : atoms) {
            checker->addHCVariable(v);
            generator.setHCComponent(v, checker);
            generator.addPostPropagator(Literal(v, POSITIVE), checker);
            generator.addPostPropagator(Literal(v, NEGATIVE), checker);
        }
    }

    bool registerLiteral(Literal lit)
    {
        // As the reader registers the literals of a rule.
        Var v = lit.getVariable();
        bool body = lit.isRelevantForDependencyGraph() || lit.isToBeRemoved();
        bool added = false;
        if(!checker->sameComponent(v)) added = checker->addExternalLiteral(lit);
        else if(lit.isPositive() && !lit.isRelevantForDependencyGraph()) added = checker->addExternalLiteralForInternalVariable(lit);
        else if(lit.isNegative() && !body) added = checker->addExternalLiteralForDoubleNegatedInternalVariable(lit);
        if(added) {
            generator.addPostPropagator(Literal(v, POSITIVE), checker);
            generator.addPostPropagator(Literal(v, NEGATIVE), checker);
        }
        return added;
    }
};

TEST(HCComponentEncoding, FreshVariablesStandForGeneratorLiterals)
{
    CheckerFixture f(6, {2, 3});
    HCComponent& h = *f.checker;
    // not 4 (external, positive literal): the checker's own variable 4.
    EXPECT_TRUE(f.registerLiteral(negBody(4)));
    EXPECT_FALSE(f.registerLiteral(negBody(4)));
    // 5 in a positive body (external, negative literal): a fresh variable.
    EXPECT_TRUE(f.registerLiteral(posBody(5)));
    EXPECT_FALSE(f.registerLiteral(posBody(5)));
    // not 2 and not not 2 of an atom of the component: two fresh variables.
    EXPECT_TRUE(f.registerLiteral(negBody(2)));
    EXPECT_FALSE(f.registerLiteral(negBody(2)));
    EXPECT_TRUE(f.registerLiteral(doubleNegBody(2)));
    EXPECT_FALSE(f.registerLiteral(doubleNegBody(2)));
    EXPECT_EQ(4u, h.numberOfExternal());
    EXPECT_EQ(2u, h.numberOfInternal());

    Var x4 = h.getCheckerLiteralFromExternalLiteral(Literal(4, POSITIVE)).getVariable();
    Var x5 = h.getCheckerLiteralFromExternalLiteral(Literal(5, NEGATIVE)).getVariable();
    Var p2 = h.getCheckerLiteralFromExternalLiteral(Literal(2, POSITIVE)).getVariable();
    Var n2 = h.getCheckerLiteralFromExternalLiteral(Literal(2, NEGATIVE)).getVariable();
    EXPECT_EQ(4u, x4);
    EXPECT_GT(x5, 6u);
    EXPECT_GT(p2, 6u);
    EXPECT_GT(n2, 6u);
    EXPECT_NE(p2, n2);
    EXPECT_NE(x5, p2);
    // Back to the generator: each fresh variable is the literal it stands for.
    EXPECT_EQ(Literal(5, NEGATIVE), h.getGeneratorLiteralFromCheckerLiteral(Literal(x5, POSITIVE)));
    EXPECT_EQ(Literal(2, POSITIVE), h.getGeneratorLiteralFromCheckerLiteral(Literal(p2, POSITIVE)));
    EXPECT_EQ(Literal(2, NEGATIVE), h.getGeneratorLiteralFromCheckerLiteral(Literal(n2, POSITIVE)));
    EXPECT_EQ(Literal(3, NEGATIVE), h.getGeneratorLiteralFromCheckerLiteral(Literal(3, NEGATIVE)));
}

TEST(HCComponentEncoding, RuleClauseIsRewrittenAndKeptAsDefiningRule)
{
    // 2 | 3 :- 6, not 2, not not 3, not 4, 5 with 2, 3, 6 in the component.
    CheckerFixture f(6, {2, 3, 6});
    Clause* rule = f.generator.newClause();
    Literal lits[] = {headLit(2), headLit(3), posBody(6), negBody(2), doubleNegBody(3), negBody(4), posBody(5)};
    for(Literal l : lits) { f.registerLiteral(l); rule->addLiteral(l); }
    f.checker->addClauseToChecker(rule, 2);

    const GUSData& d = *f.generator.gusDataVector[2];
    ASSERT_EQ(1u, d.definingRulesForNonHCFAtom.size());
    const Clause& kept = *d.definingRulesForNonHCFAtom[0];
    ASSERT_EQ(7u, kept.size());
    for(unsigned i = 0; i < 7; ++i) {
        EXPECT_EQ(lits[i], kept[i]);
        EXPECT_EQ(lits[i].isRelevantForDependencyGraph(), kept[i].isRelevantForDependencyGraph());
    }

    // In the checker: heads and the member's positive body stay; not 2,
    // not not 3 and 5 become fresh variables, all of them positive.
    const Solver& checker = f.checker->getChecker();
    ASSERT_EQ(1u, checker.numberOfClauses());
    const Clause& c = *const_cast<Solver&>(checker).getClause(0);
    ASSERT_EQ(7u, c.size());
    EXPECT_EQ(Literal(2, POSITIVE), c[0]);
    EXPECT_EQ(Literal(3, POSITIVE), c[1]);
    EXPECT_EQ(Literal(6, NEGATIVE), c[2]);
    EXPECT_EQ(f.checker->getCheckerLiteralFromExternalLiteral(Literal(2, POSITIVE)).getVariable(), c[3].getVariable());
    EXPECT_EQ(f.checker->getCheckerLiteralFromExternalLiteral(Literal(3, NEGATIVE)).getVariable(), c[4].getVariable());
    EXPECT_EQ(Literal(4, POSITIVE), c[5]);
    EXPECT_EQ(f.checker->getCheckerLiteralFromExternalLiteral(Literal(5, NEGATIVE)).getVariable(), c[6].getVariable());
    for(unsigned i = 3; i < 7; ++i) EXPECT_TRUE(c[i].isPositive());
    for(unsigned i = 0; i < 7; ++i) EXPECT_FALSE(c[i].isRelevantForDependencyGraph() || c[i].isToBeRemoved());
}

TEST(HCComponentChecks, DueWhenEveryTrackedVariableIsAssignedHoweverOftenNotified)
{
    CheckerFixture f(5, {2, 3});
    f.registerLiteral(negBody(4));
    f.registerLiteral(posBody(4));  // the same variable with the other sign
    HCComponent& h = *f.checker;
    Solver& s = f.generator;

    // Level 0: 4 becomes true; every notification of it counts once.
    s.assignLiteral(Literal(4, POSITIVE));
    EXPECT_FALSE(h.onLiteralFalse(Literal(4, NEGATIVE)));
    EXPECT_FALSE(h.onLiteralFalse(Literal(4, NEGATIVE)));
    EXPECT_FALSE(h.onLiteralFalse(Literal(4, NEGATIVE)));

    // Level 1: 2 true, notified twice; still one variable missing.
    s.currentDecisionLevel = 1;
    s.unrollVector.push_back(s.numberOfAssignedLiterals());
    s.assignLiteral(Literal(2, POSITIVE));
    EXPECT_FALSE(h.onLiteralFalse(Literal(2, NEGATIVE)));
    EXPECT_FALSE(h.onLiteralFalse(Literal(2, NEGATIVE)));
    EXPECT_FALSE(h.getHasToTestModel());

    // Level 2: 3 false; now the check is due.
    s.currentDecisionLevel = 2;
    s.unrollVector.push_back(s.numberOfAssignedLiterals());
    s.assignLiteral(Literal(3, NEGATIVE));
    EXPECT_TRUE(h.onLiteralFalse(Literal(3, POSITIVE)));
    EXPECT_TRUE(h.getHasToTestModel());

    // Backtracking to level 1 undoes 3: the component waits again, and a
    // new assignment of 3 makes the check due again.
    s.unroll(1);
    EXPECT_FALSE(h.getHasToTestModel());
    s.currentDecisionLevel = 2;
    s.unrollVector.push_back(s.numberOfAssignedLiterals());
    s.assignLiteral(Literal(3, POSITIVE));
    EXPECT_TRUE(h.onLiteralFalse(Literal(3, NEGATIVE)));
}

}
