// The decision heuristics of dorv-domain: atom-name splitting, the activity
// heuristic, the combined heuristic's chain and fallback, the list of
// --heuristic-combined, and how the engine drives an installed heuristic.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include <sstream>

#include "CnfTestUtil.h"
#include "input/GringoNumericFormat.h"
#include "util/Istream.h"
#include "util/VariableNames.h"
#include "heuristic/domain/CombinedHeuristic.h"
#include "heuristic/domain/HeuristicBinding.h"
#include "heuristic/domain/HeuristicSelection.h"
#include "heuristic/domain/HeuristicUtil.h"
#include "heuristic/domain/MinisatHeuristic.h"

namespace {

// The sign of n gives the polarity: lit(-2) is the negative literal of variable 2. Variables are
// numbered from 1.
Literal lit(int n) { return Literal::createLiteralFromInt(n); }

// Records what it is told; decides the literals it is given, in order, then
// Literal::null.
class ScriptedHeuristic : public Heuristic
{
public:
    // The log is borrowed and may be nullptr, in which case the notes are dropped. The name
    // prefixes each note, so one log shared by two members shows who was told what, and in which
    // order.
    ScriptedHeuristic(Solver& s, std::vector<std::string>* log, const std::string& name)
        : Heuristic(s), log(log), name(name) {}
    // Writes through deleted only and leaves the log alone, so a log declared after the solver may
    // be destroyed first. The flag itself has to outlive whatever owns the heuristic.
    ~ScriptedHeuristic() override { if(deleted != nullptr) *deleted = true; }

    void onNewVariable(Var v) override { note("new " + std::to_string(v)); }
    void onNewVariableRuntime(Var) override {}
    void onFinishedParsing() override { note("parsed"); }
    // Counted instead of logged, so that the tests can compare the whole log with a short exact
    // list while conflict events are checked by number.
    void onLiteralInvolvedInConflict(Literal) override { ++involved; }
    void onUnrollingVariable(Var) override { ++unrolled; }
    void incrementHeuristicValues(Var) override { ++incremented; }
    void simplifyVariablesAtLevelZero() override { note("simplified"); }
    void conflictOccurred() override { ++conflicts; }
    // The test sets this value by hand to steer when a combined heuristic leaves this member.
    unsigned getTreshold() override { return treshold; }
    void onFinishedSolving(bool fromSolver) override { note(fromSolver ? "finished true" : "finished false"); }
    bool isInputCorrect() override { return inputCorrect; }
    bool isCoherent() override { return true; }
    void reset() override { ++resets; }

    // Consumed from the front. A test may refill it in the middle of a run to see whether the
    // heuristic is still asked.
    std::deque<Literal> choices;
    unsigned asked = 0, involved = 0, unrolled = 0, incremented = 0, conflicts = 0, resets = 0, treshold = 0;
    bool inputCorrect = true;
    bool* deleted = nullptr;

protected:
    Literal makeAChoiceProtected() override
    {
        // Counts only the requests that get as far as this method. A decision that makeAChoice
        // takes from the preferred choices does not show up here.
        ++asked;
        // An empty script means "no decision", the answer on which a combined heuristic passes on
        // to the next in its chain.
        if(choices.empty()) return Literal::null;
        Literal l = choices.front();
        choices.pop_front();
        return l;
    }

private:
    void note(const std::string& what) { if(log != nullptr) log->push_back(name + ": " + what); }
    std::vector<std::string>* log;
    std::string name;
};

// Call this after the heuristic is installed, because the installed heuristic hears of each
// variable as it is added.
void addVariables(Solver& solver, unsigned n)
{
    for(unsigned i = 0; i < n; ++i) solver.addVariable();
}

// Splits at each newline and keeps empty lines in between: "a\n\nb\n" gives "a", "" and "b". A
// final newline does not add an empty element, so the size is the number of printed lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::string line;
    for(char c : text) {
        if(c == '\n') {
            result.push_back(line);
            line.clear();
        }
        else
            line += c;
    }
    // Text after the last newline still counts as a line.
    if(!line.empty()) result.push_back(line);
    return result;
}

}

// ------------------------------------------------------------ name splitting

TEST(HeuristicUtil, GetNameSplitsAtFirstAndLastSeparators)
{
    struct Case { std::string name; std::vector<std::string> parts; };
    // One part is everything between the first '(' and the last ')'. Two parts split at the first
    // comma, three at the first and the last. Nesting is ignored: in bin(f(1,2),y,g(3,4)) the
    // first comma lies inside f and the last inside g, which gives "f(1", "2),y,g(3" and "4)".
    const Case cases[] = {
        {"size(x,7)", {"x,7"}},
        {"vertex(v)", {"v"}},
        {"p(f(g(1)))", {"f(g(1))"}},
        {"vertex_bin(x,y)", {"x", "y"}},
        {"edge(f(1,2),x)", {"f(1", "2),x"}},
        {"zone2sensor(10,abc)", {"10", "abc"}},
        {"pair(a,b,c)", {"a", "b,c"}},
        {"bin(1,2,x)", {"1", "2", "x"}},
        {"bin(1,2,3,4)", {"1", "2,3", "4"}},
        {"bin(f(1,2),y,g(3,4))", {"f(1", "2),y,g(3", "4)"}},
        {"b(,,)", {"", "", ""}},
    };
    for(const Case& c : cases) {
        // Filled beforehand, so that a part that is left unwritten, or appended to instead of
        // replaced, fails the comparison.
        std::string a = "old", b = "old", d = "old";
        // The number of expected parts selects the overload under test, which is why size(x,7) can
        // be expected as the single part "x,7".
        if(c.parts.size() == 1) {
            HeuristicUtil::getName(c.name, &a);
            EXPECT_EQ(c.parts[0], a) << c.name;
        }
        else if(c.parts.size() == 2) {
            HeuristicUtil::getName(c.name, &a, &b);
            EXPECT_EQ(c.parts[0], a) << c.name;
            EXPECT_EQ(c.parts[1], b) << c.name;
        }
        else {
            HeuristicUtil::getName(c.name, &a, &b, &d);
            EXPECT_EQ(c.parts[0], a) << c.name;
            EXPECT_EQ(c.parts[1], b) << c.name;
            EXPECT_EQ(c.parts[2], d) << c.name;
        }
    }
}

