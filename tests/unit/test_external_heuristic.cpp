/*
 * Checks how a script that picks decision literals steers the engine, with a fake interpreter
 * standing in for a real script runtime. Each scenario queues the answers the script will give,
 * drives the heuristic through the Scripted fixture, then compares the decisions, the decision
 * level and the recorded calls with what is expected. An answer that ends in 0 is a command, with
 * its code just before the 0 and an argument, if any, before that; other answers are literals to
 * decide. The last test runs fatal script errors in child processes and matches exit code and
 * message.
 */
#include <gtest/gtest.h>
#include "FakeInterpreter.h"
#include "Satelite.h"
#include "Solver.h"
#include "heuristic/MinisatHeuristic.h"
#include "heuristic/script/ExternalHeuristic.h"

namespace
{
Literal lit(int n) { return Literal::createLiteralFromInt(n); }

// An engine of n free variables whose heuristic is a script with
// choiceVars and onChoiceContradictory plus the given functions, set up as
// after preprocessing.
struct Scripted
{
    // The script functions must be defined before the heuristic is built, because its constructor
    // ends the process when a mandatory one such as choiceVars is missing. The absent names are
    // erased last, so a test can also drop one of the two functions defined by default.
    explicit Scripted(unsigned n, std::vector<std::string> functions = {},
                      std::vector<std::string> absent = {})
    {
        fake = prepareFakeInterpreter();
        fake->define("choiceVars");
        fake->define("onChoiceContradictory");
        for(const std::string& name : functions) fake->define(name);
        for(const std::string& name : absent) fake->functions.erase(name);
        heuristic = new ExternalHeuristic(solver, "script", 1);
        solver.setChoiceHeuristic(heuristic);
        for(unsigned i = 0; i < n; ++i) solver.addVariable();
        solver.turnOffSimplifications();
    }
    // Kept apart from the constructor so that a test can first queue answers that preprocessing
    // already needs, such as initFallback, or assign literals at level zero.
    void ready() { EXPECT_TRUE(solver.preprocessing()); }

    // Asks the heuristic and decides its answer on a new level.
    Literal decide()
    {
        Literal l = heuristic->makeAChoice();
        if(l == Literal::null) return l;
        // The level is opened only after the heuristic has answered, since a restart or unroll
        // command inside makeAChoice changes the current level. The count of assigned literals is
        // pushed before the assignment, so that undoing this level also removes the decision
        // itself.
        ++solver.currentDecisionLevel;
        solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
        solver.assignLiteral(l);
        EXPECT_TRUE(solver.propagateToFixpoint());
        return l;
    }

    Solver solver;
    FakeInterpreter* fake;
    ExternalHeuristic* heuristic;
};
}

// The plain engine shows that elimination starts out enabled, so the false below comes from the
// setup in Scripted.
TEST(ExternalHeuristic, NoVariableIsEliminatedWhileAScriptDecides)
{
    Solver plain;
    EXPECT_TRUE(plain.satelite->isVariableEliminationEnabled());
    Scripted s(3);
    EXPECT_FALSE(s.solver.satelite->isVariableEliminationEnabled());
}

TEST(ExternalHeuristic, ChoicesServeSeveralDecisionsFirstElementFirst)
{
    Scripted s(6, {"partialInterpretation", "onLiteralsTrue"});
    s.fake->answers("choiceVars", {{3, -5}, {2}});
    s.ready();
    EXPECT_EQ(lit(3), s.decide());
    EXPECT_EQ(lit(-5), s.decide());
    EXPECT_EQ(lit(2), s.decide());
    // Three decisions took two calls: 3 and -5 came from the first answer, and the script was
    // asked again only once that list was used up.
    auto calls = s.fake->callsOf("choiceVars");
    ASSERT_EQ(2u, calls.size());
    // The second call is given the literals that are true by then, the two earlier decisions.
    EXPECT_EQ((std::vector<int>{3, -5}), calls[1]);
    // True literals are reported in assignment order just before asking.
    EXPECT_EQ((std::vector<std::vector<int> >{{3, -5}}), s.fake->callsOf("onLiteralsTrue"));
}

