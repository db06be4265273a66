// The partner-units and stable-marriage heuristics of dorv-domain on tiny
// instances built directly in an engine: reading the atoms, the node order,
// the decisions of each mode, nogoods and replays, statistics, and the parts
// of the local search that do not depend on the random generator.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Solver.h"
#include "heuristic/domain/HeuristicSelection.h"
#include "heuristic/domain/PUPHeuristic.h"
#include "heuristic/domain/StableMarriageHeuristic.h"
#include "util/VariableNames.h"

namespace {

// An engine without clauses whose atoms are named as the reader would name
// them; the heuristic under test decides in it (installed) or only watches
// (not installed, events passed by hand).
template<class H>
struct Run
{
    Run(const std::function<H*(Solver&)>& make, bool install) : installed(install)
    {
        VariableNames::clear();
        solver.reset(new Solver());
        heuristic = make(*solver);
        if (installed)
            domain::installHeuristic(*solver, heuristic);
        else
            owned.reset(heuristic);
    }

    Var atom(const std::string& name)
    {
        solver->addVariable();
        Var v = solver->numberOfVariables() - 1;
        VariableNames::setName(v, name);
        if (!installed)
            heuristic->onNewVariable(v);
        vars[name] = v;
        return v;
    }

    void atoms(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            atom(name);
    }

    Var operator[](const std::string& name) const { return vars.at(name); }

    void fact(const std::string& name, bool value)
    {
        ASSERT_TRUE(solver->addClause(Literal(vars.at(name), value ? POSITIVE : NEGATIVE)));
    }

    // Asks for a decision and takes it as the engine does, then propagates.
    Literal decide()
    {
        Literal lit = heuristic->makeAChoice();
        if (lit != Literal::null) {
            EXPECT_TRUE(solver->isUndefined(lit)) << show(lit);
            ++solver->currentDecisionLevel;
            solver->unrollVector.push_back(solver->numberOfAssignedLiterals());
            solver->assignLiteral(lit);
            EXPECT_TRUE(solver->propagateToFixpoint());
        }
        return lit;
    }

    static std::string show(Literal lit)
    {
        if (lit == Literal::null)
            return "null";
        return (lit.isNegative() ? "~" : "") + VariableNames::getName(lit.getVariable());
    }

    std::unique_ptr<Solver> solver;
    H* heuristic = nullptr;
    bool installed;
    // Destroyed before the solver.
    std::unique_ptr<H> owned;
    std::map<std::string, Var> vars;
};

// ---------------------------------------------------------------------------
// Partner units
// ---------------------------------------------------------------------------

struct Pup : Run<PUPHeuristic>
{
    // mode: "QUICKPUP", "QUICKPUP*", "PRED" or "PRED*".
    explicit Pup(const std::string& mode, bool install = true)
        : Run<PUPHeuristic>(
              [&mode](Solver& s) {
                  return new PUPHeuristic(s, mode == "QUICKPUP", mode == "QUICKPUP*", mode == "PRED" || mode == "PRED*",
                                          mode == "PRED*");
              },
              install)
    {
    }

    std::string decideName() { return show(decide()); }

