// The weak-constraint frame and the core-guided algorithm, driven through the
// engine's API and compared with a brute-force optimum.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CnfTestUtil.h"
#include "Solver.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/Options.h"
#include "weakconstraints/Oll.h"

namespace
{
// Keeps what the algorithms report instead of printing it.
class Recorder : public OutputBuilder
{
public:
    struct Model
    {
        std::vector<int> values;  // by variable: 1 true, 0 false, -1 not printed
        std::vector<uint64_t> costs;
    };

    explicit Recorder(unsigned n) : variables(n) {}
    void startModel() override { models.push_back(Model{std::vector<int>(variables + 1, -1), {}}); }
    void printVariable(Var v, bool isTrue) override
    {
        if(v <= variables) models.back().values[v] = isTrue ? 1 : 0;
    }
    void endModel() override {}
    void onProgramIncoherent() override { incoherent = true; }
    void foundModelOptimization(const Vector<Cost>& costs) override
    {
        for(unsigned i = 0; i < costs.size(); ++i) models.back().costs.push_back(costs[i]);
    }
    void optimumFound() override { optimum = true; }
    void foundLowerBound(Cost lb) override
    {
        lowerBounds.push_back(std::make_pair(WeakInterface::level(), static_cast<uint64_t>(lb)));
    }

