#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

#include "outputBuilders/CompetitionOutputBuilder.h"
#include "outputBuilders/DimacsOutputBuilder.h"
#include "outputBuilders/DorvOutputBuilder.h"
#include "outputBuilders/MultiOutputBuilder.h"
#include "stl/Vector.h"
#include "util/Options.h"
#include "util/VariableNames.h"

namespace {

// Returns what the action writes to standard output. The first flush sends older buffered text out
// before the capture starts; the second pushes the action's own text into it.
std::string captured(const std::function<void()>& action)
{
    std::cout.flush();
    testing::internal::CaptureStdout();
    action();
    std::cout.flush();
    return testing::internal::GetCapturedStdout();
}

class OutputBuilders : public testing::Test
{
protected:
    void SetUp() override
    {
        dorv::Options::resetToDefaults();
        dorv::Options::program = &dorv::scriptProgram();
        // 1 a, 2 b, 3 hidden, 4 c; DIMACS input variables are named "1".
        VariableNames::clear();
        const char* names[] = {"", "a", "b", "", "c", "1", "1", "1"};
        for(Var v = 0; v < 8; ++v) VariableNames::setName(v, names[v]);
        EXIT_CODE = 0;
    }
    void TearDown() override { VariableNames::clear(); }

    // A model with a, b and the hidden 3 true and c false.
    static void model(OutputBuilder& b)
    {
        // The hidden variable comes first and the false one stands between a and b, so a separator
        // has to depend on what was already printed: the result is {a, b}, without a stray comma.
        b.startModel();
        b.printVariable(3, true);
        b.printVariable(1, true);
        b.printVariable(4, false);
        b.printVariable(2, true);
        b.endModel();
    }
    static void hiddenOnly(OutputBuilder& b)
    {
        b.startModel();
        b.printVariable(3, true);
        b.printVariable(1, false);
        b.endModel();
    }
    // The value at index i belongs to level i + 1, and builders print the highest level first:
    // costs({5, 2}) becomes "2@2 5@1".
    static Vector<Cost> costs(std::initializer_list<uint64_t> values)
    {
        Vector<Cost> v;
        for (uint64_t x : values)
            v.push_back(x);
        return v;
    }
};

TEST_F(OutputBuilders, Default)
{
    DorvOutputBuilder b;
    EXPECT_EQ("DORV 2.0 [script: PYTHON]\n\n", captured([&] { b.greetings(); }));
    EXPECT_EQ("{a, b}\n", captured([&] { model(b); }));
    EXPECT_EQ("{}\n", captured([&] { hiddenOnly(b); }));
    EXPECT_EQ("INCOHERENT\n", captured([&] { b.onProgramIncoherent(); }));
    // Still 0 after two models and an incoherent program: up to here this builder has set no exit
    // code, and optimumFound below sets 30.
    EXPECT_EQ(0, EXIT_CODE);
    EXPECT_EQ("COST 2@2 5@1\n", captured([&] { b.foundModelOptimization(costs({5, 2})); }));
    EXPECT_EQ("", captured([&] { b.foundLowerBound(4); b.onFinish(); b.onKill(); }));
    EXPECT_EQ("OPTIMUM\n", captured([&] { b.optimumFound(); }));
    EXPECT_EQ(30, EXIT_CODE);

    // Without a program the banner loses its bracketed part.
    dorv::Options::program = nullptr;
    EXPECT_EQ("DORV 2.0\n\n", captured([&] { b.greetings(); }));
}

TEST_F(OutputBuilders, Silent)
{
    SilentOutputBuilder b;
    EXPECT_EQ("", captured([&] { b.greetings(); }));
    EXPECT_EQ("{a, b}\n", captured([&] { model(b); }));
    EXPECT_EQ("INCOHERENT\n", captured([&] { b.onProgramIncoherent(); }));
    EXPECT_EQ(0, EXIT_CODE);
}

TEST_F(OutputBuilders, Competition)
{
    CompetitionOutputBuilder b;
    EXPECT_EQ("", captured([&] { b.greetings(); }));
    EXPECT_EQ("ANSWER\na. b. \n", captured([&] { model(b); }));
    EXPECT_EQ(10, EXIT_CODE);
    // A model with no visible true atom still prints its line of atoms, which is then empty.
    EXPECT_EQ("ANSWER\n\n", captured([&] { hiddenOnly(b); }));
    EXPECT_EQ("INCONSISTENT\n", captured([&] { b.onProgramIncoherent(); }));
    EXPECT_EQ(20, EXIT_CODE);
    EXPECT_EQ("COST 7@1\n", captured([&] { b.foundModelOptimization(costs({7})); }));
    EXPECT_EQ("OPTIMUM\n", captured([&] { b.optimumFound(); }));
    EXPECT_EQ(30, EXIT_CODE);
}

TEST_F(OutputBuilders, ThirdCompetitionSetsNoExitCode)
{
    ThirdCompetitionOutputBuilder b;
    EXPECT_EQ("ANSWER SET FOUND\na. b. \n", captured([&] { model(b); }));
    EXPECT_EQ("INCONSISTENT\n", captured([&] { b.onProgramIncoherent(); }));
    EXPECT_EQ(0, EXIT_CODE);
}

TEST_F(OutputBuilders, AModelWithCostsIsPrintedWithItsCostLine)
{
    // In an optimization run a model is held back until its cost line, and
    // the two are written as one.
    DorvOutputBuilder dorv;
    CompetitionOutputBuilder competition;
    ThirdCompetitionOutputBuilder third;
    DimacsOutputBuilder dimacs;
    struct Case { OutputBuilder* builder; const char* answer; };
    const Case cases[] = {
        {&dorv, "{a, b}\nCOST 2@2 7@1\n"},
        {&competition, "ANSWER\na. b. \nCOST 2@2 7@1\n"},
        {&third, "ANSWER SET FOUND\na. b. \nCOST 2@2 7@1\n"},
        {&dimacs, "s SATISFIABLE\nc solution 1\nv\no 7\n"},
    };
    for (const Case& c : cases) {
        c.builder->setModelsHaveCosts(true);
        EXPECT_EQ("", captured([&] { model(*c.builder); })) << c.answer;
        EXPECT_EQ(c.answer, captured([&] { c.builder->foundModelOptimization(costs({7, 2})); }));
    }
}

TEST_F(OutputBuilders, MultiPrintsTheLastModelAtTheEnd)
{
    MultiOutputBuilder b;
    EXPECT_EQ("", captured([&] { b.greetings(); model(b); }));
    EXPECT_EQ(10, EXIT_CODE);
    EXPECT_EQ("", captured([&] {
        b.startModel();
        b.printVariable(1, true);
        b.endModel();
    }));
    EXPECT_EQ("v\nANSWER\na. \n\n", captured([&] { b.onKill(); }));
    EXPECT_EQ("v\nANSWER\na. \n\n", captured([&] { b.onFinish(); }));
    // Printed once: a kill after the end prints it no more.
    EXPECT_EQ("", captured([&] { b.onKill(); }));
}

TEST_F(OutputBuilders, MultiWithCostsBoundsAndOptimum)
{
    MultiOutputBuilder b;
    b.setModelsHaveCosts(true);
    EXPECT_EQ("l 2\n", captured([&] {
        model(b);
        b.foundModelOptimization(costs({4}));
        b.foundLowerBound(2);
        b.startModel();
        b.printVariable(1, true);
        b.endModel();
    }));
    // A model whose cost has not come yet is not kept: a kill then prints
    // the answer before, with its own cost.
    EXPECT_EQ("v\nANSWER\na. b. \nCOST 4@1\n", captured([&] { b.onKill(); }));
    b.foundModelOptimization(costs({3}));
    b.optimumFound();
    EXPECT_EQ(30, EXIT_CODE);
    EXPECT_EQ("v\nANSWER\na. \nCOST 3@1\nOPTIMUM\n", captured([&] { b.onKill(); }));
    EXPECT_EQ("v\nANSWER\na. \nCOST 3@1\nOPTIMUM\n", captured([&] { b.onFinish(); }));
}

// With this flag both the "v" line and the "l" line for the bound are left out.
TEST_F(OutputBuilders, MultiPrintLatestModelOnly)
{
    dorv::Options::printLastModelOnly = true;
    MultiOutputBuilder b;
    EXPECT_EQ("", captured([&] {
        model(b);
        b.foundModelOptimization(costs({1, 2}));
        b.foundLowerBound(2);
    }));
    EXPECT_EQ("ANSWER\na. b. \nCOST 2@2 1@1\n", captured([&] { b.onFinish(); }));
}

TEST_F(OutputBuilders, MultiIncoherentAndNothingYet)
{
    // With no model and no verdict there is nothing to print at the end.
    MultiOutputBuilder nothing;
    EXPECT_EQ("", captured([&] { nothing.onFinish(); nothing.onKill(); }));

    MultiOutputBuilder b;
    b.onProgramIncoherent();
    EXPECT_EQ(20, EXIT_CODE);
    EXPECT_EQ("v\nINCONSISTENT\n\n", captured([&] { b.onFinish(); }));
}

TEST_F(OutputBuilders, DimacsOnCnf)
{
    DimacsOutputBuilder b;
    EXPECT_EQ("c DORV 2.0 [script: PYTHON]\n", captured([&] { b.greetings(); }));
    // Input variables are printed by number, in call order and with a minus when false; a and the
    // hidden variable are skipped.
    auto dimacsModel = [&](bool firstTrue) {
        b.startModel();
        b.printVariable(7, true);
        b.printVariable(5, firstTrue);
        b.printVariable(1, true);  // named, but not an input variable
        b.printVariable(3, true);  // hidden
        b.printVariable(6, false);
        b.endModel();
    };
    EXPECT_EQ("s SATISFIABLE\nc solution 1\nv 7 5 -6\n", captured([&] { dimacsModel(true); }));
    EXPECT_EQ(10, EXIT_CODE);
    // The status line appears with the first solution alone, while the solution counter goes on.
    EXPECT_EQ("c solution 2\nv 7 -5 -6\n", captured([&] { dimacsModel(false); }));
    EXPECT_EQ("", captured([&] { b.onFinish(); b.onKill(); }));

    DimacsOutputBuilder unsat;
    EXPECT_EQ("s UNSATISFIABLE\n", captured([&] { unsat.onProgramIncoherent(); }));
    EXPECT_EQ(20, EXIT_CODE);
}

TEST_F(OutputBuilders, DimacsOnWcnf)
{
    DimacsOutputBuilder b;
    // In this mode a first solution prints no "s SATISFIABLE" line; the status waits for
    // optimumFound.
    b.setMaxsat(true);
    EXPECT_EQ("c solution 1\nv -5 6\no 9\n", captured([&] {
        b.startModel();
        b.printVariable(5, false);
        b.printVariable(6, true);
        b.endModel();
        b.foundModelOptimization(costs({9}));
    }));
    // A lower bound is no solution: a comment, not an "o" line.
    EXPECT_EQ("c lower bound 4\n", captured([&] { b.foundLowerBound(4); }));
    EXPECT_EQ("s OPTIMUM FOUND\n", captured([&] { b.optimumFound(); }));
    // An optimum leaves 10 here, where DorvOutputBuilder and CompetitionOutputBuilder end with 30.
    EXPECT_EQ(10, EXIT_CODE);
}

}
