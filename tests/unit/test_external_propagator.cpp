/*
 * Checks how a propagator written as a script exchanges watched literals, inferences and reasons
 * with the engine, using a fake interpreter whose functions are lambdas. The PlugIn fixture
 * defines the script, attaches it to a fresh engine and ends preprocessing; tests then set the
 * answers, decide literals and compare assignments, implicants, conflicts, the plug-in's trail and
 * the recorded calls. Much of it turns on decision levels, since a reason may belong to a lower
 * level than the literal that triggered it. Fatal script errors are run in child processes.
 */
#include <gtest/gtest.h>
#include "Clause.h"
#include "ExternalPropagator.h"
#include "FakeInterpreter.h"
#include "Solver.h"

namespace
{
Literal lit(int n) { return Literal::createLiteralFromInt(n); }

// A plug-in with every mandatory function (answering nothing) on a fresh
// engine of n variables, its watches attached.
struct PlugIn
{
    // The functions must exist before the plug-in is constructed, because a missing mandatory one
    // ends the process. The watched literals are read and checked before this constructor returns,
    // so they are passed in here and not set later.
    explicit PlugIn(unsigned n, std::vector<int> watched = {}, std::vector<std::string> optional = {})
    {
        for(unsigned i = 0; i < n; ++i) solver.addVariable();
        solver.turnOffSimplifications();
        fake = prepareFakeInterpreter();
        for(const char* name : {"onLiteralTrue", "onLiteralsUndefined", "getReason", "getAtomsToFreeze"})
            fake->define(name);
        for(const std::string& name : optional) fake->define(name);
        // The list is captured by value because the function stays registered after the
        // constructor's parameters are gone. It replaces the plain definition with one that
        // returns the watches.
        fake->define("getLiterals", [watched](const std::vector<int>&) { return watched; });
        plugin = new ExternalPropagator("plugin", 1);
        solver.addExternalPropagator(plugin);
        solver.endPreprocessing();
    }

    // Opens a level with the decision l and propagates; false on a conflict.
    bool decide(int l)
    {
        // The count is saved before the assignment so that the decision belongs to the new level
        // and is undone with it.
        ++solver.currentDecisionLevel;
        solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
        solver.assignLiteral(lit(l));
        return solver.propagateToFixpoint();
    }

    // onLiteralTrue answers the list given for the literal, [0] otherwise.
    void answer(std::map<int, std::vector<int> > byLiteral, std::vector<int> reason)
    {
        // Replaces the stubs from the constructor, so it can be called at any point before the
        // literal is decided. The first argument is the literal that became true; the second, its
        // position, is ignored here. The default [0] infers nothing but still asks to be told when
        // the literal is undone.
        fake->define("onLiteralTrue", [byLiteral](const std::vector<int>& a) {
            auto it = byLiteral.find(a[0]);
            return it == byLiteral.end() ? std::vector<int>{0} : it->second;
        });
        fake->define("getReason", [reason](const std::vector<int>&) { return reason; });
    }

    Solver solver;
    FakeInterpreter* fake;
    ExternalPropagator* plugin;
};
}

TEST(ExternalPropagator, WatchesGetPositionsFromTheEndOfTheListAndFreezeTheirVariables)
{
    PlugIn p(6, {5, -3});
    // The script is given the number of variables when it is asked for its watches.
    EXPECT_EQ((std::vector<std::vector<int> >{{6}}), p.fake->callsOf("getLiterals"));
    EXPECT_TRUE(p.solver.isFrozen(3));
    EXPECT_TRUE(p.solver.isFrozen(5));
    EXPECT_FALSE(p.solver.isFrozen(4));
    ASSERT_TRUE(p.decide(-3));
    ASSERT_TRUE(p.decide(5));
    // Each call carries the literal and its position counted from the back: in {5, -3}, -3 has
    // position 0 and 5 has position 1.
    EXPECT_EQ((std::vector<std::vector<int> >{{-3, 0}, {5, 1}}), p.fake->callsOf("onLiteralTrue"));
}

