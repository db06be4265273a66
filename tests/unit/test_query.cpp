// Cautious consequences driven through the engine's API: searches stopped by
// a limit must not be taken for proofs, and the algorithm code is checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CnfTestUtil.h"
#include "QueryInterface.h"
#include "Solver.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/Options.h"
#include "util/VariableNames.h"

namespace
{
// Keeps what the query reports instead of printing it.
class Recorder : public OutputBuilder
{
public:
    void startModel() override { models.emplace_back(); }
    void printVariable(Var v, bool isTrue) override { models.back().push_back(isTrue ? int(v) : -int(v)); }
    void endModel() override {}
    void onProgramIncoherent() override { ++incoherent; }

    std::vector<std::vector<int> > models;
    unsigned incoherent = 0;
};

// (a v b) (~a v c) (~b v c) (d v e) (~d v ~e) (f v g v h): c is true in every
// model, found only by search.
const unsigned VARIABLES = 8;
const Cnf PROBLEM = {{1, 2}, {-1, 3}, {-2, 3}, {4, 5}, {-4, -5}, {6, 7, 8}};

class Query : public testing::Test
{
protected:
    void SetUp() override
    {
        dorv::Options::resetToDefaults();
        savedNames = VariableNames::table;
        VariableNames::clear();
    }
    void TearDown() override
    {
        solver.reset();
        VariableNames::table = savedNames;
        dorv::Options::resetToDefaults();
    }

    // A fresh engine holding PROBLEM with every variable named and frozen,
    // as the readers leave it for a query.
    Solver& load()
    {
        solver.reset();
        VariableNames::clear();
        solver.reset(new Solver());
        recorder = new Recorder();
        solver->setOutputBuilder(recorder);
        for(unsigned v = 1; v <= VARIABLES; ++v) {
            solver->addVariable();
            VariableNames::setName(v, "x" + std::to_string(v));
            solver->setFrozen(v);
        }
        for(const std::vector<int>& clause : PROBLEM) {
            Clause* c = solver->newClause(clause.size());
            for(int lit : clause) c->addLiteral(Literal::createLiteralFromInt(lit));
            EXPECT_TRUE(solver->cleanAndAddClause(c));
        }
        EXPECT_TRUE(solver->preprocessing());
        return *solver;
    }

    std::unique_ptr<Solver> solver;
    Recorder* recorder = nullptr;
    VariableNames::Table savedNames;
};

const unsigned ALGORITHMS[] = {QUERY_OVERESTIMATE_REDUCTION, QUERY_ITERATIVE_COHERENCE_TESTING};

TEST_F(Query, BothAlgorithmsFindTheConsequence)
{
    for(unsigned algorithm : ALGORITHMS) {
        QueryInterface(load()).computeCautiousConsequences(algorithm);
        ASSERT_EQ(recorder->models.size(), 1u) << algorithm;
        EXPECT_EQ(recorder->models[0], std::vector<int>({3})) << algorithm;
        EXPECT_EQ(recorder->incoherent, 0u);
        EXPECT_EQ(solver->getCurrentDecisionLevel(), 0u);
    }
}

TEST_F(Query, InterruptedFirstSearchGivesNoVerdict)
{
    for(unsigned algorithm : ALGORITHMS) {
        load().setMaxNumberOfChoices(0);
        QueryInterface(*solver).computeCautiousConsequences(algorithm);
        EXPECT_TRUE(recorder->models.empty()) << algorithm;
        EXPECT_EQ(recorder->incoherent, 0u) << algorithm;
    }
}

TEST_F(Query, InterruptedLaterSearchProvesNothing)
{
    for(unsigned algorithm : ALGORITHMS) {
        // The first search takes as many decisions on a fresh engine as on
        // this twin; the limit then stops the first search after it.
        load().solve();
        unsigned choices = solver->getNumberOfChoices();
        ASSERT_GT(choices, 0u);
        load().setMaxNumberOfChoices(choices);
        testing::internal::CaptureStdout();
        dorv::Options::queryVerbosity = 1;
        QueryInterface(*solver).computeCautiousConsequences(algorithm);
        dorv::Options::queryVerbosity = 0;
        std::string progress = testing::internal::GetCapturedStdout();
        EXPECT_GT(solver->getNumberOfChoices(), choices) << algorithm;
        EXPECT_TRUE(recorder->models.empty()) << algorithm;
        EXPECT_EQ(recorder->incoherent, 0u) << algorithm;
        // Only what a completed search proved may be announced: here nothing
        // is fixed at level 0, so nothing.
        EXPECT_EQ(progress, "") << algorithm;
    }
}

TEST_F(Query, InvalidAlgorithmIsAGenericError)
{
    Solver& s = load();
    EXPECT_EXIT(QueryInterface(s).computeCautiousConsequences(3), testing::ExitedWithCode(110),
                "^Generic error: Inserted invalid algorithm for query answering.\n$");
}
}
