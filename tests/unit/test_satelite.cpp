// The preprocessor: subsumption, strengthening, level-0 fixing, gate
// elimination and the completion of eliminated variables in every model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Satelite.h"
#include "Solver.h"
#include "heuristic/MinisatHeuristic.h"
#include "util/Options.h"

namespace
{
// Runs small formulas through preprocessing and checks the outcome against a truth-table
// enumeration. Clauses are lists of signed variable numbers: a test hands them to load, which
// fills a Solver, and then either calls preprocessing itself or lets checkModelsAfterPreprocessing
// do so and solve once per assignment of the remaining variables. A recording heuristic, installed
// before loading, keeps the solver's reports for later comparison. Hand-written cases pin down
// single rules, while seeded random formulas cover their combinations and the printed DIMACS
// output.
typedef std::vector<std::vector<int> > Cnf;

// Keeps the default decisions and records what preprocessing reports.
class RecordingHeuristic : public MinisatHeuristic
{
public:
    explicit RecordingHeuristic(Solver& s) : MinisatHeuristic(s) {}
    void onStartingSimplifications() override
    {
        events.push_back("start");
        MinisatHeuristic::onStartingSimplifications();
    }
    void onFinishedSimplifications() override
    {
        events.push_back("finish");
        MinisatHeuristic::onFinishedSimplifications();
    }
    void onVariableElimination(Var v) override { eliminated.push_back(v); }
    // Literal numbers are sorted within each recorded clause, so expectations don't depend on the
    // order in which the solver keeps the literals. The order of the clauses themselves is left as
    // reported.
    void onNewClause(const Clause* c) override
    {
        std::vector<int> lits;
        for(unsigned i = 0; i < c->size(); ++i) lits.push_back((*c)[i].getId());
        std::sort(lits.begin(), lits.end());
        newClauses.push_back(lits);
    }