TEST(ExternalPropagator, AnEmptyAnswerIsNotUndoneAndAZeroIs)
{
    for(std::vector<int> answer : {std::vector<int>{}, std::vector<int>{0}}) {
        PlugIn p(4, {2});
        p.answer({{2, answer}}, {});
        ASSERT_TRUE(p.decide(2));
        EXPECT_EQ(1u, p.plugin->getTrail().size());
        p.solver.unroll(0);
        // After an empty answer the watched literal stays on the trail when the engine unrolls and
        // the script hears nothing; after [0] it is removed and reported as {2}.
        EXPECT_EQ(answer.empty() ? 1u : 0u, p.plugin->getTrail().size());
        EXPECT_EQ(answer.empty() ? 0u : 1u, p.fake->callsOf("onLiteralsUndefined").size());
        if(!answer.empty()) EXPECT_EQ((std::vector<int>{2}), p.fake->callsOf("onLiteralsUndefined")[0]);
    }
}

TEST(ExternalPropagator, InferencesComeFromTheEndOfTheAnswerWithOneReason)
{
    PlugIn p(8, {2});
    // Read from the back, the answer assigns -3, then 8, then 7. With the decision 2 in front,
    // that makes the four assigned literals counted below.
    p.answer({{2, {7, 8, -3}}}, {-2});
    ASSERT_TRUE(p.decide(2));
    unsigned n = p.solver.numberOfAssignedLiterals();
    ASSERT_EQ(4u, n);
    EXPECT_EQ(3u, p.solver.getAssignedVariable(n - 3));
    EXPECT_EQ(8u, p.solver.getAssignedVariable(n - 2));
    EXPECT_EQ(7u, p.solver.getAssignedVariable(n - 1));
    Reason* reason = p.solver.getImplicant(7);
    // The same clause object is the implicant of several inferences, as the script is asked for
    // one reason for the whole answer.
    EXPECT_EQ(reason, p.solver.getImplicant(8));
    const Clause& c = *static_cast<Clause*>(reason);
    ASSERT_EQ(2u, c.size());
    // Position 0 is null instead of naming one of the inferred literals that share the clause; the
    // script's reason starts at position 1. Code that reads such an implicant must allow for the
    // null.
    EXPECT_EQ(Literal::null, c[0]);
    EXPECT_EQ(lit(-2), c[1]);
    EXPECT_FALSE(c.isLearned());
    EXPECT_EQ(1u, p.solver.getDecisionLevel(7));

    // Undone, the script hears of the watched literal and the complements of
    // its inferences, most recent first.
    p.solver.unroll(0);
    EXPECT_EQ((std::vector<int>{-7, -8, 3, 2}), p.fake->callsOf("onLiteralsUndefined").at(0));
}

TEST(ExternalPropagator, AReasonAtALowerLevelTakesTheEngineBack)
{
    PlugIn p(8, {5});
    // The reason -2 is false since level 2, so 7 already follows there. Deciding 5 at level 5
    // therefore brings the engine back to level 2, where 7 is assigned and 3, 4 and 5 are undone.
    p.answer({{5, {7}}}, {-2});
    for(int d : {1, 2, 3, 4}) ASSERT_TRUE(p.decide(d));
    ASSERT_TRUE(p.decide(5));
    EXPECT_EQ(2u, p.solver.getCurrentDecisionLevel());
    EXPECT_TRUE(p.solver.isTrue(lit(7)));
    EXPECT_EQ(2u, p.solver.getDecisionLevel(7));
    for(Var v : {3u, 4u, 5u}) EXPECT_TRUE(p.solver.isUndefined(v));
    // The watched literal was undone: the script is told, and the trail
    // holds only the inference.
    EXPECT_EQ((std::vector<std::vector<int> >{{5}}), p.fake->callsOf("onLiteralsUndefined"));
    ASSERT_EQ(1u, p.plugin->getTrail().size());
    EXPECT_EQ(lit(7), p.plugin->getTrail()[0]);
}

