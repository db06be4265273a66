// Decisions of the bin-packing, colouring and combined configuration
// heuristics on tiny symbol tables, with the engine's assignment set by hand.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Solver.h"
#include "heuristic/domain/BinPackingHeuristic.h"
#include "heuristic/domain/CCPHeuristic.h"
#include "heuristic/domain/ColouringHeuristic.h"

namespace
{

// A solver whose variables 1, 2, ... carry the given atom names, and a
// heuristic that was told about them as the reader would.
template<class H>
struct Table
{
    struct ClearNames
    {
        ClearNames() { VariableNames::clear(); }
    } clearNames;
    Solver solver;
    std::vector<std::string> names;
    H heuristic;

    template<class... Args>
    explicit Table(const std::vector<std::string>& atomNames, Args... args)
        : names(atomNames), heuristic(solver, args...)
    {
        solver.turnOffSimplifications();
        for(const std::string& name : names) {
            solver.addVariable();
            Var v = solver.numberOfVariables() - 1;
            VariableNames::setName(v, name);
            heuristic.onNewVariable(v);
        }
        heuristic.onFinishedParsing();
    }

    Var var(const std::string& name) const
    {
        for(unsigned i = 0; i < names.size(); ++i)
            if(names[i] == name) return i + 1;
        ADD_FAILURE() << "no atom " << name;
        return 0;
    }
    Literal pos(const std::string& name) const { return Literal(var(name), POSITIVE); }

    // The name of the heuristic's next decision, "" for Literal::null.
    std::string next()
    {
        Literal l = heuristic.makeAChoice();
        if(l == Literal::null) return "";
        EXPECT_TRUE(l.isPositive());
        EXPECT_TRUE(solver.isUndefined(l));
        return names[l.getVariable() - 1];
    }

    // Opens a decision level with lit as its decision.
    void decide(Literal lit)
    {
        ++solver.currentDecisionLevel;
        solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
        solver.assignLiteral(lit);
    }
    void decide(const std::string& name) { decide(pos(name)); }
    // Assigns lit at the current level, as propagation would.
    void imply(Literal lit) { solver.assignLiteral(lit); }
    // Takes the decision of next() and returns its name.
    std::string decideNext()
    {
        std::string name = next();
        if(!name.empty()) decide(name);
        return name;
    }
};

std::string statisticsOf(Heuristic& h, bool fromSolver)
{
    testing::internal::CaptureStdout();
    h.onFinishedSolving(fromSolver);
    return testing::internal::GetCapturedStdout();
}

// Items with sizes and one pair atom per (item, bin).
std::vector<std::string> binPacking(unsigned capacity, unsigned nrBins, const std::vector<std::pair<std::string, int>>& items,
                                    const std::vector<std::string>& binNames)
{
    std::vector<std::string> names{"nrofbins(" + std::to_string(nrBins) + ")",
                                   "maxbinsize(" + std::to_string(capacity) + ")"};
    for(const auto& item : items) names.push_back("size(" + item.first + "," + std::to_string(item.second) + ")");
    for(const auto& item : items)
        for(const std::string& bin : binNames) names.push_back("vertex_bin(" + item.first + "," + bin + ")");
    return names;
}

}

// ---------------------------------------------------------------------------
// Bin packing
// ---------------------------------------------------------------------------

TEST(BinPackingHeuristic, ItemsAreSortedLargestFirstInQuicksortOrder)
{
    Table<BinPackingHeuristic> t(binPacking(20, 2, {{"i1", 3}, {"i2", 5}, {"i3", 5}, {"i4", 2}}, {"b1", "b2"}));
    ASSERT_TRUE(t.heuristic.isInputCorrect());
    std::vector<std::string> order;
    for(const auto* item : t.heuristic.getItems()) order.push_back(item->name);
    EXPECT_EQ((std::vector<std::string>{"i3", "i2", "i1", "i4"}), order);
}

TEST(BinPackingHeuristic, FirstFitPlacesEachItemInTheFirstBinWithRoom)
{
    Table<BinPackingHeuristic> t(binPacking(10, 2, {{"a", 6}, {"b", 5}, {"c", 4}}, {"b1", "b2"}));
    EXPECT_EQ("vertex_bin(a,b1)", t.decideNext());
    EXPECT_EQ("vertex_bin(b,b2)", t.decideNext());
    EXPECT_EQ("vertex_bin(c,b1)", t.decideNext());
    EXPECT_EQ("", t.next());  // every item placed
    EXPECT_EQ(0u, t.heuristic.getTreshold());
    EXPECT_TRUE(t.heuristic.isCoherent());
    EXPECT_EQ("2 bins specified; 2 bins used in solution\n", statisticsOf(t.heuristic, true));
}