TEST(ExternalHeuristic, AssignedChoicesAreSkippedOrContradictory)
{
    Scripted s(4);
    s.fake->answers("choiceVars", {{2}, {2, -2}, {3}});
    s.ready();
    EXPECT_EQ(lit(2), s.decide());
    // 2 is true: skipped; -2 is false: contradictory, the lists are emptied
    // and the script is asked again.
    EXPECT_EQ(lit(3), s.decide());
    // Only -2 is reported; the true 2 before it in the same answer is passed over silently.
    EXPECT_EQ((std::vector<std::vector<int> >{{-2}}), s.fake->callsOf("onChoiceContradictory"));
    // Two decisions were made, but the contradiction cleared the earlier one, so only 3 is left.
    EXPECT_EQ(1u, s.heuristic->getPreviousChoices().size());

    // Here ignorePolarity replaces onChoiceContradictory; defining both is fatal. The second
    // answer still yields 3 first, although variable 2 is already assigned.
    Scripted t(4, {"ignorePolarity"}, {"onChoiceContradictory"});
    t.fake->answers("choiceVars", {{2}, {3, -2}});
    t.ready();
    EXPECT_EQ(lit(2), t.decide());
    EXPECT_EQ(lit(3), t.decide());
}

TEST(ExternalHeuristic, ConflictsCutThePreviousChoices)
{
    Scripted s(6, {"onConflict"});
    s.fake->answers("choiceVars", {{2, 3, 4}});
    s.ready();
    for(int i = 0; i < 3; ++i) s.decide();
    // The choices 2, 3 and 4 sit at levels 1, 2 and 3. Going back to level 2 undoes 4, so the
    // conflict is reported with 3, the latest choice that still holds, and the previous choices
    // shrink to two.
    s.solver.unroll(2);
    s.heuristic->onConflict();
    EXPECT_EQ((std::vector<std::vector<int> >{{3}}), s.fake->callsOf("onConflict"));
    EXPECT_EQ(2u, s.heuristic->getPreviousChoices().size());

    // A choice that is now false is contradictory instead.
    s.solver.unroll(1);
    // Opens level 2 by hand, as decide does, because -3 must come from outside the script's
    // choices to make its earlier choice 3 false.
    ++s.solver.currentDecisionLevel;
    s.solver.unrollVector.push_back(s.solver.numberOfAssignedLiterals());
    s.solver.assignLiteral(lit(-3));
    s.heuristic->onConflict();
    EXPECT_EQ((std::vector<std::vector<int> >{{3}}), s.fake->callsOf("onChoiceContradictory"));
    EXPECT_EQ(1u, s.heuristic->getPreviousChoices().size());
    EXPECT_EQ(1u, s.fake->callsOf("onConflict").size());

    // Nothing assigned: onConflict hears 0.
    s.solver.unroll(0);
    s.heuristic->onConflict();
    EXPECT_EQ((std::vector<int>{0}), s.fake->callsOf("onConflict").back());
}

TEST(ExternalHeuristic, RestartCommandRestartsAndAsksAgain)
{
    Scripted s(4, {"onRestart"});
    // The answer {1, 0} is the restart command. It is consumed within the second decide, which
    // then asks once more and gets -3.
    s.fake->answers("choiceVars", {{2}, {1, 0}, {-3}});
    s.ready();
    s.decide();
    unsigned restarts = s.solver.getNumberOfRestarts();
    EXPECT_EQ(lit(-3), s.decide());
    EXPECT_EQ(restarts + 1, s.solver.getNumberOfRestarts());
    // The restart undid the decision 2 and its level, so -3 opens level 1 rather than level 2.
    EXPECT_EQ(1u, s.solver.getCurrentDecisionLevel());
    EXPECT_TRUE(s.solver.isUndefined(2));
    EXPECT_EQ(1u, s.fake->callsOf("onRestart").size());
}

TEST(ExternalHeuristic, IncoherenceCommandGivesNoDecision)
{
    Scripted s(4);
    // Command 4 takes no argument. The null literal makes decide return before it opens a level.
    s.fake->answers("choiceVars", {{4, 0}});
    s.ready();
    EXPECT_EQ(Literal::null, s.decide());
    EXPECT_EQ(ExternalHeuristic::CHOICE, s.heuristic->getStatus());
}