    std::vector<std::string> order() const
    {
        std::vector<std::string> out;
        for (const PUPHeuristic::Node* node : heuristic->getOrder())
            out.push_back((node->type == 1 ? "z" : "s") + node->name);
        return out;
    }
};

// Every unit atom of every zone and sensor, and both partnerunits atoms of
// every pair of units.
std::vector<std::string> pupAtoms(unsigned zones, unsigned sensors, unsigned units,
                                  const std::vector<std::pair<unsigned, unsigned> >& edges)
{
    std::vector<std::string> names;
    for (unsigned z = 1; z <= zones; ++z)
        names.push_back("zone(" + std::to_string(z) + ")");
    for (unsigned s = 1; s <= sensors; ++s)
        names.push_back("sensor(" + std::to_string(s) + ")");
    for (auto e : edges)
        names.push_back("zone2sensor(" + std::to_string(e.first) + "," + std::to_string(e.second) + ")");
    for (unsigned u = 1; u <= units; ++u)
        names.push_back("comUnit(" + std::to_string(u) + ")");
    for (unsigned u = 1; u <= units; ++u) {
        for (unsigned z = 1; z <= zones; ++z)
            names.push_back("unit2zone(" + std::to_string(u) + "," + std::to_string(z) + ")");
        for (unsigned s = 1; s <= sensors; ++s)
            names.push_back("unit2sensor(" + std::to_string(u) + "," + std::to_string(s) + ")");
    }
    for (unsigned u = 1; u <= units; ++u)
        for (unsigned p = 1; p <= units; ++p)
            if (u != p)
                names.push_back("partnerunits(" + std::to_string(u) + "," + std::to_string(p) + ")");
    return names;
}

TEST(PupHeuristic, EachModeChoosesItsUnitForTheSecondNode)
{
    // Zone 1 and sensor 1 joined; two units.  The zone takes the first unit;
    // the sensor goes on a new unit in QUICKPUP, on the used unit otherwise.
    const std::map<std::string, std::string> second = {{"QUICKPUP", "unit2sensor(2,1)"},
                                                       {"QUICKPUP*", "unit2sensor(1,1)"},
                                                       {"PRED", "unit2sensor(1,1)"},
                                                       {"PRED*", "unit2sensor(1,1)"}};
    for (const auto& mode : second) {
        Pup run(mode.first);
        run.atoms(pupAtoms(1, 1, 2, {{1, 1}}));
        run.heuristic->onFinishedParsing();
        ASSERT_TRUE(run.heuristic->isInputCorrect());
        ASSERT_TRUE(run.heuristic->isCoherent());
        EXPECT_EQ((std::vector<std::string>{"z1", "s1"}), run.order());
        EXPECT_EQ("unit2zone(1,1)", run.decideName()) << mode.first;
        EXPECT_EQ(mode.second, run.decideName()) << mode.first;
        EXPECT_EQ(2u, run.heuristic->decisions);
        // Everything placed: the remaining atoms are decided false, the
        // last recorded first.
        EXPECT_EQ("~partnerunits(2,1)", run.decideName()) << mode.first;
        EXPECT_EQ("~partnerunits(1,2)", run.decideName()) << mode.first;
        EXPECT_EQ(2u, run.heuristic->decisions);
        EXPECT_EQ(2u, run.heuristic->orderEndsReached);
    }
}

TEST(PupHeuristic, FalseAtomIsCountedAndTheNodeHandledAgain)
{
    Pup run("PRED");
    run.atoms(pupAtoms(1, 1, 2, {{1, 1}}));
    run.fact("unit2sensor(1,1)", false);
    run.heuristic->onFinishedParsing();
    EXPECT_EQ("unit2zone(1,1)", run.decideName());
    // The predecessor unit 1 is false: the sensor goes on a new unit.
    EXPECT_EQ("unit2sensor(2,1)", run.decideName());
    EXPECT_EQ(1.0, run.heuristic->falseSuggestions);
    ASSERT_EQ(2u, run.heuristic->getTrail().size());
    const PUPHeuristic::Assignment& entry = run.heuristic->getTrail()[1];
    EXPECT_EQ(run["unit2sensor(2,1)"], entry.variable);
    EXPECT_EQ((std::vector<Var>{run["comUnit(1)"], run["comUnit(2)"]}), entry.triedUnits);
    EXPECT_TRUE(entry.newUnitTried);
}

TEST(PupHeuristic, TrueAtomsAreTakenOverWithoutDecision)
{
    Pup run("PRED");
    run.atoms(pupAtoms(1, 1, 2, {{1, 1}}));
    run.fact("unit2zone(2,1)", true);
    run.heuristic->onFinishedParsing();
    EXPECT_TRUE(run.heuristic->getOrder()[0]->alreadyAssigned);
    // The zone is on unit 2 already; the sensor follows its predecessor.
    EXPECT_EQ("unit2sensor(2,1)", run.decideName());
    EXPECT_EQ(1u, run.heuristic->decisions);
    ASSERT_EQ(2u, run.heuristic->getTrail().size());
    EXPECT_EQ(run["unit2zone(2,1)"], run.heuristic->getTrail()[0].variable);
}

TEST(PupHeuristic, NodeWithoutUnitAddsNogoodAndReplays)
{
    // Zones 1 and 2 share sensor 1; zone 2 can go nowhere.
    Pup run("QUICKPUP*");
    run.atoms(pupAtoms(2, 1, 2, {{1, 1}, {2, 1}}));
    run.fact("unit2zone(1,2)", false);
    run.fact("unit2zone(2,2)", false);
    run.heuristic->onFinishedParsing();
    EXPECT_EQ((std::vector<std::string>{"z1", "s1", "z2"}), run.order());
    EXPECT_EQ("unit2zone(1,1)", run.decideName());
    EXPECT_EQ("unit2sensor(1,1)", run.decideName());
    // Zone 2 fails on unit 1 and on the new unit 2: the nogood excludes the
    // two placements, the solver is back at level 0 and the first is replayed.
    EXPECT_EQ("unit2zone(1,1)", run.decideName());
    EXPECT_EQ(1u, run.solver->getCurrentDecisionLevel());
    EXPECT_TRUE(run.heuristic->replaying);
    EXPECT_EQ(2.0, run.heuristic->falseSuggestions);
    EXPECT_TRUE(run.solver->isFalse(run["unit2sensor(1,1)"]));
    // The replay is over; the sensor resumes on the other unit.
    EXPECT_EQ("unit2sensor(2,1)", run.decideName());
    EXPECT_EQ(1u, run.heuristic->resumes);
    EXPECT_EQ(1u, run.heuristic->getTreshold());
    EXPECT_EQ(3.0, run.heuristic->falseSuggestions);
    EXPECT_EQ(3u, run.heuristic->decisions);
}

TEST(PupHeuristic, FirstNodeWithoutUnitBuildsTheNextOrder)
{
    Pup run("QUICKPUP", false);
    run.atoms(pupAtoms(2, 1, 2, {{1, 1}, {2, 1}}));
    run.fact("unit2zone(1,1)", false);
    run.fact("unit2zone(2,1)", false);
    run.heuristic->onFinishedParsing();
    EXPECT_EQ(1u, run.heuristic->ordersCreated);
    // Zone 1 has no unit: the next order starts from zone 2, whose unit is
    // the first decision; the sensor takes a new unit.
    EXPECT_EQ("unit2zone(1,2)", run.decideName());
    EXPECT_EQ((std::vector<std::string>{"z2", "s1", "z1"}), run.order());
    EXPECT_EQ(2u, run.heuristic->ordersCreated);
    EXPECT_EQ("unit2sensor(2,1)", run.decideName());
    // Zone 1 fits no unit: nogood over both placements, replay.
    EXPECT_EQ("unit2zone(1,2)", run.decideName());
    // The sensor resumes on the used unit; zone 1 fails again.
    EXPECT_EQ("unit2sensor(1,1)", run.decideName());
    EXPECT_EQ("unit2zone(1,2)", run.decideName());
    // Now the sensor fits no unit either, and the nogood of the zone-2
    // placement alone is replaced by a new order: there is no zone left,
    // so the heuristic gives up.
    EXPECT_EQ("null", run.decideName());
    EXPECT_FALSE(run.heuristic->isCoherent());
    EXPECT_EQ(2u, run.heuristic->fallbackState);
    EXPECT_EQ(2u, run.heuristic->ordersCreated);
    EXPECT_EQ(2u, run.heuristic->resumes);
    EXPECT_EQ(3u, run.heuristic->decisions);
}

TEST(PupHeuristic, GivingUpAloneDecidesTheRemainingAtomsFalse)
{
    // Too few units: 3 zones on one unit of capacity 2.
    for (bool install : {false, true}) {
        Pup run("PRED", install);
        run.atoms(pupAtoms(3, 1, 1, {{1, 1}, {2, 1}, {3, 1}}));
        run.atom("maxElements(2)");
        // No partnerunits atom for a single unit: give the input one.
        run.atom("partnerunits(1,1)");
        run.heuristic->onFinishedParsing();
        EXPECT_TRUE(run.heuristic->isInputCorrect());
        EXPECT_FALSE(run.heuristic->isCoherent());
        EXPECT_EQ(0u, run.heuristic->ordersCreated);
        // Deciding alone, the heuristic must not end the search.
        EXPECT_EQ(install ? "~partnerunits(1,1)" : "null", run.decideName());
        EXPECT_EQ(2u, run.heuristic->fallbackState);
    }
}

TEST(PupHeuristic, InputWithoutUnitAtomsIsRejected)
{
    Pup run("PRED");
    run.atoms({"zone(1)", "sensor(1)", "comUnit(1)", "unit2zone(1,1)", "other"});
    run.heuristic->onFinishedParsing();
    EXPECT_FALSE(run.heuristic->isInputCorrect());
    EXPECT_TRUE(run.heuristic->getOrder().empty());
    EXPECT_EQ("~other", run.decideName());
    EXPECT_EQ("~unit2zone(1,1)", run.decideName());
}

TEST(PupHeuristic, NeighboursAreOrderedByNumber)
{
    Pup run("PRED");
    run.atoms({"zone(1)", "sensor(10)", "sensor(9)", "sensor(100)", "zone2sensor(1,10)", "zone2sensor(1,100)",
               "zone2sensor(1,9)", "comUnit(1)", "comUnit(2)", "unit2zone(1,1)", "unit2sensor(1,9)",
               "unit2sensor(1,10)", "unit2sensor(1,100)", "partnerunits(1,2)"});
    run.heuristic->onFinishedParsing();
    EXPECT_EQ((std::vector<std::string>{"z1", "s9", "s10", "s100"}), run.order());
}

TEST(PupHeuristic, DegreeLimitEndsAnOrderOnlyForNodesExpanded)
{
    // limit (2 + 1) x 2 = 6.  Sensor 4 has seven zones but is ordered last.
    std::vector<std::pair<unsigned, unsigned> > edges = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}, {4, 2},
                                                         {5, 2}, {6, 3}, {7, 3}, {8, 3}};
    for (unsigned z = 2; z <= 8; ++z)
        edges.push_back({z, 4});
    {
        Pup run("PRED");
        run.atoms(pupAtoms(8, 4, 5, edges));
        run.heuristic->onFinishedParsing();
        EXPECT_TRUE(run.heuristic->isCoherent());
        ASSERT_EQ(12u, run.order().size());
        EXPECT_EQ("s4", run.order().back());
    }
    // A ninth zone that only sensor 4 reaches: sensor 4 is expanded and the
    // order fails.
    edges.push_back({9, 4});
    Pup run("PRED");
    run.atoms(pupAtoms(9, 4, 5, edges));
    run.heuristic->onFinishedParsing();
    EXPECT_FALSE(run.heuristic->isCoherent());
    EXPECT_EQ(0u, run.heuristic->orderStart);
}