TEST(BinPackingHeuristic, APlacementMadeByPropagationIsTakenWithoutDecision)
{
    Table<BinPackingHeuristic> t(binPacking(10, 2, {{"a", 6}, {"b", 5}}, {"b1", "b2"}));
    t.imply(t.pos("vertex_bin(a,b2)"));
    // a is in b2 already, so b goes to the first bin with room: b1.
    EXPECT_EQ("vertex_bin(b,b1)", t.next());
}

TEST(BinPackingHeuristic, AFalsePairAtomIsTriedAndTheNextBinTaken)
{
    Table<BinPackingHeuristic> t(binPacking(10, 3, {{"a", 6}}, {"b1", "b2", "b3"}));
    t.imply(Literal(t.var("vertex_bin(a,b1)"), NEGATIVE));
    t.imply(Literal(t.var("vertex_bin(a,b2)"), NEGATIVE));
    EXPECT_EQ("vertex_bin(a,b3)", t.next());
}

TEST(BinPackingHeuristic, TotalSizeAboveCapacityMakesItIncoherentAtOnce)
{
    Table<BinPackingHeuristic> t(binPacking(3, 2, {{"a", 3}, {"b", 2}, {"c", 2}}, {"b1", "b2"}));
    EXPECT_TRUE(t.heuristic.isInputCorrect());
    EXPECT_FALSE(t.heuristic.isCoherent());
    EXPECT_EQ("", t.next());
}

TEST(BinPackingHeuristic, TheCapacityTestIsExactBeyond32Bits)
{
    // 65536 bins of 65536 hold 2^32: as a 32-bit product that would be 0 and
    // the heuristic incoherent.  Sizes summing to 2^32 (0 in 32 bits) do not
    // fit into 2 bins of 2^31 - 1.
    Table<BinPackingHeuristic> fits(binPacking(65536, 65536, {{"a", 6}, {"b", 5}}, {"b1", "b2"}));
    EXPECT_TRUE(fits.heuristic.isCoherent());
    EXPECT_EQ("vertex_bin(a,b1)", fits.decideNext());
    Table<BinPackingHeuristic> over(
        binPacking(2147483647, 2, {{"a", 2147483647}, {"b", 2147483647}, {"c", 2}}, {"b1", "b2"}));
    EXPECT_TRUE(over.heuristic.isInputCorrect());
    EXPECT_FALSE(over.heuristic.isCoherent());
    EXPECT_EQ("", over.next());
}

TEST(BinPackingHeuristic, MissingAtomsMakeTheInputIncorrect)
{
    Table<BinPackingHeuristic> noPairs({"nrofbins(2)", "maxbinsize(5)", "size(a,1)"});
    EXPECT_FALSE(noPairs.heuristic.isInputCorrect());
    Table<BinPackingHeuristic> noNames({"", "", ""});
    EXPECT_FALSE(noNames.heuristic.isInputCorrect());
    EXPECT_EQ("", noNames.next());
}

TEST(BinPackingHeuristic, AnItemThatFitsNowhereTakesBackThePreviousPlacement)
{
    // a (5) and b (5) into two bins of 6: first fit puts a into b1, b into b2,
    // then c (1) fits into b1.  With c of size 2 nothing fits: c backtracks
    // over b, whose only other bin b1 is too full, so a moves to b2.
    Table<BinPackingHeuristic> t(binPacking(6, 2, {{"a", 5}, {"b", 5}, {"c", 2}}, {"b1", "b2"}));
    EXPECT_EQ("vertex_bin(a,b1)", t.decideNext());
    EXPECT_EQ("vertex_bin(b,b2)", t.decideNext());
    EXPECT_EQ(2u, t.solver.getCurrentDecisionLevel());
    EXPECT_EQ("vertex_bin(a,b2)", t.next());
    EXPECT_EQ(0u, t.solver.getCurrentDecisionLevel());  // both placements unrolled
    t.decide("vertex_bin(a,b2)");
    EXPECT_EQ("vertex_bin(b,b1)", t.decideNext());
    // c fits nowhere again; b has no untried bin and a none left: incoherent.
    EXPECT_EQ("", t.next());
    EXPECT_FALSE(t.heuristic.isCoherent());
    EXPECT_EQ("", t.next());
}