TEST(ExternalPropagator, InferencesThatAreAllTrueDoNotTakeTheEngineBack)
{
    PlugIn p(6, {4});
    // An empty reason depends on no decision, which would place a new inference at level zero. As
    // 2 is already true there is nothing to assign, so the engine stays at level 3, though the
    // reason is still requested once.
    p.answer({{4, {2}}}, {});
    ASSERT_TRUE(p.decide(2));
    ASSERT_TRUE(p.decide(3));
    ASSERT_TRUE(p.decide(4));
    EXPECT_EQ(3u, p.solver.getCurrentDecisionLevel());
    EXPECT_EQ(1u, p.fake->callsOf("getReason").size());
}

TEST(ExternalPropagator, AFalseInferenceBelowTheCurrentLevelIsAConflictOfTheCurrentLevel)
{
    PlugIn p(6, {5});
    // Inference and reason together form the clause 4 or -5. With -4 at level 1 and 5 at level 2,
    // both literals are false, but only -5 is from the current level, so it becomes the conflict
    // literal and 4 moves into the clause.
    p.answer({{5, {4}}}, {-5});
    ASSERT_TRUE(p.decide(-4));
    EXPECT_FALSE(p.decide(5));
    EXPECT_EQ(lit(-5), p.solver.getConflictLiteral());
    const Clause& conflict = *static_cast<Clause*>(p.solver.getConflictClause());
    ASSERT_EQ(2u, conflict.size());
    EXPECT_EQ(lit(4), conflict[1]);
    // The conflicting literal is not on the plug-in's trail.
    EXPECT_EQ(1u, p.plugin->getTrail().size());

    // Given -4 the clause forces -5, so analysis returns to level 1 and makes 5 false there, while
    // the decision -4 stays.
    ASSERT_TRUE(p.solver.analyzeConflict());
    EXPECT_EQ(1u, p.solver.getCurrentDecisionLevel());
    EXPECT_TRUE(p.solver.isFalse(lit(5)));
    EXPECT_TRUE(p.solver.isFalse(lit(4)));
}

TEST(ExternalPropagator, AFalseInferenceAtTheCurrentLevelKeepsTheReasonAsConflict)
{
    PlugIn p(6, {5});
    p.answer({{5, {4}}}, {-5});
    ASSERT_TRUE(p.decide(2));
    // Opens level 2 by hand so that -4 and 5 share it and neither is propagated before both are
    // assigned. Two calls to decide would put them on separate levels.
    ++p.solver.currentDecisionLevel;
    p.solver.unrollVector.push_back(p.solver.numberOfAssignedLiterals());
    p.solver.assignLiteral(lit(-4));
    p.solver.assignLiteral(lit(5));
    EXPECT_FALSE(p.solver.propagateToFixpoint());
    // Now the inferred literal 4 is itself false at the current level, so it serves as the
    // conflict literal and the clause keeps its null first position.
    EXPECT_EQ(lit(4), p.solver.getConflictLiteral());
    EXPECT_EQ(Literal::null, (*static_cast<Clause*>(p.solver.getConflictClause()))[0]);
}

TEST(ExternalPropagator, ReasonsOfLevelZeroLiteralsOutliveTheResetAtLevelZero)
{
    PlugIn p(6, {2, 3});
    p.answer({{2, {6}}}, {-2});
    // Assigned without opening a level, so both 2 and the inference 6 are permanent and 6 keeps
    // pointing at its reason.
    p.solver.assignLiteral(lit(2));
    ASSERT_TRUE(p.solver.propagateToFixpoint());
    ASSERT_TRUE(p.solver.isTrue(lit(6)));
    ASSERT_TRUE(p.decide(3));
    // Returning to level zero resets the plug-in's reasons, yet the clause of 6 must remain
    // readable because 6 is still assigned.
    p.solver.unroll(0);
    const Clause& reason = *static_cast<Clause*>(p.solver.getImplicant(6));
    ASSERT_EQ(2u, reason.size());
    EXPECT_EQ(lit(-2), reason[1]);
}