TEST(HeuristicUtil, NamesWithoutTheSeparatorsDoNotCrash)
{
    // Not passed by the heuristics; the parts are only required to be safe.
    const std::string names[] = {"", "a", "a(", "a)", ")a(", "a(1", "a,b", "a(1)", "a(1,", ",(", ")(,"};
    for(const std::string& name : names) {
        // The same strings go through all three overloads, so the later calls also start from
        // parts that are already filled.
        std::string a, b, c;
        HeuristicUtil::getName(name, &a);
        HeuristicUtil::getName(name, &a, &b);
        HeuristicUtil::getName(name, &a, &b, &c);
        // No particular split is expected here, only that the parts together hold no more
        // characters than the name had. Text copied twice could break this bound.
        EXPECT_LE(a.size() + b.size() + c.size(), name.size()) << name;
    }
}

TEST(HeuristicUtil, ToLowerChangesOnlyAsciiCapitals)
{
    // Goes through all byte values, including those from 128 up, which are negative where char is
    // signed. Capitals move by 32, as 'A' (65) becomes 'a' (97); letters outside ASCII have to
    // stay as they are.
    for(int i = 0; i < 256; ++i) {
        char ch = static_cast<char>(i);
        char expected = (i >= 'A' && i <= 'Z') ? static_cast<char>(i + 32) : ch;
        EXPECT_EQ(expected, HeuristicUtil::tolower(ch)) << i;
    }
}

TEST(HeuristicUtil, RemoveBlanksRemovesSpacesOnly)
{
    EXPECT_EQ("bin(1,2,x)", HeuristicUtil::removeBlanks(" bin( 1, 2 ,x )"));
    // The tab stays: only the space character counts as a blank.
    EXPECT_EQ("a\tb", HeuristicUtil::removeBlanks("a \tb"));
    EXPECT_EQ("", HeuristicUtil::removeBlanks("   "));
}

TEST(HeuristicUtil, ReadNumberTakesWholeNumbersOf32BitsOnly)
{
    struct Case { const char* text; int base; bool read; unsigned value; };
    // Base 0 lets the prefix choose the base, so "017" is octal, 1 * 8 + 7 = 15. The large values
    // catch wrapping: 4294967296 is 2^32 and would become 0 in 32 bits, 18446744073709551617 is
    // 2^64 + 1 and would become 1. A sign is refused even where the value would fit, as in "-0"
    // and "+3".
    const Case cases[] = {
        {"0", 10, true, 0}, {"4294967295", 10, true, 4294967295u}, {"007", 10, true, 7},
        {"0x1f", 0, true, 31}, {"017", 0, true, 15}, {"0x1f", 10, false, 0},
        {"4294967296", 10, false, 0}, {"18446744073709551617", 10, false, 0}, {"-1", 10, false, 0},
        {"-0", 0, false, 0}, {"+3", 10, false, 0}, {" 3", 10, false, 0}, {"3 ", 10, false, 0},
        {"3x", 10, false, 0}, {"", 10, false, 0}, {"two", 0, false, 0},
    };
    for(const Case& c : cases) {
        // A start value that no case expects, which shows that a refused text leaves the output
        // untouched.
        unsigned value = 12345;
        EXPECT_EQ(c.read, HeuristicUtil::readNumber(c.text, c.base, &value)) << c.text;
        EXPECT_EQ(c.read ? c.value : 12345u, value) << c.text;
    }
}

TEST(HeuristicUtil, InputCheckKeepsTheFirstProblemAndReportsItOnce)
{
    InputCheck check("some heuristic");
    unsigned count = 0;
    bool given = false;
    // The flag given is carried from call to call together with count, so that a later atom can be
    // compared with the value already read. Repeating 3 is accepted.
    check.readCount("n(3)", "3", 10, &count, &given);
    check.readCount("n(3)", "3", 10, &count, &given);  // the same value again
    EXPECT_FALSE(check.rejected());
    EXPECT_EQ(3u, count);
    // 4 contradicts the 3 read before. This is the first problem, and so the one that the report
    // has to name.
    check.readCount("n(4)", "4", 10, &count, &given);
    // A second problem of another kind. It must not replace the first one in the message.
    check.readValue("m(-1)", "-1", 10);
    EXPECT_TRUE(check.rejected());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(check.report());
    // Still answers true, but the captured text below holds the message only once.
    EXPECT_TRUE(check.report());
    EXPECT_EQ("some heuristic will not be used: n(4) contradicts an earlier atom of the same kind\n",
              testing::internal::GetCapturedStderr());
}

// ------------------------------------------------------ --heuristic-combined