TEST(PupHeuristic, DegreeLimitIsExactBeyond32Bits)
{
    // (1 + 1) x 2^31 is 2^32, 0 as a 32-bit product: every order would end
    // at its first node.
    Pup run("PRED");
    std::vector<std::string> atoms = pupAtoms(1, 2, 2, {{1, 1}, {1, 2}});
    atoms.push_back("maxPU(1)");
    atoms.push_back("maxElements(2147483648)");
    run.atoms(atoms);
    run.heuristic->onFinishedParsing();
    ASSERT_TRUE(run.heuristic->isInputCorrect());
    EXPECT_TRUE(run.heuristic->isCoherent());
    EXPECT_EQ((std::vector<std::string>{"z1", "s1", "s2"}), run.order());
}

TEST(PupHeuristic, UnreachableNodeFailsTheOrder)
{
    Pup run("PRED");
    run.atoms(pupAtoms(2, 2, 2, {{1, 1}, {2, 2}}));
    run.heuristic->onFinishedParsing();
    EXPECT_FALSE(run.heuristic->isCoherent());
    EXPECT_EQ(1u, run.heuristic->ordersCreated);
}

TEST(PupHeuristic, RepeatedUnitAtomReplacesTheVariableAndBlanksAreIgnored)
{
    Pup run("PRED");
    run.atoms({"zone( 1 )", "sensor(1)", "zone2sensor(1, 1)", "comUnit(1)", "comUnit(2)", "unit2zone(1,1)",
               "unit2zone(1, 1)", "unit2sensor(2,1)", "partnerunits(1,2)", "maxElements(0x3)", "maxPU(010)",
               "lower(5)"});
    run.heuristic->onFinishedParsing();
    ASSERT_EQ(1u, run.heuristic->unitZoneAssignments.size());
    EXPECT_EQ(run["unit2zone(1, 1)"], run.heuristic->unitZoneAssignments[0].variable);
    ASSERT_EQ(1u, run.heuristic->zones.size());
    EXPECT_EQ("1", run.heuristic->zones[0].name);
    EXPECT_EQ(1u, run.heuristic->zones[0].unitAssignments.size());
    EXPECT_EQ(1u, run.heuristic->zones[0].neighbours.size());
    EXPECT_EQ(3u, run.heuristic->maxElements);
    EXPECT_EQ(8u, run.heuristic->maxPU);
    EXPECT_EQ(5u, run.heuristic->lower);
    ASSERT_EQ(1u, run.heuristic->partnerUnitConnections.size());
    EXPECT_EQ(&run.heuristic->units[0], run.heuristic->partnerUnitConnections[0].first);
    EXPECT_EQ(&run.heuristic->units[1], run.heuristic->partnerUnitConnections[0].second);
}