TEST(BinPackingHeuristic, AfterAConflictItGoesBackToTheFirstItemNoLongerPlaced)
{
    Table<BinPackingHeuristic> t(binPacking(10, 3, {{"a", 6}, {"b", 5}, {"c", 4}}, {"b1", "b2", "b3"}));
    EXPECT_EQ("vertex_bin(a,b1)", t.decideNext());
    EXPECT_EQ("vertex_bin(b,b2)", t.decideNext());
    EXPECT_EQ("vertex_bin(c,b1)", t.decideNext());
    // A backjump to level 1 undoes b and c; the engine asserts b not in b2.
    t.solver.unroll(1);
    t.imply(Literal(t.var("vertex_bin(b,b2)"), NEGATIVE));
    t.heuristic.conflictOccurred();
    // b keeps its tried bin b2 and takes b3; c starts afresh with b1.
    EXPECT_EQ("vertex_bin(b,b3)", t.decideNext());
    EXPECT_EQ(1u, t.heuristic.getTreshold());
    EXPECT_EQ("vertex_bin(c,b1)", t.decideNext());
    EXPECT_EQ("", t.next());
    EXPECT_EQ("3 bins specified; 2 bins used in solution\n", statisticsOf(t.heuristic, false));
}

TEST(BinPackingHeuristic, APlacementFixedAtLevelZeroIsSteppedOver)
{
    // a lies in b1 by a fact; b fits nowhere.  Backtracking cannot take a's
    // placement back, so the heuristic gives up instead of unrolling below
    // level 0 for ever.
    Table<BinPackingHeuristic> t(binPacking(10, 1, {{"a", 6}, {"b", 3}}, {"b1"}));
    t.imply(t.pos("vertex_bin(a,b1)"));
    t.imply(Literal(t.var("vertex_bin(b,b1)"), NEGATIVE));
    EXPECT_EQ("", t.next());
    EXPECT_FALSE(t.heuristic.isCoherent());
    EXPECT_EQ(0u, t.solver.getCurrentDecisionLevel());
}

TEST(BinPackingHeuristic, BacktrackingKeepsTheAssumptionLevels)
{
    // a's placement is the assumption of level 1; backtracking over it must
    // not unroll that level.
    Table<BinPackingHeuristic> t(binPacking(10, 2, {{"a", 6}, {"b", 5}}, {"b1", "b2"}));
    t.decide("vertex_bin(a,b1)");
    t.solver.numberOfAssumptions = 1;
    t.decide(Literal(t.var("vertex_bin(b,b2)"), NEGATIVE));
    EXPECT_EQ("", t.next());
    EXPECT_EQ(1u, t.solver.getCurrentDecisionLevel());
    EXPECT_TRUE(t.solver.isTrue(t.var("vertex_bin(a,b1)")));
    t.solver.numberOfAssumptions = 0;
}

// ---------------------------------------------------------------------------
// Graph colouring
// ---------------------------------------------------------------------------

namespace
{
// Colour atoms of every vertex for colours c1..cn, degrees, links.
std::vector<std::string> colouring(unsigned nrColours, const std::vector<std::pair<std::string, unsigned>>& degrees,
                                   const std::vector<std::pair<std::string, std::string>>& links)
{
    std::vector<std::string> names{"nrofcolors(" + std::to_string(nrColours) + ")"};
    for(const auto& d : degrees)
        for(unsigned c = 1; c <= nrColours; ++c)
            names.push_back("chosenColour(" + d.first + ",c" + std::to_string(c) + ")");
    for(const auto& d : degrees) names.push_back("degree(" + d.first + "," + std::to_string(d.second) + ")");
    for(const auto& l : links) names.push_back("link(" + l.first + "," + l.second + ")");
    return names;
}

std::vector<std::string> groupNames(const ColouringHeuristic& h)
{
    std::vector<std::string> result;
    for(const auto& group : h.getDegreeGroups()) {
        std::string text = std::to_string(group.degree) + ":";
        for(const auto* vertex : group.vertices) text += " " + vertex->name;
        result.push_back(text);
    }
    return result;
}
}