TEST(ExternalPropagator, LevelZeroEventsNamesAndEliminationsReachTheOptionalFunctions)
{
    // The first round leaves the optional functions undefined and expects the same events to pass
    // without a call; the second expects each one to be delivered.
    for(bool defined : {false, true}) {
        std::vector<std::string> optional;
        if(defined) optional = {"onLitAtLevelZero", "addedVarName", "onAtomElimination"};
        PlugIn p(4, {}, optional);
        p.solver.addedVarName(2, "p(1)");
        // Assigned at level zero, before decide opens level 1, so -3 is reported as permanent and
        // the decision 2 is not.
        p.solver.assignLiteral(lit(-3));
        ASSERT_TRUE(p.decide(2));
        p.solver.unroll(0);
        p.solver.onEliminatingVariable(4, 0, p.solver.newClause());
        auto calls = [&p](const char* name) { return p.fake->callsOf(name); };
        if(!defined) {
            EXPECT_TRUE(calls("onLitAtLevelZero").empty() && calls("addedVarName").empty()
                        && calls("onAtomElimination").empty());
            continue;
        }
        // The second number is the length of the name, 4 for "p(1)"; the text itself is kept in
        // names.
        EXPECT_EQ((std::vector<std::vector<int> >{{2, 4}}), calls("addedVarName"));
        EXPECT_EQ((std::vector<std::string>{"p(1)"}), p.fake->names);
        EXPECT_EQ((std::vector<std::vector<int> >{{-3}}), calls("onLitAtLevelZero"));
        EXPECT_EQ((std::vector<std::vector<int> >{{4}}), calls("onAtomElimination"));
    }
}

TEST(ExternalPropagator, IncoherenceUnlessTheScriptAnswersExactlyZero)
{
    struct Case { bool defined; std::vector<int> answer; bool incoherent; };
    // Only a defined function that returns a single 0 denies incoherence. No function, an empty
    // list, two zeros or another number all leave the program incoherent.
    for(const Case& c : {Case{false, {}, true}, Case{true, {0}, false}, Case{true, {1}, true},
                         Case{true, {}, true}, Case{true, {0, 0}, true}, Case{true, {-1}, true}}) {
        PlugIn p(2);
        if(c.defined) p.fake->define("isProgramIncoherent", [c](const std::vector<int>&) { return c.answer; });
        EXPECT_EQ(c.incoherent, p.plugin->isProgramIncoherent());
    }
}

TEST(ExternalPropagatorDeathTest, ScriptErrorsAreFatal)
{
    // Interpreters 0 and 3 are rejected; 1 and 2 get as far as the check for mandatory functions.
    EXPECT_EXIT(ExternalPropagator("x", 0), testing::ExitedWithCode(110), "Generic error: Unsupported interpreter\n");
    EXPECT_EXIT(ExternalPropagator("x", 3), testing::ExitedWithCode(110), "Unsupported interpreter");
    const char* mandatory = "Generic error: Methods onLiteralTrue, onLiteralsUndefined, getLiterals, and getReason, "
                            "and getAtomsToFreeze are mandatory\\.\n";
    EXPECT_EXIT(ExternalPropagator("x", 2), testing::ExitedWithCode(110), mandatory);
    // Four of the five mandatory functions are present, which shows that leaving out
    // getAtomsToFreeze alone is enough to fail.
    EXPECT_EXIT(
        {
            FakeInterpreter* f = prepareFakeInterpreter();
            for(const char* name : {"onLiteralTrue", "onLiteralsUndefined", "getLiterals", "getReason"}) f->define(name);
            ExternalPropagator p("x", 1);
        },
        testing::ExitedWithCode(110), mandatory);
    // Each literal of a reason has to be false when the inference is made. Here -2 is, but
    // variable 4 is still undefined, so the reason is refused.
    EXPECT_EXIT(
        {
            PlugIn p(6, {2});
            p.answer({{2, {5}}}, {-2, 4});
            p.decide(2);
        },
        testing::ExitedWithCode(110), "Generic error: Reason is not well-formed\n");
    // Fails during construction, as a watch on variable 4 is out of range for three variables. The
    // next case finds an unknown variable later, in an inference.
    EXPECT_EXIT(PlugIn(3, {4}), testing::ExitedWithCode(110), "Generic error: Variable 4 does not exist\\.\n");
    EXPECT_EXIT(
        {
            PlugIn p(6, {2});
            p.answer({{2, {-9}}}, {-2});
            p.decide(2);
        },
        testing::ExitedWithCode(110), "Generic error: Variable 9 does not exist\\.\n");
}