TEST(HeuristicSelection, ListIsSplitAtEverySemicolon)
{
    struct Case { std::string list; std::vector<std::string> pieces; };
    // A list with n semicolons has n + 1 pieces, and empty ones are kept. The empty list therefore
    // has one empty piece, which later counts as an unknown name instead of being skipped.
    const Case cases[] = {
        {"pup;ccp", {"pup", "ccp"}},
        {"pup;;ccp", {"pup", "", "ccp"}},
        {"pup;", {"pup", ""}},
        {";pup", {"", "pup"}},
        {"", {""}},
        {";", {"", ""}},
        {"colouring", {"colouring"}},
    };
    for(const Case& c : cases) {
        std::vector<std::string> pieces;
        domain::splitHeuristicList(c.list, pieces);
        EXPECT_EQ(c.pieces, pieces) << '"' << c.list << '"';
    }
}

TEST(HeuristicSelection, CombinedListAcceptsKnownNamesInAnyCase)
{
    Solver solver;
    testing::internal::CaptureStdout();
    CombinedHeuristic* combined = domain::combinedHeuristicFromList(solver, "PUP;Colouring;binPacking;ccp");
    // An accepted list prints nothing.
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    ASSERT_NE(nullptr, combined);
    ASSERT_EQ(4u, combined->numberOfHeuristics());
    EXPECT_EQ("PuP heuristic", combined->getHeuristicName(0));
    // The blank at the end belongs to the name.
    EXPECT_EQ("colouring heuristic ", combined->getHeuristicName(1));
    EXPECT_EQ("bin packing heuristic", combined->getHeuristicName(2));
    EXPECT_EQ("ccp heuristic", combined->getHeuristicName(3));
    // This heuristic was not installed in the engine, so the test still owns it and deletes it
    // while the solver exists.
    delete combined;
}

TEST(HeuristicSelection, RejectedListNamesEveryUnknownPiece)
{
    struct Case { std::string list; std::string output; };
    const Case cases[] = {
        {"pup;foo;bar",
         "Can not find heuristic foo\nCan not find heuristic bar\nCan not use combined heuristic - using Minisat\n"},
        {"pup;", "Can not find heuristic \nCan not use combined heuristic - using Minisat\n"},
        {"", "Can not find heuristic \nCan not use combined heuristic - using Minisat\n"},
        {"pup;;ccp", "Can not find heuristic \nCan not use combined heuristic - using Minisat\n"},
        {"Foo", "Can not find heuristic Foo\nCan not use combined heuristic - using Minisat\n"},
        {"pup ", "Can not find heuristic pup \nCan not use combined heuristic - using Minisat\n"},
    };
    for(const Case& c : cases) {
        Solver solver;
        testing::internal::CaptureStdout();
        CombinedHeuristic* combined = domain::combinedHeuristicFromList(solver, c.list);
        // They wait for the start of parsing, which knows the output form.
        EXPECT_EQ("", testing::internal::GetCapturedStdout()) << c.list;
        testing::internal::CaptureStdout();
        domain::printSelectionMessages(solver);
        EXPECT_EQ(c.output, testing::internal::GetCapturedStdout()) << c.list;
        EXPECT_EQ(nullptr, combined) << c.list;
    }
}

// ------------------------------------------------------- combined heuristic

TEST(CombinedHeuristic, AddHeuristicKnowsFourNames)
{
    Solver solver;
    // The arguments are the solver, the switching mode, the threshold, and whether the chain is
    // cyclic. This one lives on the stack and is not installed, so it is destroyed before the
    // solver.
    CombinedHeuristic combined(solver, 1, 100, false);
    EXPECT_TRUE(combined.addHeuristic("BinPacking"));
    // Names are matched against the list spelling, not against the display name "bin packing
    // heuristic". A refused name adds no member, as the count of 2 below confirms.
    EXPECT_FALSE(combined.addHeuristic("bin packing"));
    EXPECT_FALSE(combined.addHeuristic("minisat"));
    EXPECT_FALSE(combined.addHeuristic(""));
    // With a ready-made member the given name is taken as it is, without a lookup, and also serves
    // as the display name.
    EXPECT_TRUE(combined.addHeuristic("own", new ScriptedHeuristic(solver, nullptr, "own")));
    ASSERT_EQ(2u, combined.numberOfHeuristics());
    EXPECT_EQ("bin packing heuristic", combined.getHeuristicName(0));
    EXPECT_EQ("own", combined.getHeuristicName(1));
}