TEST(ColouringHeuristic, VerticesAreGroupedByDegreeHighestFirst)
{
    Table<ColouringHeuristic> t(colouring(2, {{"a", 2}, {"b", 3}, {"c", 2}, {"d", 3}}, {{"a", "b"}}));
    ASSERT_TRUE(t.heuristic.isInputCorrect());
    EXPECT_EQ((std::vector<std::string>{"3: d b", "2: a c"}), groupNames(t.heuristic));
}

TEST(ColouringHeuristic, ColourScanStartsAtARotatingIndex)
{
    // Three vertices of equal degree, no propagation: each choice takes the
    // first vertex with the fewest open colours, from colour index 1, 2, 0.
    Table<ColouringHeuristic> t(colouring(3, {{"a", 1}, {"b", 1}, {"c", 1}}, {{"a", "b"}}));
    EXPECT_EQ("chosenColour(a,c2)", t.decideNext());
    EXPECT_EQ("chosenColour(b,c3)", t.decideNext());
    EXPECT_EQ("chosenColour(c,c1)", t.decideNext());
    EXPECT_EQ("", t.next());
    EXPECT_EQ(1u, t.heuristic.getCurrentGroup());
    EXPECT_EQ("", t.next());
}

TEST(ColouringHeuristic, TheVertexWithFewestOpenColoursGoesFirst)
{
    Table<ColouringHeuristic> t(colouring(3, {{"a", 1}, {"b", 1}}, {{"a", "b"}}));
    t.imply(Literal(t.var("chosenColour(b,c1)"), NEGATIVE));
    t.imply(Literal(t.var("chosenColour(b,c2)"), NEGATIVE));
    EXPECT_EQ("chosenColour(b,c3)", t.next());
}

TEST(ColouringHeuristic, NamesWithBlanksAndPropagatedColours)
{
    Table<ColouringHeuristic> t({"nrofcolors( 2 )", "chosenColour(north, red)", "chosenColour(north, blue)",
                                 "chosenColour(south, red)", "chosenColour(south, blue)", "degree(north, 1)",
                                 "degree(south, 1)", "link(north, south)"});
    ASSERT_TRUE(t.heuristic.isInputCorrect());
    EXPECT_EQ("north", t.heuristic.getVertices()[0].name);
    // north's colour comes from propagation: it is never chosen.
    t.imply(t.pos("chosenColour(north, red)"));
    EXPECT_EQ("chosenColour(south, blue)", t.decideNext());
    EXPECT_EQ("", t.next());
}

TEST(ColouringHeuristic, AConflictForgetsTheColoursTheBackjumpUndid)
{
    Table<ColouringHeuristic> t(colouring(2, {{"a", 2}, {"b", 1}, {"c", 1}}, {{"a", "b"}}));
    EXPECT_EQ((std::vector<std::string>{"2: a", "1: b c"}), groupNames(t.heuristic));
    EXPECT_EQ("chosenColour(a,c2)", t.decideNext());
    EXPECT_EQ("chosenColour(b,c1)", t.decideNext());
    EXPECT_EQ(1u, t.heuristic.getCurrentGroup());
    // Backjump to level 1 (a stays coloured); b's colour c1 is now false.
    t.solver.unroll(1);
    t.imply(Literal(t.var("chosenColour(b,c1)"), NEGATIVE));
    t.heuristic.conflictOccurred();
    // b was reset, so both its colours are open to the scan again: the scan
    // starts at index 1 this time, c2.
    EXPECT_EQ("chosenColour(b,c2)", t.decideNext());
    EXPECT_EQ(1u, t.heuristic.getTreshold());
    EXPECT_EQ(1u, t.heuristic.getCurrentGroup());
}

TEST(ColouringHeuristic, AVertexOfAnEarlyGroupWithoutColourLeftGivesUp)
{
    Table<ColouringHeuristic> t(colouring(2, {{"a", 1}, {"b", 1}}, {{"a", "b"}}));
    t.imply(Literal(t.var("chosenColour(a,c1)"), NEGATIVE));
    t.imply(Literal(t.var("chosenColour(a,c2)"), NEGATIVE));
    EXPECT_EQ("", t.next());
    EXPECT_FALSE(t.heuristic.isCoherent());
}