TEST(PupHeuristic, CapacityBelowTheNodesGivesUpBeforeAnyOrder)
{
    Pup run("PRED");
    run.atoms(pupAtoms(4, 4, 1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    run.atom("maxElements(3)");
    run.atom("partnerunits(1,1)");
    run.heuristic->onFinishedParsing();
    EXPECT_FALSE(run.heuristic->isCoherent());
    EXPECT_EQ(0u, run.heuristic->ordersCreated);
}

TEST(PupHeuristic, PartialCheckNeedsUsedUnitsWithTwoUsedPartnersBelowTheBound)
{
    Pup run("PRED*");
    run.atoms(pupAtoms(1, 1, 3, {{1, 1}}));
    run.atom("lower(4)");
    run.heuristic->onFinishedParsing();
    for (const char* name : {"partnerunits(1,2)", "partnerunits(1,3)", "partnerunits(2,1)", "partnerunits(2,3)",
                             "partnerunits(3,1)", "partnerunits(3,2)"})
        run.fact(name, true);
    std::vector<PUPHeuristic::Pu>& units = run.heuristic->units;
    EXPECT_TRUE(run.heuristic->checkPartialAssignment());  // nothing used
    units[0].used = units[1].used = true;
    // Unit 3 is a partner of both but holds nothing of the placement.
    EXPECT_TRUE(run.heuristic->checkPartialAssignment());
    units[2].used = true;
    EXPECT_FALSE(run.heuristic->checkPartialAssignment());  // 3 units, bound 4
    run.heuristic->lower = 3;
    EXPECT_TRUE(run.heuristic->checkPartialAssignment());
    run.heuristic->lower = 4;
    run.heuristic->maxPU = 3;
    EXPECT_TRUE(run.heuristic->checkPartialAssignment());
}

TEST(PupHeuristic, StatisticsAndTheResetAfterAnAnswerSet)
{
    Pup run("PRED");
    run.atoms(pupAtoms(1, 1, 2, {{1, 1}}));
    run.heuristic->onFinishedParsing();
    run.decide();
    run.decide();
    testing::internal::CaptureStdout();
    run.heuristic->onFinishedSolving(true);
    std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(12u, lines.size()) << out;
    EXPECT_EQ("PuP", lines[0]);
    EXPECT_EQ(0u, lines[1].find("Heuristic time (preprocessing) "));
    EXPECT_EQ("0 conflicts occured", lines[3]);
    EXPECT_EQ("1 orders were created", lines[4]);
    EXPECT_EQ("2 heuristic decisions made", lines[5]);
    EXPECT_EQ("0 suggestions where already set to false 0 (on average)", lines[6]);
    EXPECT_EQ("2 partnerunits were specified", lines[8]);
    EXPECT_EQ("1 partnerunits were used", lines[9]);
    EXPECT_EQ("0 times the last element in the order was handled without finding a solution (current solution "
              "was checked)",
              lines[10]);
    EXPECT_EQ("fallback to minisat: no", lines[11]);

    // The next request starts again at level 0 with the first zone.
    EXPECT_EQ("unit2zone(1,1)", run.decideName());
    EXPECT_EQ(1u, run.solver->getCurrentDecisionLevel());
    EXPECT_EQ(1u, run.heuristic->decisions);
    EXPECT_EQ(1u, run.heuristic->ordersCreated);
    EXPECT_FALSE(run.heuristic->modelFound);
}

TEST(PupHeuristic, NoDecisionsYetPrintsAveragesOfZero)
{
    Pup run("QUICKPUP");
    run.atoms(pupAtoms(1, 1, 2, {{1, 1}}));
    run.heuristic->onFinishedParsing();
    testing::internal::CaptureStdout();
    run.heuristic->printStatistics();
    std::string out = testing::internal::GetCapturedStdout();
    size_t at = out.find("0 suggestions where already set to false ");
    ASSERT_NE(std::string::npos, at) << out;
    // An average over no decisions is 0, not a quotient 0 / 0.
    EXPECT_EQ(at, out.find("0 suggestions where already set to false 0 (on average)\n")) << out;
    EXPECT_NE(std::string::npos, out.find("0 suggestions where already set to true 0 (on average)\n", at)) << out;
    EXPECT_EQ(std::string::npos, out.find("nan")) << out;
}

// ---------------------------------------------------------------------------
// Stable marriage
// ---------------------------------------------------------------------------

struct Sm : Run<StableMarriageHeuristic>
{
    explicit Sm(bool install = true)
        : Run<StableMarriageHeuristic>(
              [](Solver& s) { return new StableMarriageHeuristic(s, 0.4f, 500, 15, 5); }, install)
    {
    }

    // n men and women; score of man m for woman w and of woman w for man m.
    void instance(unsigned n, const std::map<std::pair<unsigned, unsigned>, std::pair<int, int> >& scores)
    {
        for (unsigned m = 1; m <= n; ++m) {
            for (unsigned w = 1; w <= n; ++w) {
                auto it = scores.find({m, w});
                int ms = it == scores.end() ? 1 : it->second.first;
                int ws = it == scores.end() ? 1 : it->second.second;
                atom("manAssignsScore(m" + std::to_string(m) + ",w" + std::to_string(w) + "," + std::to_string(ms)
                     + ")");
                atom("womanAssignsScore(w" + std::to_string(w) + ",m" + std::to_string(m) + ","
                     + std::to_string(ws) + ")");
            }
        }
        // Match atoms in reverse order: the table sorts them.
        for (unsigned m = n; m >= 1; --m)
            for (unsigned w = n; w >= 1; --w)
                atom(match(m, w));
    }

    static std::string match(unsigned m, unsigned w)
    {
        return "match(m" + std::to_string(m) + ",w" + std::to_string(w) + ")";
    }

    StableMarriageHeuristic::Match* pair(unsigned m, unsigned w) { return heuristic->matchTable[m - 1][w - 1]; }

    // Puts the given couples in the matching by hand.
    void matching(const std::vector<std::pair<unsigned, unsigned> >& couples)
    {
        for (StableMarriageHeuristic::Match& match : heuristic->matches)
            match.inMatching = false;
        for (auto c : couples) {
            StableMarriageHeuristic::Match* match = pair(c.first, c.second);
            match->inMatching = true;
            match->man->partner = match->woman;
            match->woman->partner = match->man;
        }
    }
};

TEST(StableMarriageHeuristic, ReadsPersonsScoresAndMatches)
{
    Sm run;
    run.atoms({"manAssignsScore(m2, w1, 7)", "manAssignsScore(m2,w1,9)", "manAssignsScore(m1,w1,-2)",
               "womanAssignsScore(w1,m1,0x10)", "match(m2,w1)", "match(m1,w1)", "other(1)"});
    run.heuristic->onFinishedParsing();
    EXPECT_TRUE(run.heuristic->isInputCorrect());
    ASSERT_EQ(2u, run.heuristic->men.size());
    EXPECT_EQ("m2", run.heuristic->men[0].name);
    EXPECT_EQ(1u, run.heuristic->men[0].id);
    EXPECT_EQ(7, run.heuristic->men[0].scores.at("w1"));  // the first score stays
    EXPECT_EQ(-2, run.heuristic->men[1].scores.at("w1"));
    EXPECT_EQ(16, run.heuristic->women[0].scores.at("m1"));
    EXPECT_EQ(2u, run.heuristic->personCount);
    // Sorted by man, then woman.
    ASSERT_EQ(2u, run.heuristic->matches.size());
    EXPECT_EQ(run["match(m1,w1)"], run.heuristic->matches[0].variable);
    // Two men, one woman: the search cannot run, the activity heuristic decides.
    EXPECT_FALSE(run.heuristic->isSearchable());
}

TEST(StableMarriageHeuristic, InputWithoutWomenIsRejected)
{
    Sm run;
    run.atoms({"manAssignsScore(m1,w1,1)", "match(m1,w1)"});
    run.heuristic->onFinishedParsing();
    EXPECT_FALSE(run.heuristic->isInputCorrect());
}

TEST(StableMarriageHeuristic, MatchTableFollowsTheIds)
{
    Sm run;
    run.instance(3, {});
    run.heuristic->onFinishedParsing();
    ASSERT_TRUE(run.heuristic->isSearchable());
    for (unsigned m = 1; m <= 3; ++m)
        for (unsigned w = 1; w <= 3; ++w)
            EXPECT_EQ(run[Sm::match(m, w)], run.pair(m, w)->variable);
}

TEST(StableMarriageHeuristic, BlockingPairsAndTheSwap)
{
    Sm run;
    // m1 and w1 like each other best; m2 likes w1 best, w2 likes m1 best.
    run.instance(2, {{{1, 1}, {5, 3}}, {{1, 2}, {1, 4}}, {{2, 1}, {4, 2}}, {{2, 2}, {1, 1}}});
    run.heuristic->onFinishedParsing();
    run.matching({{1, 2}, {2, 1}});
    std::vector<StableMarriageHeuristic::Match*> pairs;
    ASSERT_TRUE(run.heuristic->getBlockingPaths(&pairs, false));
    ASSERT_EQ(1u, pairs.size());
    EXPECT_EQ(run.pair(1, 1), pairs[0]);

    run.heuristic->removeBlockingPath(pairs[0]);
    EXPECT_TRUE(run.pair(1, 1)->inMatching);
    EXPECT_TRUE(run.pair(2, 2)->inMatching);
    EXPECT_FALSE(run.pair(1, 2)->inMatching);
    EXPECT_FALSE(run.pair(2, 1)->inMatching);
    EXPECT_EQ(run.pair(2, 2)->woman, run.pair(2, 2)->man->partner);
    EXPECT_FALSE(run.heuristic->getBlockingPaths(&pairs, true));

    // A pair whose current match the engine has fixed does not block.
    run.matching({{1, 2}, {2, 1}});
    run.pair(2, 1)->assigned = true;
    EXPECT_FALSE(run.heuristic->getBlockingPaths(&pairs, false));
}

TEST(StableMarriageHeuristic, DominanceFilterAlternatesTheSide)
{
    Sm run;
    // m1: w1 1, w2 5; w1: m1 3, m2 2.
    run.instance(2, {{{1, 1}, {1, 3}}, {{1, 2}, {5, 1}}, {{2, 1}, {1, 2}}});
    run.heuristic->onFinishedParsing();
    std::vector<StableMarriageHeuristic::Match*> pairs = {run.pair(1, 1), run.pair(1, 2), run.pair(2, 1)};
    std::vector<StableMarriageHeuristic::Match*> out;
    ASSERT_TRUE(run.heuristic->menFirst);
    run.heuristic->removeDominatedPaths(pairs, &out);
    EXPECT_EQ((std::vector<StableMarriageHeuristic::Match*>{run.pair(1, 2), run.pair(2, 1)}), out);
    EXPECT_FALSE(run.heuristic->menFirst);
    // Women first: w1 keeps m1, then m1 keeps w2.
    run.heuristic->removeDominatedPaths(pairs, &out);
    EXPECT_EQ((std::vector<StableMarriageHeuristic::Match*>{run.pair(1, 2)}), out);
    EXPECT_TRUE(run.heuristic->menFirst);
    run.heuristic->removeDominatedPaths({}, &out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(run.heuristic->menFirst);
}

TEST(StableMarriageHeuristic, MatchingKeepsTheCouplesTheEngineFixed)
{
    Sm run;
    run.instance(2, {});
    run.heuristic->onFinishedParsing();
    run.fact(Sm::match(1, 2), true);
    run.fact(Sm::match(1, 1), false);
    run.heuristic->createFullAssignment();
    EXPECT_TRUE(run.pair(1, 2)->inMatching);
    EXPECT_TRUE(run.pair(1, 2)->assigned);
    EXPECT_TRUE(run.pair(1, 1)->assigned);
    EXPECT_FALSE(run.pair(1, 1)->inMatching);
    EXPECT_TRUE(run.pair(2, 1)->inMatching);  // the only free couple left
    EXPECT_FALSE(run.pair(2, 1)->assigned);
}

TEST(StableMarriageHeuristic, DecidesAStableMatchingThenDefersToTheActivityHeuristic)
{
    for (unsigned round = 0; round < 20; ++round) {
        Sm run;
        run.instance(3, {{{1, 1}, {3, 1}}, {{1, 2}, {2, 3}}, {{2, 1}, {3, 2}}, {{2, 3}, {2, 3}},
                         {{3, 2}, {3, 2}}, {{3, 3}, {2, 1}}});
        run.heuristic->onFinishedParsing();
        run.heuristic->simplifyVariablesAtLevelZero();
        std::set<unsigned> men, women;
        for (unsigned i = 0; i < 3; ++i) {
            Literal lit = run.decide();
            ASSERT_TRUE(lit.isPositive());
            const StableMarriageHeuristic::Match* match = nullptr;
            for (const StableMarriageHeuristic::Match& m : run.heuristic->matches)
                if (m.variable == lit.getVariable())
                    match = &m;
            ASSERT_NE(nullptr, match) << Sm::show(lit);
            men.insert(match->manId);
            women.insert(match->womanId);
        }
        EXPECT_EQ(3u, men.size());
        EXPECT_EQ(3u, women.size());
        std::vector<StableMarriageHeuristic::Match*> pairs;
        // A search that ended before its step limit found no blocking pair.
        if (run.heuristic->steps <= run.heuristic->maxSteps) {
            EXPECT_FALSE(run.heuristic->getBlockingPaths(&pairs, false));
        }
        // The suggestions are used up: a never assigned variable, negative.
        Literal lit = run.decide();
        EXPECT_TRUE(lit.isNegative()) << Sm::show(lit);
    }
}

TEST(StableMarriageHeuristic, AssignedSuggestionIsPassedOver)
{
    Sm run;
    run.instance(3, {});
    run.heuristic->onFinishedParsing();
    run.heuristic->simplifyVariablesAtLevelZero();
    Literal first = run.decide();
    const std::vector<StableMarriageHeuristic::Match*>& suggestions = run.heuristic->getSuggestions();
    ASSERT_EQ(3u, suggestions.size());
    EXPECT_EQ(suggestions[0]->variable, first.getVariable());
    run.solver->assignLiteral(Literal(suggestions[1]->variable, NEGATIVE));
    Literal next = run.decide();
    EXPECT_EQ(Literal(suggestions[2]->variable, POSITIVE), next);
}

}