TEST(CombinedHeuristic, ModeZeroLeavesAMemberOnlyWhenItHasNoDecision)
{
    Solver solver;
    CombinedHeuristic* combined = new CombinedHeuristic(solver, 0, 100, false);
    ScriptedHeuristic* first = new ScriptedHeuristic(solver, nullptr, "first");
    ScriptedHeuristic* second = new ScriptedHeuristic(solver, nullptr, "second");
    first->choices = {lit(1), lit(-2)};
    first->treshold = 1000;  // no switching test in mode 0
    second->choices = {lit(3)};
    combined->addHeuristic("first", first);
    combined->addHeuristic("second", second);
    // From here on the engine owns the combined heuristic, and through it the members, which is
    // why the tests that install a heuristic do not delete it.
    domain::installHeuristic(solver, combined);
    addVariables(solver, 4);
    // The fallback fills its heap of variables only at this event. Without it the fallback would
    // have nothing to choose from once both members are exhausted.
    combined->simplifyVariablesAtLevelZero();

    EXPECT_EQ(lit(1), combined->makeAChoice());
    EXPECT_EQ(lit(-2), combined->makeAChoice());
    EXPECT_EQ(lit(3), combined->makeAChoice());  // first has nothing left
    // Two literals and the empty answer that ended its turn make three requests.
    EXPECT_EQ(3u, first->asked);
    EXPECT_EQ(1u, combined->getIndex());
    // second has nothing left either: the fallback decides from now on.
    Literal fromFallback = combined->makeAChoice();
    EXPECT_NE(Literal::null, fromFallback);
    // An index equal to the number of members stands for the fallback.
    EXPECT_EQ(2u, combined->getIndex());
    // Both members could decide again now, but the chain is not cyclic. Their request counts stay
    // at 3 and 2, so the fallback remains in charge.
    first->choices = {lit(4)};
    second->choices = {lit(4)};
    combined->makeAChoice();
    EXPECT_EQ(3u, first->asked);
    EXPECT_EQ(2u, second->asked);

    testing::internal::CaptureStdout();
    combined->onFinishedSolving(true);
    std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(4u, out.size());
    EXPECT_EQ("Number of conflict (minisat): 0", out[0]);
    // The time differs from run to run, so only the start of the line is compared.
    EXPECT_EQ(0u, out[1].find("solving time: "));
    EXPECT_EQ("fallback to minisat: yes", out[2]);
    // Leaving a member because it has no decision does not count as reaching the threshold.
    EXPECT_EQ("treshold reached: 0 times ", out[3]);
}

TEST(CombinedHeuristic, CounterAboveThresholdLeavesTheMemberAtTheNextDecision)
{
    Solver solver;
    std::vector<std::string> log;
    // Mode 1 compares the counter that the member in charge reports with the threshold, here 100.
    CombinedHeuristic* combined = new CombinedHeuristic(solver, 1, 100, false);
    ScriptedHeuristic* first = new ScriptedHeuristic(solver, &log, "first");
    ScriptedHeuristic* second = new ScriptedHeuristic(solver, &log, "second");
    first->choices = {lit(1), lit(2), lit(3)};
    second->choices = {lit(4)};
    combined->addHeuristic("first", first);
    combined->addHeuristic("second", second);
    domain::installHeuristic(solver, combined);
    addVariables(solver, 4);
    // Drops the notes about new variables, so that only what the switch causes remains.
    log.clear();

    // Exactly 100 is not above the threshold, so the first member keeps its turn.
    first->treshold = 100;
    EXPECT_EQ(100u, combined->getTreshold());
    EXPECT_EQ(lit(1), combined->makeAChoice());
    first->treshold = 101;
    // The counter is tested before the member is asked: first still holds 2 and 3, yet second
    // answers this same request.
    EXPECT_EQ(lit(4), combined->makeAChoice());
    // The member that is left is told that solving is finished, with false because the solver
    // itself has not ended.
    EXPECT_EQ(std::vector<std::string>{"first: finished false"}, log);
    EXPECT_EQ(1u, combined->getThresholdReached());
    EXPECT_EQ(1u, combined->getIndex());
    // A chain that is not cyclic does not return to a member, and no member is reset.
    EXPECT_EQ(0u, first->resets + second->resets);

    testing::internal::CaptureStdout();
    combined->onFinishedSolving(true);
    std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(4u, out.size());
    // The second member is in charge at the end, so the fallback was not reached.
    EXPECT_EQ("fallback to minisat: no", out[2]);
    EXPECT_EQ("treshold reached: 1 times ", out[3]);
}

TEST(CombinedHeuristic, CyclicTimeModeComesBackToTheFirstMember)
{
    Solver solver;
    // Threshold 0 seconds: every decision finds the one in charge run out.
    // Without onFinishedParsing (as with DIMACS input) the clock starts at
    // zero, so the very first decision already switches.
    CombinedHeuristic* combined = new CombinedHeuristic(solver, 2, 0, true);
    ScriptedHeuristic* member = new ScriptedHeuristic(solver, nullptr, "member");
    member->choices = {lit(1), lit(2), lit(3)};
    combined->addHeuristic("member", member);
    domain::installHeuristic(solver, combined);
    addVariables(solver, 3);
    combined->simplifyVariablesAtLevelZero();

    Literal first = combined->makeAChoice();  // member run out: the fallback decides
    // The time is checked before the member is asked, so its script is still complete and the
    // later return starts with lit(1).
    EXPECT_EQ(0u, member->asked);
    EXPECT_NE(Literal::null, first);
    EXPECT_EQ(1u, combined->getThresholdReached());
    // With a single member, index 1 already is the fallback.
    EXPECT_EQ(1u, combined->getIndex());

    // Lets some time pass, so that the elapsed time is above the threshold of 0 and not merely
    // equal to it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(lit(1), combined->makeAChoice());  // back to the member, after a reset
    EXPECT_EQ(1u, member->resets);
    EXPECT_EQ(0u, combined->getIndex());
    EXPECT_EQ(1u, combined->getThresholdReached());  // leaving the fallback does not count

    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    combined->makeAChoice();
    EXPECT_EQ(2u, combined->getThresholdReached());
    EXPECT_EQ(1u, combined->getIndex());
}