TEST(ColouringHeuristic, AVertexOfALaterGroupWithEveryColourFalseEndsTheSearch)
{
    // Groups of degree 3, 2 and 1: c in the third group has no colour left.
    // A backtracking pass could not change that, so the heuristic stops
    // rather than choosing c again and again.
    Table<ColouringHeuristic> t(colouring(2, {{"a", 3}, {"b", 2}, {"c", 1}}, {{"a", "b"}}));
    t.imply(t.pos("chosenColour(a,c1)"));
    t.imply(t.pos("chosenColour(b,c2)"));
    t.imply(Literal(t.var("chosenColour(c,c1)"), NEGATIVE));
    t.imply(Literal(t.var("chosenColour(c,c2)"), NEGATIVE));
    EXPECT_EQ("", t.next());
    EXPECT_EQ(2u, t.heuristic.getCurrentGroup());
}

TEST(ColouringHeuristic, IncompleteInputDecidesNothing)
{
    Table<ColouringHeuristic> noLinks(colouring(2, {{"a", 1}}, {}));
    EXPECT_FALSE(noLinks.heuristic.isInputCorrect());
    EXPECT_EQ("", noLinks.next());
    Table<ColouringHeuristic> noColourNumber({"chosenColour(a,c1)", "link(a,a)"});
    EXPECT_FALSE(noColourNumber.heuristic.isInputCorrect());
    EXPECT_EQ("", noColourNumber.next());
}

// ---------------------------------------------------------------------------
// Combined configuration problem
// ---------------------------------------------------------------------------

namespace
{
struct Graph
{
    std::vector<std::string> vertices;
    std::vector<std::pair<std::string, std::string>> edges;
    std::vector<unsigned> sizes;  // one per vertex
    unsigned colours = 2;
    unsigned binsPerColour = 2;
    unsigned capacity = 4;
    std::vector<std::string> areas{"a1"};
    std::vector<std::string> borderelements{"e1"};
    std::vector<std::pair<std::string, std::string>> matchings{{"a1", "e1"}};

    std::vector<std::string> names() const
    {
        std::vector<std::string> n{"nrofcolors(" + std::to_string(colours) + ")",
                                   "nrofbins(" + std::to_string(binsPerColour) + ")",
                                   "maxbinsize(" + std::to_string(capacity) + ")"};
        for(const std::string& v : vertices) n.push_back("vertex(" + v + ")");
        for(const auto& e : edges) n.push_back("edge(" + e.first + "," + e.second + ")");
        for(unsigned i = 0; i < vertices.size(); ++i)
            n.push_back("size(" + vertices[i] + "," + std::to_string(sizes[i]) + ")");
        for(const std::string& v : vertices) {
            for(unsigned k = 1; k <= colours; ++k) n.push_back("vertex_color(" + v + "," + std::to_string(k) + ")");
            for(unsigned b = 1; b <= binsPerColour; ++b) n.push_back("vertex_bin(" + v + "," + std::to_string(b) + ")");
            for(unsigned k = 1; k <= colours; ++k)
                for(unsigned b = 1; b <= binsPerColour; ++b)
                    n.push_back("bin(" + std::to_string(k) + "," + std::to_string(b) + "," + v + ")");
        }
        for(const std::string& a : areas) n.push_back("area(" + a + ")");
        for(const std::string& e : borderelements) n.push_back("borderelement(" + e + ")");
        for(const auto& m : matchings) n.push_back("edge_matching_selected(" + m.first + "," + m.second + ")");
        return n;
    }
};

std::vector<std::string> orderNames(const CCPHeuristic& h)
{
    std::vector<std::string> result;
    for(const auto* v : h.getOrder()) result.push_back(v->name);
    return result;
}

Graph path()
{
    Graph g;
    g.vertices = {"u", "v", "w"};
    g.edges = {{"u", "v"}, {"v", "w"}};
    g.sizes = {3, 2, 2};
    return g;
}
}

namespace
{
// The walk of path(): u gets colour 1 and bin 1 (placed there), then its
// neighbour v colour 1 and the bin given.
void placeUThenV(Table<CCPHeuristic>& t, const std::string& binOfV)
{
    ASSERT_TRUE(t.heuristic.isInputCorrect());
    EXPECT_EQ("vertex_color(u,1)", t.decideNext());
    EXPECT_EQ("vertex_bin(u,1)", t.decideNext());
    t.imply(t.pos("bin(1,1,u)"));
    EXPECT_EQ("vertex_color(v,1)", t.decideNext());
    EXPECT_EQ(binOfV, t.decideNext());
}
}