    std::vector<std::string> events;
    std::vector<Var> eliminated;
    Cnf newClauses;
};

// Only the presence of the variable counts; setting it to an empty value also shortens the random
// test.
bool quick() { return std::getenv("DORV_TEST_QUICK") != nullptr; }

Literal lit(int n) { return Literal::createLiteralFromInt(n); }

// Creates n variables and stores the clauses as a reader does; false when a
// contradiction was found while storing them.
bool load(Solver& solver, unsigned n, const Cnf& cnf, const std::vector<Var>& frozen = {})
{
    // Variables must exist before they can be frozen or used in a clause, and freezing must be
    // done before preprocessing looks for candidates.
    for(unsigned i = 0; i < n; ++i) solver.addVariable();
    for(Var v : frozen) solver.setFrozen(v);
    for(const std::vector<int>& clause : cnf) {
        // A unit is handed over as a literal and not as a Clause object, so it becomes a fact at
        // once and can already contradict an earlier one.
        if(clause.size() == 1) {
            if(!solver.addClause(lit(clause[0]))) return false;
            continue;
        }
        Clause* c = solver.newClause(clause.size());
        for(int l : clause) c->addLiteral(lit(l));
        if(!solver.cleanAndAddClause(c)) return false;
    }
    return true;
}

// An empty clause is never satisfied, and an empty clause set always is. value is indexed by
// variable number, so it needs an unused slot 0.
bool satisfies(const Cnf& cnf, const std::vector<bool>& value)
{
    for(const std::vector<int>& clause : cnf) {
        bool sat = false;
        for(int l : clause) sat = sat || (l > 0 ? value[l] : !value[-l]);
        if(!sat) return false;
    }
    return true;
}

// Every model of the clauses over variables 1 .. n (index 0 unused).
std::vector<std::vector<bool> > allModels(unsigned n, const Cnf& cnf)
{
    std::vector<std::vector<bool> > models;
    std::vector<bool> value(n + 1);
    // Bit v - 1 of the mask holds variable v: with n = 3, mask 5 makes 1 and 3 true and 2 false.
    // The cost is 2^n passes over the clauses, so n has to stay small.
    for(uint64_t mask = 0; mask < (uint64_t(1) << n); ++mask) {
        for(unsigned v = 1; v <= n; ++v) value[v] = (mask >> (v - 1)) & 1;
        if(satisfies(cnf, value)) models.push_back(value);
    }
    return models;
}

// A variable without a value reads as false here, so the result only means something after a
// coherent solve and before the next unroll.
std::vector<bool> modelOf(const Solver& solver, unsigned n)
{
    std::vector<bool> value(n + 1);
    for(Var v = 1; v <= n; ++v) value[v] = solver.isTrue(v);
    return value;
}

// The ascending order fixes which bit each variable gets in projection, and the assumptions are
// built from the same list.
std::vector<Var> keptVariables(const Solver& solver, unsigned n)
{
    std::vector<Var> kept;
    for(Var v = 1; v <= n; ++v)
        if(!solver.hasBeenEliminated(v)) kept.push_back(v);
    return kept;
}

// Packs the values into a key, bit i for vars[i]: with vars {2, 3}, 2 false and 3 true give key 2.
// It has room for 64 variables.
uint64_t projection(const std::vector<bool>& value, const std::vector<Var>& vars)
{
    uint64_t key = 0;
    for(unsigned i = 0; i < vars.size(); ++i)
        if(value[vars[i]]) key |= uint64_t(1) << i;
    return key;
}

// Solves under every assignment of the variables that were not eliminated
// and compares with the models of the original clauses: an assignment is
// coherent exactly when it extends to a model, and the completed model is
// that (unique) extension.  Returns the number of eliminated variables.
unsigned checkModelsAfterPreprocessing(Solver& solver, unsigned n, const Cnf& cnf, const std::string& label)
{
    std::vector<std::vector<bool> > models = allModels(n, cnf);
    if(!solver.preprocessing()) {
        EXPECT_TRUE(models.empty()) << label << ": preprocessing found a contradiction in a satisfiable formula";
        return 0;
    }
    // Must come after preprocessing, since only then is it known which variables are gone.
    std::vector<Var> kept = keptVariables(solver, n);
    std::map<uint64_t, std::vector<bool> > byProjection;
    for(const std::vector<bool>& m : models) {
        uint64_t key = projection(m, kept);
        // Two models that agree on all kept variables would differ only in eliminated ones, so the
        // solver could not know which value to rebuild.
        EXPECT_EQ(byProjection.count(key), 0u) << label << ": an eliminated variable is not defined by the others";
        byProjection[key] = m;
    }

    unsigned coherent = 0;
    for(uint64_t mask = 0; mask < (uint64_t(1) << kept.size()); ++mask) {
        std::vector<Literal> assumptions;
        // Bit i stands for kept[i], exactly as in projection; this is what allows the mask to be
        // looked up as a key below.
        for(unsigned i = 0; i < kept.size(); ++i) assumptions.push_back(Literal(kept[i], (mask >> i) & 1 ? POSITIVE : NEGATIVE));
        // The previous round leaves its assignments, and possibly a conflict, behind. Both have to
        // go before new assumptions are tried.
        solver.unrollToZero();
        solver.clearConflictStatus();
        unsigned result = solver.solve(assumptions);
        auto expected = byProjection.find(mask);
        EXPECT_EQ(result == COHERENT, expected != byProjection.end()) << label << ": assignment " << mask;
        if(result != COHERENT) continue;
        ++coherent;
        std::vector<bool> model = modelOf(solver, n);
        EXPECT_TRUE(satisfies(cnf, model)) << label << ": completed model violates a clause";
        if(expected != byProjection.end()) {
            EXPECT_EQ(model, expected->second) << label;
        }
    }
    solver.unrollToZero();
    // Every model has its own projection, so the coherent assignments must be as many as the
    // models. For the gate 1 <-> (2 & 3) that is 4 assignments of 2 and 3 for 4 models.
    EXPECT_EQ(coherent, models.size()) << label << ": model count changed";

    unsigned eliminated = 0;
    for(Var v = 1; v <= n; ++v) eliminated += solver.hasBeenEliminated(v);
    return eliminated;
}

// The binary clauses of the partner lists, each once, as sorted pairs.
std::set<std::pair<int, int> > partnerPairs(const Solver& solver)
{
    std::set<std::pair<int, int> > pairs;
    for(Var v = 1; v < solver.numberOfVariables(); ++v)
        for(unsigned sign = POSITIVE; sign <= NEGATIVE; ++sign) {
            Literal l(v, sign);
            const Vector<Literal>& partners = solver.getBinaryPartners(l);
            // A clause is found from both of its literals; putting the smaller number first makes
            // the set merge the two finds.
            for(unsigned i = 0; i < partners.size(); ++i)
                pairs.insert(std::make_pair(std::min(l.getId(), partners[i].getId()), std::max(l.getId(), partners[i].getId())));
        }
    return pairs;
}

// Variable 1 is defined as the AND of 2 and 3.
const Cnf gate = {{-1, 2}, {-1, 3}, {1, -2, -3}};

TEST(Satelite, GateVariableIsEliminatedAndRebuiltInEveryModel)
{
    Solver solver;
    // The test keeps the pointer so that it can read the records after the run.
    RecordingHeuristic* h = new RecordingHeuristic(solver);
    solver.setChoiceHeuristic(h);
    ASSERT_TRUE(load(solver, 3, gate));
    EXPECT_EQ(checkModelsAfterPreprocessing(solver, 3, gate, "gate"), 1u);
    EXPECT_TRUE(solver.hasBeenEliminated(1));
    EXPECT_EQ(solver.getSignOfEliminatedVariable(1), 0u);
    // All three clauses contain variable 1, and resolving them on it yields only tautologies, such
    // as {2, -2, -3} from {-1, 2} and {1, -2, -3}. So nothing is left and no new clause is
    // reported.
    EXPECT_EQ(solver.numberOfClauses(), 0u);
    EXPECT_TRUE(partnerPairs(solver).empty());
    EXPECT_TRUE(h->newClauses.empty());
    EXPECT_EQ(h->eliminated, std::vector<Var>{1});
    // Four solves follow the preprocessing, yet the pair of events appears once: solving under
    // assumptions must not start another pass.
    EXPECT_EQ(h->events, (std::vector<std::string>{"start", "finish"}));
}

TEST(Satelite, CheapestCandidateIsEliminatedFirst)
{
    // 1 <-> (3 & 4) also occurs in (1 | 5 | 6): cost 2 x 2; 2 <-> (5 & 6): cost 1 x 2.
    const Cnf cnf = {{-1, 3}, {-1, 4}, {1, -3, -4}, {1, 5, 6}, {-2, 5}, {-2, 6}, {2, -5, -6}};
    Solver solver;
    RecordingHeuristic* h = new RecordingHeuristic(solver);
    solver.setChoiceHeuristic(h);
    ASSERT_TRUE(load(solver, 6, cnf));
    EXPECT_EQ(checkModelsAfterPreprocessing(solver, 6, cnf, "two gates"), 2u);
    // Variable 2 costs 2 and variable 1 costs 4, so the order is the reverse of the numbering;
    // picking by index would fail here.
    EXPECT_EQ(h->eliminated, (std::vector<Var>{2, 1}));
    // The clause of 1 outside its gate is replaced by one resolvent per input.
    std::sort(h->newClauses.begin(), h->newClauses.end());
    // Resolving {1, 5, 6} with {-1, 3} and with {-1, 4} gives these two; the resolvents inside
    // either gate are tautologies and don't show up.
    EXPECT_EQ(h->newClauses, (Cnf{{3, 5, 6}, {4, 5, 6}}));
}

TEST(Satelite, FrozenOrDisabledMeansNoElimination)
{
    for(int mode = 0; mode < 2; ++mode) {
        Solver solver;
        std::vector<Var> frozen;
        // Freezing variable 1 alone is enough, because neither 2 nor 3 is defined by the other
        // variables: with 1 and 3 false, 2 can take both values.
        if(mode == 0) frozen.push_back(1);
        else solver.disableVariableElimination();
        ASSERT_TRUE(load(solver, 3, gate, frozen));
        EXPECT_EQ(checkModelsAfterPreprocessing(solver, 3, gate, "gate kept"), 0u);
        // Only the ternary clause counts as a clause object; the two binary ones live in the
        // partner lists checked next.
        EXPECT_EQ(solver.numberOfClauses(), 1u);
        EXPECT_EQ(partnerPairs(solver), (std::set<std::pair<int, int> >{{-1, 2}, {-1, 3}}));
    }
}

TEST(Satelite, ZeroMaximumCostStopsElimination)
{
    // The option is shared by all solvers in the process, so the old value is put back for the
    // tests that follow.
    const unsigned saved = dorv::Options::maxCost;
    dorv::Options::maxCost = 0;
    Solver solver;
    ASSERT_TRUE(load(solver, 3, gate));
    EXPECT_EQ(checkModelsAfterPreprocessing(solver, 3, gate, "max cost 0"), 0u);
    dorv::Options::maxCost = saved;
    EXPECT_EQ(solver.numberOfClauses(), 1u);
}

TEST(Satelite, ImpliedLiteralsFalsifyingAClauseFixTheVariable)
{
    // 1 implies both 2 and 3, which the last clause forbids together, so 1 must be false. That
    // satisfies the first two clauses and leaves only {-2, -3}.
    const Cnf cnf = {{-1, 2}, {-1, 3}, {-2, -3}};
    Solver solver;
    ASSERT_TRUE(load(solver, 3, cnf));
    checkModelsAfterPreprocessing(solver, 3, cnf, "fixed");
    EXPECT_TRUE(solver.isFalse(Var(1)));
    // A fixed variable has a value of its own and needs no rebuilding, so it must not count as
    // eliminated.
    EXPECT_FALSE(solver.hasBeenEliminated(1));
    EXPECT_EQ(partnerPairs(solver), (std::set<std::pair<int, int> >{{-3, -2}}));
}

TEST(Satelite, SubsumptionAndStrengthening)
{
    struct Case
    {
        const char* name;
        Cnf cnf;
        // Clauses of three or more literals expected to remain; the binary ones are listed in
        // pairs.
        unsigned clauseObjects;
        std::set<std::pair<int, int> > pairs;
    };
    // In "strengthened", resolving {1, 2} with {-1, 2, 3} on 1 gives {2, 3}, which replaces the
    // longer clause. In the last case the same step on two binary clauses gives the unit 2, which
    // satisfies everything, so nothing remains.
    const std::vector<Case> cases = {
        {"duplicate", {{1, 2, 3}, {3, 2, 1}}, 1, {}},
        {"subsumed", {{1, 2}, {1, 2, 3}, {1, 2, -4, 5}}, 0, {{1, 2}}},
        {"strengthened", {{1, 2}, {-1, 2, 3}}, 0, {{1, 2}, {2, 3}}},
        {"strengthened to unit", {{1, 2}, {-1, 2}, {2, 3, 4}}, 0, {}},
    };
    for(const Case& c : cases) {
        Solver solver;
        RecordingHeuristic* h = new RecordingHeuristic(solver);
        solver.setChoiceHeuristic(h);
        // All variables are frozen so that elimination can't remove clauses and blur the effect
        // under test.
        ASSERT_TRUE(load(solver, 5, c.cnf, {1, 2, 3, 4, 5}));
        checkModelsAfterPreprocessing(solver, 5, c.cnf, c.name);
        EXPECT_EQ(solver.numberOfClauses(), c.clauseObjects) << c.name;
        EXPECT_EQ(partnerPairs(solver), c.pairs) << c.name;
        EXPECT_EQ(h->newClauses.size(), c.clauseObjects + c.pairs.size()) << c.name << ": only kept clauses are reported";
    }
    // The unit found by strengthening is a fact for the search.
    Solver solver;
    ASSERT_TRUE(load(solver, 4, {{1, 2}, {-1, 2}, {2, 3, 4}}, {1, 2, 3, 4}));
    // No solve follows, so the value of 2 can only come from preprocessing itself.
    ASSERT_TRUE(solver.preprocessing());
    EXPECT_TRUE(solver.isTrue(Var(2)));
}

TEST(Satelite, ContradictionFoundWhileReadingStopsAtOnce)
{
    Solver solver;
    RecordingHeuristic* h = new RecordingHeuristic(solver);
    solver.setChoiceHeuristic(h);
    EXPECT_FALSE(load(solver, 2, {{1, 2}, {1}, {-1}}));
    // The contradiction met while loading must be remembered: preprocessing reports it without
    // even announcing a start to the heuristic.
    EXPECT_FALSE(solver.preprocessing());
    EXPECT_TRUE(h->events.empty());
}

TEST(Satelite, ContradictionFoundByThePass)
{
    // Strengthening yields the units 1 and -1.
    const Cnf cnf = {{1, 2}, {1, -2}, {-1, 3}, {-1, -3}};
    Solver solver;
    // Loading succeeds because there is no unit clause to clash with; the contradiction needs two
    // clauses combined on each side.
    ASSERT_TRUE(load(solver, 3, cnf, {1, 2, 3}));
    EXPECT_FALSE(solver.preprocessing());
}

TEST(Satelite, TruePartnerLeavesThePartnerList)
{
    Solver solver;
    solver.turnOffSimplifications();
    // The fact 2 comes last, so {1, 2} is already in the partner lists when it becomes satisfied.
    // With simplifications off, its removal can't be the work of the subsumption pass.
    ASSERT_TRUE(load(solver, 3, {{1, 2}, {1, 3}, {2}}));
    ASSERT_TRUE(solver.preprocessing());
    EXPECT_EQ(partnerPairs(solver), (std::set<std::pair<int, int> >{{1, 3}}));
    EXPECT_EQ(solver.getBinaryPartners(lit(2)).size(), 0u);
}

TEST(Satelite, LargeProgramsAreNotSimplified)
{
    Solver solver;
    // The clauses are the gate eliminated above; only the number of variables differs. The model
    // check is not used because it would enumerate 2^n assignments.
    ASSERT_TRUE(load(solver, 250001, gate));
    ASSERT_TRUE(solver.preprocessing());
    EXPECT_FALSE(solver.hasBeenEliminated(1));
    EXPECT_EQ(solver.numberOfClauses(), 1u);
}

// Random clause sets with gates built in, so that elimination has work to do.
Cnf randomFormula(std::mt19937& rng, unsigned n)
{
    Cnf cnf;
    auto randomLiteral = [&](unsigned upTo) {
        int v = 1 + rng() % upTo;
        return rng() % 2 ? v : -v;
    };
    // Between 1 and n / 2 gates; n must be at least 2, or the modulus is zero.
    unsigned gates = 1 + rng() % (n / 2);
    for(unsigned g = 0; g < gates; ++g) {
        int out = 1 + rng() % n;
        unsigned inputs = 2 + rng() % 2;
        std::vector<int> in;
        for(unsigned i = 0; i < inputs; ++i) {
            int l = randomLiteral(n);
            // An input on the output's own variable is dropped, so a gate may shrink to one input,
            // a plain equivalence, or to none, in which case it is skipped.
            if(std::abs(l) != out) in.push_back(l);
        }
        if(in.empty()) continue;
        // out <-> AND(in), or ~out <-> AND(in) (an OR gate).
        int o = rng() % 2 ? out : -out;
        // With o = 1 and inputs 2 and -3 the loop produces {-1, 2} and {-1, -3}, and this clause
        // becomes {1, -2, 3}.
        std::vector<int> back = {o};
        for(int l : in) {
            cnf.push_back({-o, l});
            back.push_back(-l);
        }
        cnf.push_back(back);
    }
    unsigned extra = rng() % (2 * n);
    for(unsigned i = 0; i < extra; ++i) {
        unsigned size = 1 + rng() % 4;
        // Two out of three units are widened to three literals, which keeps facts rare enough that
        // many formulas stay satisfiable.
        if(size == 1 && rng() % 3) size = 3;
        std::vector<int> clause;
        // Literals are drawn independently, so a clause may repeat one or hold both signs of a
        // variable; loading has to cope with both.
        for(unsigned k = 0; k < size; ++k) clause.push_back(randomLiteral(n));
        cnf.push_back(clause);
    }
    return cnf;
}

std::string toString(const Cnf& cnf)
{
    std::ostringstream out;
    for(const std::vector<int>& clause : cnf) {
        for(int l : clause) out << l << " ";
        out << "0; ";
    }
    return out.str();
}

TEST(Satelite, RandomFormulasKeepTheirModels)
{
    // The fixed seed makes each round repeatable.
    std::mt19937 rng(20240611);
    unsigned eliminated = 0;
    unsigned unsatisfiable = 0;
    const unsigned rounds = quick() ? 100 : 400;
    for(unsigned round = 0; round < rounds; ++round) {
        // 3 to 12 variables, so at most 4096 assignments to enumerate and to solve.
        unsigned n = 3 + rng() % 10;
        Cnf cnf = randomFormula(rng, n);
        std::vector<Var> frozen;
        for(Var v = 1; v <= n; ++v)
            if(rng() % 6 == 0) frozen.push_back(v);
        Solver solver;
        if(!load(solver, n, cnf, frozen)) {
            EXPECT_TRUE(allModels(n, cnf).empty());
            ++unsatisfiable;
            continue;
        }
        std::string label = "round " + std::to_string(round) + ": " + toString(cnf);
        eliminated += checkModelsAfterPreprocessing(solver, n, cnf, label);
        for(Var v : frozen) EXPECT_FALSE(solver.hasBeenEliminated(v)) << label;
        // Stops at the first bad round, whose label carries the whole formula.
        if(::testing::Test::HasFailure()) break;
    }
    // The generator must actually exercise elimination and contradictions.
    EXPECT_GT(eliminated, rounds / 4);
    // Counts only contradictions met while loading; those found by preprocessing are checked
    // inside the helper.
    EXPECT_GT(unsatisfiable, 0u);
}

// Reads the printed DIMACS back: the header and the clauses.
Cnf parseDimacs(const std::string& text, unsigned& variables, unsigned& declared)
{
    std::istringstream in(text);
    std::string p, cnfWord;
    in >> p >> cnfWord >> variables >> declared;
    EXPECT_EQ(p, "p");
    EXPECT_EQ(cnfWord, "cnf");
    Cnf cnf;
    std::vector<int> clause;
    int l;
    while(in >> l) {
        // A 0 with no literals before it yields an empty clause, which no assignment satisfies.
        if(l == 0) {
            cnf.push_back(clause);
            clause.clear();
        }
        else
            clause.push_back(l);
    }
    // Leftover literals would mean that the last clause was not closed by its 0.
    EXPECT_TRUE(clause.empty());
    return cnf;
}

TEST(Satelite, PrintedDimacsIsTheClauseSet)
{
    std::mt19937 rng(777);
    for(unsigned round = 0; round < 150; ++round) {
        unsigned n = 3 + rng() % 8;
        Cnf cnf = randomFormula(rng, n);
        Solver solver;
        // Contradictory formulas are skipped; the random test above already compares those with
        // the enumeration.
        if(!load(solver, n, cnf) || !solver.preprocessing()) continue;

        ::testing::internal::CaptureStdout();
        solver.printDimacs();
        std::string text = ::testing::internal::GetCapturedStdout();
        unsigned variables = 0, declared = 0;
        Cnf printed = parseDimacs(text, variables, declared);
        std::string label = "round " + std::to_string(round) + ": " + toString(cnf) + "\n" + text;
        // The header keeps the original variable count even when some variables were eliminated.
        EXPECT_EQ(variables, n) << label;
        EXPECT_EQ(declared, printed.size()) << label;

        // Over the variables that were kept, the printed clauses have exactly
        // the projections of the original models as models.
        std::vector<Var> kept = keptVariables(solver, n);
        for(const std::vector<int>& clause : printed)
            for(int l : clause) EXPECT_FALSE(solver.hasBeenEliminated(std::abs(l))) << label;
        std::set<uint64_t> expected;
        for(const std::vector<bool>& m : allModels(n, cnf)) expected.insert(projection(m, kept));
        std::set<uint64_t> actual;
        // An eliminated variable is unconstrained in the printed clauses, so each kept assignment
        // turns up once per value of it; the set merges these. Fixed variables count as kept, so a
        // fact missing from the output would show up as extra projections.
        for(const std::vector<bool>& m : allModels(n, printed)) actual.insert(projection(m, kept));
        EXPECT_EQ(actual, expected) << label;
        if(::testing::Test::HasFailure()) break;
    }
}
}