TEST(CombinedHeuristic, MembersWithWrongInputAreRemovedInOrder)
{
    // Before the engine: the members it still holds at its end write here.
    bool deleted[4] = {false, false, false, false};
    Solver solver;
    CombinedHeuristic* combined = new CombinedHeuristic(solver, 1, 100, false);
    const char* names[] = {"a", "b", "c", "d"};
    ScriptedHeuristic* members[4];
    for(unsigned i = 0; i < 4; ++i) {
        members[i] = new ScriptedHeuristic(solver, nullptr, names[i]);
        members[i]->deleted = &deleted[i];
        combined->addHeuristic(names[i], members[i]);
    }
    // Two neighbours are wrong on purpose. Removing b moves c into its place, so a loop that went
    // straight on to the next index would skip c.
    members[1]->inputCorrect = false;
    members[2]->inputCorrect = false;
    domain::installHeuristic(solver, combined);

    testing::internal::CaptureStdout();
    // Sent through the engine and not to the combined heuristic directly, so the test also covers
    // the forwarding of the event.
    solver.onFinishedParsing();
    EXPECT_EQ("b will not be used because the input was not in the correct format\n"
              "c will not be used because the input was not in the correct format\n",
              testing::internal::GetCapturedStdout());
    ASSERT_EQ(2u, combined->numberOfHeuristics());
    EXPECT_EQ("a", combined->getHeuristicName(0));
    EXPECT_EQ("d", combined->getHeuristicName(1));
    EXPECT_EQ(members[0], combined->getHeuristic(0));
    // d moves from index 3 to index 1. The names and the members have to shift together.
    EXPECT_EQ(members[3], combined->getHeuristic(1));
    EXPECT_FALSE(deleted[0]);
    // Removed members are deleted at once, while a and d live on in the combined heuristic.
    EXPECT_TRUE(deleted[1]);
    EXPECT_TRUE(deleted[2]);
    EXPECT_FALSE(deleted[3]);
    EXPECT_TRUE(combined->isInputCorrect());
}

TEST(CombinedHeuristic, EveryMemberWithWrongInputLeavesTheFallback)
{
    Solver solver;
    CombinedHeuristic* combined = new CombinedHeuristic(solver, 0, 100, false);
    ScriptedHeuristic* member = new ScriptedHeuristic(solver, nullptr, "m");
    member->inputCorrect = false;
    // A positive literal that the fallback would not choose here, so a decision by the rejected
    // member would be noticed.
    member->choices = {lit(1)};
    combined->addHeuristic("m", member);
    domain::installHeuristic(solver, combined);
    addVariables(solver, 2);
    testing::internal::CaptureStdout();
    combined->onFinishedParsing();
    // Ends the capture only to keep the test output quiet. The member is gone by now, so nothing
    // may be read through its pointer any more.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, combined->numberOfHeuristics());
    combined->simplifyVariablesAtLevelZero();
    Literal choice = combined->makeAChoice();
    EXPECT_TRUE(choice == lit(-1) || choice == lit(-2));  // activities 0, never assigned: negative
}

TEST(CombinedHeuristic, EventsReachFallbackAndMembersAsSpecified)
{
    Solver solver;
    std::vector<std::string> log;
    CombinedHeuristic* combined = new CombinedHeuristic(solver, 0, 100, false);
    ScriptedHeuristic* first = new ScriptedHeuristic(solver, &log, "first");
    ScriptedHeuristic* second = new ScriptedHeuristic(solver, &log, "second");
    combined->addHeuristic("first", first);
    combined->addHeuristic("second", second);
    domain::installHeuristic(solver, combined);
    addVariables(solver, 2);
    EXPECT_EQ((std::vector<std::string>{"first: new 1", "second: new 1", "first: new 2", "second: new 2"}), log);
    // Activities are indexed by variable and index 0 is unused, so two variables need three
    // entries.
    EXPECT_EQ(3u, combined->getFallback().act.size());

    // Conflict events go to the member in charge (the first) and the fallback.
    combined->onLiteralInvolvedInConflict(lit(2));
    combined->incrementHeuristicValues(2);
    combined->conflictOccurred();
    EXPECT_EQ(1u, first->involved);
    EXPECT_EQ(1u, first->incremented);
    EXPECT_EQ(1u, first->conflicts);
    // A member that is waiting hears nothing of conflicts.
    EXPECT_EQ(0u, second->involved + second->incremented + second->conflicts);
    // The fallback learns activities while a member is still in charge, so it has useful values if
    // its turn comes.
    EXPECT_GT(combined->getFallback().getActivity(2), 0.0);
    EXPECT_EQ(0u, combined->getFallback().conflicts);  // conflicts only to the one in charge

    // Unlike conflicts, an unrolled variable is reported to all members, whoever is in charge.
    combined->onUnrollingVariable(1);
    EXPECT_EQ(1u, first->unrolled);
    EXPECT_EQ(1u, second->unrolled);

    // Both members answer nothing: the fallback is in charge.
    combined->simplifyVariablesAtLevelZero();
    EXPECT_NE(Literal::null, combined->makeAChoice());
    combined->conflictOccurred();
    EXPECT_EQ(1u, combined->getFallback().conflicts);
    // The conflict went to the fallback alone, so the count of the first member has not moved.
    EXPECT_EQ(1u, first->conflicts);
    EXPECT_EQ(0u, combined->getTreshold());

    log.clear();
    testing::internal::CaptureStdout();
    combined->onFinishedSolving(true);
    std::string out = testing::internal::GetCapturedStdout();
    // At the end both members are told, although neither of them is in charge any more.
    EXPECT_EQ((std::vector<std::string>{"first: finished true", "second: finished true"}), log);
    // The line of the fallback comes first and counts only the conflict that happened during its
    // own turn.
    EXPECT_EQ(0u, out.find("Number of conflict (minisat): 1\n"));
}