TEST(CCPHeuristic, ColourThenFirstBinThenTheNeighbours)
{
    Graph g = path();
    g.sizes = {3, 1, 2};
    Table<CCPHeuristic> t(g.names(), false, false);
    // u is placed: its neighbour v comes next, in the same colour, and fills
    // bin 1 of colour 1 exactly (3 + 1 of 4).
    placeUThenV(t, "vertex_bin(v,1)");
    t.imply(t.pos("bin(1,1,v)"));
    // Then v's neighbour w, for which only bin 2 has room.
    EXPECT_EQ("vertex_color(w,1)", t.decideNext());
    EXPECT_EQ("vertex_bin(w,2)", t.decideNext());
}

TEST(CCPHeuristic, BinContentsAreSummedExactly)
{
    // Two vertices of size 2^32 - 1 never share a bin of that capacity (in
    // 32 bits the sum would wrap to fit).
    Graph g = path();
    g.capacity = 4294967295u;
    g.sizes = {4294967295u, 4294967295u, 1};
    Table<CCPHeuristic> t(g.names(), false, false);
    placeUThenV(t, "vertex_bin(v,2)");
}

TEST(CCPHeuristic, AVertexOfAnotherColourLeavesTheQueueAndTheNextColourTakesIt)
{
    Table<CCPHeuristic> t(path().names(), false, false);
    EXPECT_EQ("vertex_color(u,1)", t.decideNext());
    t.imply(t.pos("vertex_color(v,2)"));
    t.imply(t.pos("vertex_color(w,1)"));
    EXPECT_EQ("vertex_bin(u,1)", t.decideNext());
    // v (colour 2) is dropped; the queue empties, the order goes on with v
    // for colour 2.
    EXPECT_EQ("vertex_bin(v,1)", t.decideNext());
}

TEST(CCPHeuristic, AVertexThatFitsNoBinIsCompletedWithoutItsNeighbours)
{
    Graph g = path();
    g.sizes = {5, 1, 1};  // u fits no bin of capacity 4
    Table<CCPHeuristic> t(g.names(), false, false);
    EXPECT_EQ("vertex_color(u,1)", t.decideNext());
    // u is completed; v is not queued from u, so it comes from the order,
    // with the next colour.
    EXPECT_EQ("vertex_color(v,2)", t.decideNext());
}