    unsigned variables;
    std::vector<Model> models;
    // Each bound with the level it bounds.
    std::vector<std::pair<unsigned, uint64_t> > lowerBounds;
    bool incoherent = false;
    bool optimum = false;
};

struct Soft
{
    int lit;
    uint64_t weight;
};

struct Problem
{
    unsigned variables;
    Cnf hard;
    std::vector<std::vector<Soft> > levels;  // index = level, 0 lowest
};

// Cost vector of an assignment (bit v - 1 of m = value of v), index = level.
std::vector<uint64_t> costOf(const Problem& p, const std::vector<int>& value)
{
    std::vector<uint64_t> costs;
    for(const std::vector<Soft>& level : p.levels)
    {
        uint64_t c = 0;
        for(const Soft& s : level)
            if((value[std::abs(s.lit)] == 1) == (s.lit > 0)) c += s.weight;
        costs.push_back(c);
    }
    return costs;
}

// Lexicographically smaller, the highest level first.
bool better(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
{
    for(size_t i = a.size(); i-- > 0;)
        if(a[i] != b[i]) return a[i] < b[i];
    return false;
}

// The optimum cost vector, or an empty vector when there is no model.
std::vector<uint64_t> bruteForceOptimum(const Problem& p)
{
    std::vector<uint64_t> best;
    std::vector<int> value(p.variables + 1);
    for(uint64_t m = 0; m < (uint64_t(1) << p.variables); ++m)
    {
        for(unsigned v = 1; v <= p.variables; ++v) value[v] = (m >> (v - 1)) & 1;
        bool ok = true;
        for(const std::vector<int>& c : p.hard)
        {
            bool sat = false;
            for(int l : c) sat = sat || (value[std::abs(l)] == 1) == (l > 0);
            if(!sat) { ok = false; break; }
        }
        if(!ok) continue;
        std::vector<uint64_t> c = costOf(p, value);
        if(best.empty() || better(c, best)) best = c;
    }
    return best;
}

// Loads the problem as the readers do (soft literals frozen), with a
// Recorder as the output builder; false when it is contradictory.
bool load(const Problem& p, Recorder*& recorder, Solver& solver)
{
    recorder = new Recorder(p.variables);
    solver.setOutputBuilder(recorder);
    for(unsigned v = 1; v <= p.variables; ++v) solver.addVariable();
    solver.setLevels(p.levels.size());
    for(unsigned level = 0; level < p.levels.size(); ++level)
        for(const Soft& s : p.levels[level])
        {
            Literal lit = Literal::createLiteralFromInt(s.lit);
            solver.setFrozen(lit.getVariable());
            solver.addOptimizationLiteral(lit, s.weight, level, false);
        }
    bool ok = true;
    for(const std::vector<int>& clause : p.hard)
    {
        Clause* c = solver.newClause(clause.size());
        for(int lit : clause) c->addLiteral(Literal::createLiteralFromInt(lit));
        if(!(ok = solver.cleanAndAddClause(c))) break;
    }
    return ok && solver.preprocessing();
}

// Loads the problem, optimizes it with Oll and returns the result of the
// frame.
unsigned optimize(const Problem& p, Recorder*& recorder, Solver& solver)
{
    if(!load(p, recorder, solver)) return INCOHERENT;
    Oll oll(solver);
    oll.setDisjCoresPreprocessing(dorv::Options::disjCoresPreprocessing);
    return oll.solve();
}

Problem randomProblem(std::mt19937& rng, unsigned round)
{
    Problem p;
    p.variables = 3 + round % 8;
    std::uniform_int_distribution<int> var(1, p.variables), coin(0, 1);
    p.hard = randomCnf(rng, p.variables, p.variables + round % 7, 2 + round % 2);
    unsigned levels = 1 + round % 3;
    unsigned kind = (round / 3) % 3;  // unit weights, small weights, huge weights
    for(unsigned level = 0; level < levels; ++level)
    {
        std::vector<Soft> softs;
        unsigned n = 1 + rng() % (p.variables + 2);
        for(unsigned i = 0; i < n; ++i)
        {
            uint64_t w = kind == 0 ? 1 : kind == 1 ? 1 + rng() % 9 : (uint64_t(1) << 40) + rng() % 1000;
            softs.push_back(Soft{coin(rng) ? var(rng) : -var(rng), w});
        }
        p.levels.push_back(softs);
    }
    return p;
}

struct Configuration
{
    const char* name;
    bool stratification;
    bool disjointCores;
    bool minimizeCores;
};

void checkAgainstBruteForce(const Configuration& conf, unsigned rounds, unsigned seed)
{
    dorv::Options::stratification = conf.stratification;
    dorv::Options::disjCoresPreprocessing = conf.disjointCores;
    dorv::Options::computeFirstModel = false;
    std::mt19937 rng(seed);
    for(unsigned round = 0; round < rounds; ++round)
    {
        Problem p = randomProblem(rng, round);
        std::vector<uint64_t> expected = bruteForceOptimum(p);
        Solver solver;
        solver.setMinimizeUnsatCore(conf.minimizeCores);
        Recorder* rec;
        unsigned result = optimize(p, rec, solver);
        SCOPED_TRACE(std::string(conf.name) + " round " + std::to_string(round));
        if(expected.empty())
        {
            EXPECT_EQ(result, INCOHERENT);
            continue;
        }
        ASSERT_EQ(result, OPTIMUM_FOUND);
        ASSERT_FALSE(rec->models.empty());
        // Every printed cost is the cost of the model printed with it, the
        // highest level never gets worse, and the last model is optimal.
        for(size_t i = 0; i < rec->models.size(); ++i)
        {
            const Recorder::Model& m = rec->models[i];
            for(unsigned v = 1; v <= p.variables; ++v) ASSERT_NE(m.values[v], -1) << "variable " << v << " not printed";
            EXPECT_EQ(m.costs, costOf(p, m.values));
            if(i > 0) { EXPECT_LE(m.costs.back(), rec->models[i - 1].costs.back()); }
        }
        EXPECT_EQ(rec->models.back().costs, expected);
        // A lower bound never exceeds the optimum of the level it bounds.
        for(const auto& lb : rec->lowerBounds) EXPECT_LE(lb.second, expected[lb.first]) << "level " << lb.first;
    }
}
}

TEST(Oll, OptimumAgreesWithBruteForce)
{
    checkAgainstBruteForce({"default", true, false, false}, 300, 11);
}

TEST(Oll, WithoutStratification)
{
    checkAgainstBruteForce({"no stratification", false, false, false}, 150, 12);
}

TEST(Oll, WithDisjointCores)
{
    checkAgainstBruteForce({"disjoint cores", true, true, false}, 150, 13);
}

TEST(Oll, WithCoreMinimisation)
{
    checkAgainstBruteForce({"minimised cores", true, false, true}, 150, 14);
    checkAgainstBruteForce({"everything", true, true, true}, 100, 15);
    dorv::Options::stratification = true;
    dorv::Options::disjCoresPreprocessing = false;
}

TEST(Oll, HardeningWithHugeWeightsDoesNotWrap)
{
    // Level 1: y is forced (cost 3 already paid) and x weighs 2^64 - 2, so
    // x must be fixed false before level 0, which prefers x true.
    Problem p;
    p.variables = 2;
    p.hard = {{2}};
    p.levels = {{{-1, 1}}, {{1, UINT64_MAX - 1}, {2, 3}}};
    Solver solver;
    Recorder* rec;
    EXPECT_EQ(optimize(p, rec, solver), OPTIMUM_FOUND);
    ASSERT_FALSE(rec->models.empty());
    EXPECT_EQ(rec->models.back().values[1], 0);
    EXPECT_EQ(rec->models.back().costs, std::vector<uint64_t>({1, 3}));
}

TEST(Oll, InterruptedSearchIsNeverAModelNorAnOptimum)
{
    // Every search needs a choice, and no choice is allowed.
    Problem p;
    p.variables = 3;
    p.hard = {{1, 2, 3}};
    p.levels = {{{1, 1}, {2, 1}, {3, 1}}};
    Solver solver;
    solver.setMaxNumberOfChoices(0);
    Recorder* rec;
    EXPECT_EQ(optimize(p, rec, solver), INTERRUPTED);
    EXPECT_TRUE(rec->models.empty());
}

TEST(Oll, ZeroCostOptimumAndIncoherentProgram)
{
    Problem zero{3, {{-1, -2}}, {{{1, 2}, {2, 5}}, {{3, 1}}}};
    Solver s1;
    Recorder* rec;
    EXPECT_EQ(optimize(zero, rec, s1), OPTIMUM_FOUND);
    // The first model costs 0 on both levels: the lower level finds no
    // better one, and prints nothing more.
    ASSERT_EQ(rec->models.size(), 1u);
    for(const Recorder::Model& m : rec->models) EXPECT_EQ(m.costs, std::vector<uint64_t>({0, 0}));
    EXPECT_TRUE(rec->lowerBounds.empty());

    Problem none{2, {{1, 2}, {1, -2}, {-1, 2}, {-1, -2}}, {{{1, 1}}}};
    Solver s2;
    EXPECT_EQ(optimize(none, rec, s2), INCOHERENT);
    EXPECT_TRUE(rec->models.empty());
}

namespace
{
// Claims the optimum of each level after fixing one of its literals true:
// the hardening that follows must fail.
class FailingHardening : public WeakInterface
{
public:
    explicit FailingHardening(Solver& s) : WeakInterface(s) {}
    unsigned run() override
    {
        std::vector<Literal> none;
        if(solver.solve(none) != COHERENT) return INCOHERENT;
        foundAnswerSet(0);
        resetSolver();
        solver.addClauseRuntime(solver.getOptimizationLiteral(level_, 0).lit);
        return OPTIMUM_FOUND;
    }
};
}

TEST(WeakInterface, FailedHardeningIsNoOptimumForTheLevelsBelow)
{
    for(unsigned levels = 1; levels <= 2; ++levels)
    {
        Solver solver;
        Recorder* rec = new Recorder(2);
        solver.setOutputBuilder(rec);
        solver.addVariable();
        solver.addVariable();
        solver.setLevels(levels);
        for(unsigned level = 0; level < levels; ++level) solver.addOptimizationLiteral(Literal(level + 1, POSITIVE), 5, level, false);
        ASSERT_TRUE(solver.preprocessing());
        dorv::Options::computeFirstModel = false;
        FailingHardening algorithm(solver);
        EXPECT_EQ(algorithm.solve(), levels == 1 ? OPTIMUM_FOUND : INTERRUPTED) << levels << " levels";
    }
}

namespace
{
// Reports, per level, the models given as assignments (+v / -v for every
// variable), as an algorithm that finds them in that order would.
class Replay : public WeakInterface
{
public:
    Replay(Solver& s, std::vector<std::vector<std::vector<int> > > m) : WeakInterface(s), models(std::move(m)) {}
    unsigned run() override
    {
        for(const std::vector<int>& model : models[level_])
        {
            std::vector<Literal> values;
            for(int v : model) values.push_back(Literal::createLiteralFromInt(v));
            if(solver.solve(values) != COHERENT) return INCOHERENT;
            foundAnswerSet(solver.computeCostOfModel(level_));
            resetSolver();
        }
        return OPTIMUM_FOUND;
    }

private:
    std::vector<std::vector<std::vector<int> > > models;
};
}

TEST(WeakInterface, PrintsExactlyTheAnswerSetsThatImprove)
{
    // Level 1: x1 costs 1; level 0: x2 costs 2, x3 costs 4.
    Problem p{3, {}, {{{2, 2}, {3, 4}}, {{1, 1}}}};
    Solver solver;
    Recorder* rec;
    ASSERT_TRUE(load(p, rec, solver));
    dorv::Options::computeFirstModel = false;
    std::vector<int> a{1, 2, 3}, b{1, -2, 3}, c{1, -2, -3}, d{1, 2, -3};
    // Level 1 finds a (1, 6), b (1, 4): as cheap on level 1, cheaper below,
    // and a again; level 0 finds b again, then d (1, 2), then c (1, 0).
    Replay replay(solver, {{b, d, c}, {a, b, a}});
    EXPECT_EQ(replay.solve(), OPTIMUM_FOUND);
    std::vector<std::vector<uint64_t> > printed;
    for(const Recorder::Model& m : rec->models) printed.push_back(m.costs);
    const std::vector<std::vector<uint64_t> > expected{{6, 1}, {4, 1}, {2, 1}, {0, 1}};
    EXPECT_EQ(printed, expected);
}