// -------------------------------------------------------- activity heuristic

TEST(DomainMinisatHeuristic, DecidesByActivityAndSavedPhase)
{
    Solver solver;
    domain::MinisatHeuristic* h = new domain::MinisatHeuristic(solver);
    domain::installHeuristic(solver, h);
    addVariables(solver, 3);
    EXPECT_TRUE(h->heap.empty());  // filled only after preprocessing
    h->simplifyVariablesAtLevelZero();
    EXPECT_EQ(lit(-1), h->makeAChoice());  // all activities 0: first variable, negative

    // A variable that was last TRUE is decided positive.
    ++solver.currentDecisionLevel;
    solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
    solver.assignLiteral(lit(3));
    solver.unroll(0);
    // An unrolled variable must be back in the heap, or it could not be chosen again.
    EXPECT_TRUE(h->heap.inHeap(3));
    h->incrementHeuristicValues(3);
    EXPECT_EQ(3u, h->heap.top());  // moved up at once
    EXPECT_EQ(lit(3), h->makeAChoice());

    // Either literal raises the activity of its variable, so variable 2 is raised twice. It has
    // not been assigned so far, hence the negative decision.
    h->onLiteralInvolvedInConflict(lit(-2));
    h->onLiteralInvolvedInConflict(lit(2));
    EXPECT_EQ(lit(-2), h->makeAChoice());
}

TEST(DomainMinisatHeuristic, RescalesOnlyAbove1e100)
{
    Solver solver;
    domain::MinisatHeuristic* h = new domain::MinisatHeuristic(solver);
    domain::installHeuristic(solver, h);
    addVariables(solver, 2);
    h->act[1] = 1e100 - 1.0;  // the bump of 1.0 is lost in rounding: exactly 1e100
    h->bumpActivity(1);
    // Exactly 1e100 is not above the limit, so nothing is rescaled and the increment stays 1.
    EXPECT_EQ(1e100, h->act[1]);
    EXPECT_EQ(1.0, h->variableIncrement);
    h->act[2] = 5.0;
    // Large enough not to be lost when added to 1e100. The sum passes the limit, and all
    // activities and the increment are multiplied by 1e-100: about 1 for variable 1, 5e-100 for
    // variable 2 and 1e-10 for the increment. Their order is preserved.
    h->variableIncrement = 1e90;
    h->bumpActivity(1);
    EXPECT_DOUBLE_EQ((1e100 + 1e90) * 1e-100, h->act[1]);
    EXPECT_DOUBLE_EQ(5e-100, h->act[2]);
    EXPECT_DOUBLE_EQ(1e-10, h->variableIncrement);
}

TEST(DomainMinisatHeuristic, ConflictsAndRestartsGrowTheIncrement)
{
    Solver solver;
    domain::MinisatHeuristic* h = new domain::MinisatHeuristic(solver);
    domain::installHeuristic(solver, h);
    h->conflictOccurred();
    h->conflictOccurred();
    EXPECT_EQ(2u, h->conflicts);
    // Each conflict divides the increment by 0.95, from 1 to about 1.053 and then to about 1.108,
    // so later bumps weigh more than earlier ones.
    EXPECT_DOUBLE_EQ(1.0 / 0.95 / 0.95, h->variableIncrement);
    testing::internal::CaptureStdout();
    // The line is printed for both values of the flag and does not reset the count.
    h->onFinishedSolving(false);
    h->onFinishedSolving(true);
    EXPECT_EQ("Number of conflict (minisat): 2\nNumber of conflict (minisat): 2\n",
              testing::internal::GetCapturedStdout());
}

// ------------------------------------------------ inherited operations

TEST(DomainHeuristic, PreferredChoicesSkipAssignedOnes)
{
    Solver solver;
    ScriptedHeuristic* h = new ScriptedHeuristic(solver, nullptr, "h");
    domain::installHeuristic(solver, h);
    addVariables(solver, 3);
    h->addPreferredChoice(lit(1));
    h->addPreferredChoice(lit(-2));
    h->choices = {lit(3)};
    // The first preferred choice is assigned, so the next one in the list is returned.
    solver.assignLiteral(lit(1));
    EXPECT_EQ(lit(-2), h->makeAChoice());
    // Assigned choices are passed over but not erased, so they can count again after the
    // assignment is undone.
    EXPECT_EQ(2u, h->preferredChoices.size());
    EXPECT_EQ(0u, h->asked);
    // Makes the preferred literal -2 false. A false literal counts as assigned just like a true
    // one, and only now is the heuristic itself asked.
    solver.assignLiteral(lit(2));
    EXPECT_EQ(lit(3), h->makeAChoice());
    EXPECT_EQ(1u, h->asked);
}