TEST(CCPHeuristic, TheEndOfTheColoursEndsThePhaseWithStatistics)
{
    Graph g = path();
    g.colours = 1;
    Table<CCPHeuristic> t(g.names(), false, false);
    EXPECT_EQ("vertex_color(u,1)", t.decideNext());
    EXPECT_EQ("vertex_bin(u,1)", t.decideNext());
    t.imply(Literal(t.var("vertex_color(v,1)"), NEGATIVE));
    t.imply(Literal(t.var("vertex_color(w,1)"), NEGATIVE));
    testing::internal::CaptureStdout();
    EXPECT_EQ("", t.next());
    EXPECT_EQ("CCP\nfallback\nNumber of conflict: 0\nNumber of Choices: 2\nNumber of Iterations: 4\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ("", statisticsOf(t.heuristic, true));
}

TEST(CCPHeuristic, AConflictStartsTheWalkAgainFromTheHeadOfTheOrder)
{
    Table<CCPHeuristic> t(path().names(), false, false);
    EXPECT_EQ("vertex_color(u,1)", t.decideNext());
    t.solver.unroll(0);
    t.imply(Literal(t.var("vertex_color(u,1)"), NEGATIVE));
    t.heuristic.conflictOccurred();
    EXPECT_EQ(1u, t.heuristic.getTreshold());
    // u's colour-1 atom is false: u leaves the queue unvisited, the emptied
    // queue moves on to the next colour, and v comes from the order.
    EXPECT_EQ("vertex_color(v,2)", t.next());
}

TEST(CCPHeuristic, OrderFromSourcesAndItsRotationByReset)
{
    Graph g;
    g.vertices = {"m", "s1", "s2", "t"};
    g.edges = {{"s1", "m"}, {"m", "s2"}, {"t", "m"}, {"m", "t"}};
    g.sizes = {1, 1, 1, 1};
    Table<CCPHeuristic> t(g.names(), true, false);
    ASSERT_TRUE(t.heuristic.isOrderReady());
    EXPECT_EQ((std::vector<std::string>{"s1", "s2", "m", "t"}), orderNames(t.heuristic));
    EXPECT_EQ("vertex_color(s1,1)", t.decideNext());
    t.heuristic.reset();
    EXPECT_EQ(0u, t.solver.getCurrentDecisionLevel());
    EXPECT_EQ((std::vector<std::string>{"s2", "s1", "m", "t"}), orderNames(t.heuristic));
    t.heuristic.reset();
    EXPECT_FALSE(t.heuristic.isOrderReady());
    EXPECT_EQ("", t.next());
}

TEST(CCPHeuristic, WithoutSourcesOrSinksThereIsNoOrder)
{
    Graph g = path();
    g.edges = {{"u", "v"}, {"v", "w"}, {"w", "u"}};
    Table<CCPHeuristic> t(g.names(), true, false);
    EXPECT_TRUE(t.heuristic.isInputCorrect());
    EXPECT_FALSE(t.heuristic.isOrderReady());
    EXPECT_EQ("", t.next());
}

TEST(CCPHeuristic, SelfEdgesAndNumbersInOtherBases)
{
    Graph g = path();
    std::vector<std::string> names = g.names();
    names[0] = "nrofcolors(0x2)";
    names[1] = "nrofbins(010)";  // eight bins per colour
    names.push_back("edge(w,w)");
    Table<CCPHeuristic> t(names, false, false);
    ASSERT_TRUE(t.heuristic.isInputCorrect());
    EXPECT_EQ(2u, t.heuristic.getNrOfColours());
    EXPECT_EQ(8u, t.heuristic.getNrOfBins());
    const auto& w = t.heuristic.getVertices()[2];
    EXPECT_EQ(3u, w.neighbours.size());
    EXPECT_EQ(1u, w.outDegree);
    EXPECT_EQ(2u, w.inDegree);
}

TEST(CCPHeuristic, InputTests)
{
    Graph g = path();
    Table<CCPHeuristic> fine(g.names(), false, false);
    EXPECT_TRUE(fine.heuristic.isInputCorrect());

    std::vector<std::string> unknownVertex = g.names();
    unknownVertex.push_back("edge(u,x)");
    Table<CCPHeuristic> a(unknownVertex, false, false);
    EXPECT_FALSE(a.heuristic.isInputCorrect());

    g.areas.clear();
    Table<CCPHeuristic> b(g.names(), false, false);
    EXPECT_FALSE(b.heuristic.isInputCorrect());

    // A size atom of a vertex without bin atoms.
    Graph h = path();
    std::vector<std::string> noBins;
    for(const std::string& n : h.names())
        if(n.rfind("bin(", 0) != 0 || n.find(",w)") == std::string::npos) noBins.push_back(n);
    Table<CCPHeuristic> c(noBins, false, false);
    EXPECT_FALSE(c.heuristic.isInputCorrect());
}

TEST(CCPHeuristic, MatchingPhaseKeepsAreasNoBusierThanTheFirst)
{
    Graph g = path();
    g.areas = {"a1", "a2"};
    g.borderelements = {"e1", "e2", "e3"};
    g.matchings = {{"a1", "e1"}, {"a2", "e1"}, {"a2", "e2"}, {"a1", "e3"}, {"a2", "e3"}};
    Table<CCPHeuristic> t(g.names(), false, true);
    // e1: the last matching whose area is not busier than a1: a2.
    EXPECT_EQ("edge_matching_selected(a2,e1)", t.decideNext());
    // e2: a2 has one more than a1 now: no candidate.  e3: a1.
    EXPECT_EQ("edge_matching_selected(a1,e3)", t.decideNext());
    // The matching phase ends (with its statistics) and the colouring starts.
    testing::internal::CaptureStdout();
    EXPECT_EQ("vertex_color(u,1)", t.next());
    EXPECT_EQ("CCP\nfallback\nNumber of conflict: 0\nNumber of Choices: 2\nNumber of Iterations: 3\n",
              testing::internal::GetCapturedStdout());
}