TEST(ExternalHeuristic, FallbackDecidesForTheGivenNumberOfSteps)
{
    Scripted s(5, {"fallback"});
    // Argument 2 and command 2 hand the next two decisions to the fallback; the third decision
    // asks the script again and receives 3.
    s.fake->answers("choiceVars", {{2, 2, 0}, {3}});
    s.ready();
    ASSERT_NE(nullptr, s.heuristic->getFallback());
    // The fallback takes the heap's order: 1, then the last variable that
    // replaced it at the top.
    EXPECT_EQ(lit(-1), s.decide());
    EXPECT_EQ(lit(-5), s.decide());
    // Still one call after two decisions: the script is not consulted while the fallback's steps
    // last.
    EXPECT_EQ(1u, s.fake->callsOf("choiceVars").size());
    EXPECT_EQ(lit(3), s.decide());
}

TEST(ExternalHeuristic, UnrollGoesBackBeforeTheVariableAndHandsOverToTheFallback)
{
    Scripted s(8, {"fallback", "onConflict"});
    // In {5, 3, 0} the 3 is the unroll command and 5 the variable. Variable 5 was decided at level
    // 4, so the engine returns to level 3 and keeps 2, 3 and 4.
    s.fake->answers("choiceVars", {{2, 3, 4, 5, 6}, {5, 3, 0}});
    s.ready();
    for(int i = 0; i < 5; ++i) s.decide();
    ASSERT_EQ(5u, s.solver.getCurrentDecisionLevel());
    testing::internal::CaptureStderr();
    // Called directly instead of through decide, so the level and the chosen variable can be
    // examined before anything is assigned. The warning on stderr shows that the fallback supplied
    // the literal.
    Literal l = s.heuristic->makeAChoice();
    EXPECT_EQ("Warning: using default heuristic.\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(3u, s.solver.getCurrentDecisionLevel());
    EXPECT_TRUE(s.solver.isUndefined(5));
    EXPECT_TRUE(s.solver.isUndefined(l.getVariable()));
    EXPECT_EQ(3u, s.heuristic->getPreviousChoices().size());
}

TEST(ExternalHeuristic, FallbackSettings)
{
    Scripted s(4, {"fallback", "initFallback", "factorFallback", "signFallback"});
    // Pairs of value and variable: -1 for variable 3, then 10 for variable 2. The factor answer
    // below has the same layout, 7 for variable 4.
    s.fake->answers("initFallback", {{-1, 3, 10, 2}});
    s.fake->answers("factorFallback", {{7, 4}});
    // One signed literal for each variable: -2 stores sign 1 and 3 stores sign 0, while a variable
    // not mentioned, such as 4, keeps UINT_MAX.
    s.fake->answers("signFallback", {{-2, 3}});
    s.ready();
    const MinisatHeuristic& f = *s.heuristic->getFallback();
    // The value is taken as a 32-bit unsigned number, so -1 becomes 4294967295.
    EXPECT_EQ(4294967295.0, f.getActivity(3));
    EXPECT_EQ(10.0, f.getActivity(2));
    EXPECT_EQ(7u, f.factors[4]);
    EXPECT_EQ(1u, f.signs[2]);
    EXPECT_EQ(0u, f.signs[3]);
    EXPECT_EQ(UINT_MAX, f.signs[4]);
}

TEST(ExternalHeuristic, EventsReachTheScriptWithTheirArguments)
{
    Scripted s(4, {"onFinishedParsing", "onAnswerSet", "onStartingSolver", "onVariableUndefined", "addedVarName",
                   "onNewClause", "onLitAtLevelZero"});
    // The script returns a literal here, and its variable is frozen whatever the sign: -4 freezes
    // 4.
    s.fake->answers("onFinishedParsing", {{-4}});
    s.solver.addedVarName(2, "abc");
    s.solver.onFinishedParsing();
    EXPECT_TRUE(s.solver.isFrozen(4));
    s.heuristic->onNewBinaryClause(lit(2), lit(-3));
    // Assigned before any decision, so it is the one literal reported through onLitAtLevelZero;
    // the later choices are not.
    s.solver.assignLiteral(lit(-1));
    s.ready();
    s.heuristic->onStartingSolver(4, 7);
    s.fake->answers("choiceVars", {{2, 3, -4}});
    for(int i = 0; i < 3; ++i) s.decide();
    s.heuristic->onAnswerSet();
    s.solver.unroll(2);
    // The name is recorded by its length: "abc" for variable 2 gives {2, 3}.
    EXPECT_EQ((std::vector<std::vector<int> >{{2, 3}}), s.fake->callsOf("addedVarName"));
    EXPECT_EQ((std::vector<std::vector<int> >{{2, -3}}), s.fake->callsOf("onNewClause"));
    EXPECT_EQ((std::vector<std::vector<int> >{{-1}}), s.fake->callsOf("onLitAtLevelZero"));
    EXPECT_EQ((std::vector<std::vector<int> >{{4, 7}}), s.fake->callsOf("onStartingSolver"));
    EXPECT_EQ((std::vector<std::vector<int> >{{-1, 2, 3, -4}}), s.fake->callsOf("onAnswerSet"));
    // Unrolling to level 2 undoes only the third decision, and the script hears the variable, 4,
    // without the sign of -4.
    EXPECT_EQ((std::vector<std::vector<int> >{{4}}), s.fake->callsOf("onVariableUndefined"));
}

TEST(ExternalHeuristicDeathTest, ScriptErrorsAreFatal)
{
    // Builds, prepares and makes up to four decisions, enough to reach a bad answer that comes
    // second. An empty choices list leaves choiceVars without a queued answer, whereas a list
    // holding one empty answer is itself a malformed case.
    auto build = [](std::vector<std::string> functions, std::vector<std::vector<int> > choices = {}) {
        Scripted s(4, functions);
        if(!choices.empty()) s.fake->answers("choiceVars", choices);
        s.ready();
        for(int i = 0; i < 4; ++i) s.decide();
    };
    EXPECT_EXIT({ Solver solver; ExternalHeuristic h(solver, nullptr, 1); }, testing::ExitedWithCode(110),
                "Generic error: Please specify the script file\n");
    EXPECT_EXIT({ Solver solver; ExternalHeuristic h(solver, "x", 7); }, testing::ExitedWithCode(110),
                "Generic error: Unsupported interpreter\n");
    EXPECT_EXIT({ Solver solver; ExternalHeuristic h(solver, "x", 2); }, testing::ExitedWithCode(110),
                "Generic error: Method choiceVars is mandatory\\.\n");
    // The fixture already defines onChoiceContradictory, so adding ignorePolarity selects both.
    EXPECT_EXIT(build({"ignorePolarity"}), testing::ExitedWithCode(110),
                "Please select exactly one method between onChoiceContradictory and ignorePolarity\\.");
    const char* malformed = "Generic error: Method choiceVars is not well-formed: see the documentation for more "
                            "information\n";
    // In turn: no elements, a 0 without a command, fallback without a step count, unroll without a
    // variable, restart with an argument it does not take, and an unknown command.
    for(std::vector<int> answer : std::vector<std::vector<int> >{{}, {0}, {2, 0}, {3, 0}, {4, 1, 0}, {9, 0}})
        EXPECT_EXIT(build({}, {answer}), testing::ExitedWithCode(110), malformed);
    // The answer does not end in 0, so it is read as plain choices and the 0 in the middle counts
    // as a variable.
    EXPECT_EXIT(build({}, {{3, 0, 2}}), testing::ExitedWithCode(110), "Generic error: Variable 0 does not exist\\.\n");
    EXPECT_EXIT(build({}, {{-5}}), testing::ExitedWithCode(110), "Generic error: Variable 5 does not exist\\.\n");
    EXPECT_EXIT(build({}, {{5, 3, 0}}), testing::ExitedWithCode(110),
                "Generic error: Cannot unroll variable 5, it does not exist\\.\n");
    // Unrolling variable 2 removes the only choice made, which leaves nothing to decide with and
    // no fallback to turn to.
    EXPECT_EXIT(build({}, {{2}, {2, 3, 0}}), testing::ExitedWithCode(110),
                "Generic error: There are no other choices, maybe you want to add a fallback heuristic\\.\n");
    EXPECT_EXIT(build({}, {{1, 2, 0}}), testing::ExitedWithCode(110),
                "Generic error: Fallback heuristic has not been initialized\\. Please, add the fallback method in your "
                "script\\.\n");
}