TEST(DomainHeuristic, AddClauseAndUnrollHeuristic)
{
    Solver solver;
    ScriptedHeuristic* h = new ScriptedHeuristic(solver, nullptr, "h");
    domain::installHeuristic(solver, h);
    solver.turnOffSimplifications();
    // With five literals the clause still has two open ones after three are made false, so nothing
    // is propagated and each level holds just its decision.
    ASSERT_TRUE(loadCnf(solver, 5, Cnf{{1, 2, 3, 4, 5}}));
    for(int v = 1; v <= 3; ++v) {
        ++solver.currentDecisionLevel;
        solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
        solver.assignLiteral(lit(-v));
    }
    ASSERT_EQ(3u, solver.getCurrentDecisionLevel());

    solver.numberOfAssumptions = 3;
    h->unrollHeuristic();  // at the assumption level: nothing
    EXPECT_EQ(3u, solver.getCurrentDecisionLevel());
    // The unrolling stops at the level of the assumptions. Going from level 3 to level 1 frees
    // variables 3 and 2, which are the two unroll events counted below.
    solver.numberOfAssumptions = 1;
    h->unrollHeuristic();
    EXPECT_EQ(1u, solver.getCurrentDecisionLevel());
    EXPECT_EQ(2u, h->unrolled);
    solver.numberOfAssumptions = 0;

    // An empty clause adds nothing, but the engine still goes back to level 0.
    h->addClause({});
    EXPECT_EQ(0u, solver.getCurrentDecisionLevel());
    unsigned clauses = solver.numberOfClauses();
    h->addClause({lit(4), lit(5), lit(-1)});
    EXPECT_EQ(clauses + 1, solver.numberOfClauses());
    // A unit clause becomes an assignment at level 0, where no later unrolling of decisions undoes
    // it.
    h->addClause({lit(-4)});
    EXPECT_TRUE(solver.isFalse(Var(4)));
    EXPECT_EQ(0u, solver.getDecisionLevel(Var(4)));
    h->addClause({lit(4)});  // already FALSE: dropped
    EXPECT_TRUE(solver.isFalse(Var(4)));
}

namespace {

// Adds its clause at the first decision request (which brings the engine
// back to level 0), then decides its literals like ScriptedHeuristic.
class AddingClauseFirst : public ScriptedHeuristic
{
public:
    AddingClauseFirst(Solver& s, std::vector<Literal> clause) : ScriptedHeuristic(s, nullptr, "h"), clause(clause) {}

protected:
    Literal makeAChoiceProtected() override
    {
        if(!added) {
            // Set before the clause is added, so that another request for a decision cannot add it
            // a second time.
            added = true;
            addClause(clause);
        }
        // The same request is still answered, although the engine is back at level 0 by now and
        // the assumptions are no longer assigned.
        return ScriptedHeuristic::makeAChoiceProtected();
    }

private:
    std::vector<Literal> clause;
    bool added = false;
};

}

TEST(DomainHeuristic, AddClauseUnderAssumptionsKeepsThem)
{
    // x1 v x2 v x3 v x4.  Under the assumptions -1, -2 the heuristic adds
    // x3 v x4 and proposes x1, which the first assumption forbids: the
    // engine decides the assumptions again and asks the heuristic anew.
    Solver solver;
    AddingClauseFirst* h = new AddingClauseFirst(solver, {lit(3), lit(4)});
    // lit(1) belongs to the request that adds the clause and is discarded. lit(-3) answers the
    // next one and forces 4 through the added clause.
    h->choices = {lit(1), lit(-3)};
    domain::installHeuristic(solver, h);
    solver.turnOffSimplifications();
    ASSERT_TRUE(loadCnf(solver, 4, Cnf{{1, 2, 3, 4}}));
    std::vector<Literal> assumptions = {lit(-1), lit(-2)};
    EXPECT_EQ(COHERENT, solver.solve(assumptions));
    EXPECT_TRUE(solver.isFalse(Var(1)));
    EXPECT_TRUE(solver.isFalse(Var(2)));
    EXPECT_TRUE(solver.isFalse(Var(3)));
    EXPECT_TRUE(solver.isTrue(Var(4)));
    // One request before the assumptions were decided again and one after. Variable 4 follows by
    // propagation and needs none.
    EXPECT_EQ(2u, h->asked);
}

TEST(DomainHeuristic, AConflictOfAnAddedClauseAtLevelZeroEndsTheSearch)
{
    // x2 v x3 and x2 v -x3: the added unit -x2 meets a conflict at level 0.
    Solver solver;
    AddingClauseFirst* h = new AddingClauseFirst(solver, {lit(-2)});
    // Proposed right after the failing clause was added. It must not hide the conflict.
    h->choices = {lit(1)};
    domain::installHeuristic(solver, h);
    solver.turnOffSimplifications();
    ASSERT_TRUE(loadCnf(solver, 3, Cnf{{2, 3}, {2, -3}, {1, 2, 3}}));
    std::vector<Literal> assumptions = {lit(-1)};
    // With 2 false, the first clause demands 3 and the second demands -3. At level 0 there is no
    // decision left to take back.
    EXPECT_EQ(INCOHERENT, solver.solve(assumptions));
    // The result has to come from the conflict and must not be taken for a heuristic that ran out
    // of decisions.
    EXPECT_FALSE(solver.heuristicGaveUp());
}

// ---------------------------------------------------------- engine binding

TEST(HeuristicBinding, RestartsOutsideTheSearchPolicyAreNotConflicts)
{
    Solver solver;
    ScriptedHeuristic* h = new ScriptedHeuristic(solver, nullptr, "h");
    domain::installHeuristic(solver, h);
    // Called directly, with no search running, so this restart must leave the conflict count
    // alone.
    solver.getChoiceHeuristic()->onRestart();
    EXPECT_EQ(0u, h->conflicts);
    solver.getChoiceHeuristic()->onConflict();
    EXPECT_EQ(1u, h->conflicts);
    EXPECT_EQ(h, domain::installedHeuristic(solver));
}

TEST(HeuristicBinding, SearchReportsEveryConflictAndRestart)
{
    // The fixed seed gives the generator the same sequence in each run.
    std::mt19937 rng(7);
    unsigned checked = 0;
    for(unsigned round = 0; round < 40 && checked < 5; ++round) {
        Cnf cnf = randomCnf(rng, 60, 250, 3);
        Solver solver;
        domain::MinisatHeuristic* h = new domain::MinisatHeuristic(solver);
        domain::installHeuristic(solver, h);
        solver.setMinisatHeuristic();
        solver.setRestart(new Restart(1, true));
        if(!loadCnf(solver, 60, cnf)) continue;
        // Only instances with a model and at least 20 conflicts are used. Up to 40 are drawn until
        // five have qualified.
        if(solver.solve() != COHERENT || solver.conflicts < 20) continue;
        EXPECT_TRUE(satisfies(solver, cnf));
        // During the search a restart is reported to the heuristic like a conflict, so its count
        // is the sum of both.
        EXPECT_EQ(solver.conflicts + solver.getNumberOfRestarts(), h->conflicts);
        EXPECT_GT(solver.getNumberOfRestarts(), 0u);
        ++checked;
    }
    // Guards against a test that passes because all rounds were skipped.
    EXPECT_GT(checked, 0u);
}

namespace {

// Hands back the unit clause {3} the first time literal 1 becomes false.
class UnitOnce : public PostPropagator
{
public:
    bool onLiteralFalse(Literal) override { return true; }
    Clause* getClauseToPropagate(Learning&) override
    {
        // After the first time there is nothing more to propagate, so the search can go on to a
        // model.
        if(given) return nullptr;
        given = true;
        // Handed over to the caller; no pointer to it is kept here.
        Clause* c = new Clause(1);
        c->addLiteral(lit(3));
        return c;
    }
    void reset() override {}
    bool given = false;
};

}

TEST(HeuristicBinding, RestartForcedByAPostPropagatorIsNoConflict)
{
    // Declared before the solver, which holds its address, so that it outlives the solver.
    UnitOnce unit;
    Solver solver;
    domain::MinisatHeuristic* h = new domain::MinisatHeuristic(solver);
    domain::installHeuristic(solver, h);
    solver.turnOffSimplifications();
    ASSERT_TRUE(loadCnf(solver, 3, Cnf{{1, 2, 3}}));
    // All activities are 0, so the first decision is -1. It makes literal 1 false and triggers the
    // propagator.
    solver.addPostPropagator(lit(1), &unit);
    std::vector<Literal> none;
    ASSERT_EQ(COHERENT, solver.solvePropagators(none));
    EXPECT_TRUE(unit.given);
    EXPECT_EQ(1u, solver.getNumberOfRestarts());
    // The unit holds at level 0, which is why the engine has to leave the current decision and
    // restart.
    EXPECT_EQ(0u, solver.getDecisionLevel(Var(3)));
    // The restart came from the propagator, so it is not added to the conflicts as a restart of
    // the search policy would be.
    EXPECT_EQ(0u, h->conflicts);
}

namespace {

// Notes the number of variables and the name of atom 2 when parsing ends.
class ParsingObserver : public ScriptedHeuristic
{
public:
    explicit ParsingObserver(Solver& s) : ScriptedHeuristic(s, nullptr, "observer") {}
    void onFinishedParsing() override
    {
        ++calls;
        variables = solver.numberOfVariables();
        // Names come after the rules in the input, so finding "a" here shows that they had been
        // read before the event.
        name = VariableNames::getName(2);
    }
    unsigned calls = 0, variables = 0;
    std::string name;
};

// a :- b, c.  a :- not b, not c.  {b; c}.  The completion of a adds one
// variable per rule body.
const char* const PROGRAM = "1 2 2 0 3 4\n1 2 2 2 3 4\n3 2 3 4 0 0\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n1\n0\n1\n";

}

TEST(HeuristicBinding, LateEventsAnnounceTheEndOfParsingAfterTheCompletion)
{
    for(bool late : {false, true}) {
        Solver solver;
        ParsingObserver* h = new ParsingObserver(solver);
        domain::installHeuristic(solver, h);
        // Has to be set before the program is read, because the event is sent while parsing.
        solver.setLateHeuristicEvents(late);
        {
            GringoNumericFormat reader(solver);
            std::istringstream in(PROGRAM);
            Istream input(in);
            reader.parse(input);
        }
        // The event comes exactly once, whether it is late or not.
        EXPECT_EQ(1u, h->calls) << late;
        EXPECT_EQ("a", h->name) << late;
        // Late, the heuristic already sees the variables that the completion adds for the rule
        // bodies. Otherwise it sees fewer than there are in the end.
        if(late)
            EXPECT_EQ(solver.numberOfVariables(), h->variables);
        else
            EXPECT_LT(h->variables, solver.numberOfVariables());
    }
}

TEST(HeuristicBinding, NoEndOfParsingForAProgramFoundIncoherentWhileReading)
{
    Solver solver;
    ParsingObserver* h = new ParsingObserver(solver);
    domain::installHeuristic(solver, h);
    // The late event would follow the completion, but the contradiction between the fact and the
    // constraint ends the reading first.
    solver.setLateHeuristicEvents(true);
    GringoNumericFormat reader(solver);
    // a.  :- a.
    std::istringstream in("1 2 0 0\n1 1 1 0 2\n0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n");
    Istream input(in);
    reader.parse(input);
    // The heuristic must therefore not count on being told about the end of parsing.
    EXPECT_EQ(0u, h->calls);
}
