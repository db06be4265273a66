// Clause storage: literals inline behind the header, moved to the heap when
// a clause outgrows its room, and the arena of learned clauses with its
// compaction, and the room of the watch lists.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <set>
#include <vector>
#include "EngineTestUtil.h"

namespace
{
using namespace enginetest;

enum Made { CONSTRUCTED, CREATED, IN_ARENA };

std::vector<Literal> literalsOf(const Clause& c)
{
    std::vector<Literal> literals;
    for(unsigned i = 0; i < c.size(); ++i) literals.push_back(c[i]);
    return literals;
}
}

TEST(ClauseStorage, GrowingKeepsLiteralsAndColdFields)
{
    // How the clause is made, its room, and how many literals it gets: within
    // the inline room, exactly filling it, and beyond it (moved to the heap).
    struct Case { Made made; unsigned room; unsigned literals; };
    const Case cases[] = {
        {CONSTRUCTED, 0, 3}, {CONSTRUCTED, 0, 4}, {CONSTRUCTED, 0, 5}, {CONSTRUCTED, 9, 30},
        {CREATED, 3, 3}, {CREATED, 3, 4}, {CREATED, 3, 5}, {CREATED, 8, 8}, {CREATED, 8, 40},
        {IN_ARENA, 5, 5}, {IN_ARENA, 6, 6}, {IN_ARENA, 6, 7},
    };
    ClauseArena arena;
    for(const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "made " << k.made << " room " << k.room << " literals " << k.literals);
        Clause* c = k.made == CONSTRUCTED ? new Clause(k.room)
                  : k.made == CREATED ? Clause::create(k.room) : Clause::createIn(arena, k.room);
        EXPECT_EQ(k.made == IN_ARENA, c->isInArena());
        c->setPositionInSolver(77);
        c->setLbd(5);
        c->setCanBeDeleted(false);
        c->setInQueue();
        std::vector<Literal> expected;
        uint64_t signature = 0;
        for(unsigned i = 1; i <= k.literals; ++i) {
            Literal l = i % 2 ? Literal(i, NEGATIVE) : Literal(i + 63, POSITIVE);
            c->addLiteral(l);
            expected.push_back(l);
            signature |= Clause::signatureBit(l);
        }
        EXPECT_EQ(expected, literalsOf(*c));
        EXPECT_EQ(signature, c->getSignature());
        EXPECT_EQ(77u, c->getPositionInSolver());
        EXPECT_EQ(5u, c->lbd());
        EXPECT_FALSE(c->canBeDeleted());
        EXPECT_TRUE(c->isInQueue());
        EXPECT_FALSE(c->isLearned());

        Clause copy(*c);
        EXPECT_EQ(expected, literalsOf(copy));
        EXPECT_EQ(signature, copy.getSignature());
        EXPECT_EQ(5u, copy.lbd());

        // Marking as deleted appends one literal, also past the room.
        c->markAsDeleted();
        EXPECT_TRUE(c->hasBeenDeleted());
        EXPECT_EQ(expected.size() + 1, c->size());
        EXPECT_EQ(expected[0], (*c)[c->size() - 1]);
        EXPECT_EQ(signature, c->getSignature());
        Clause::destroy(c);
    }
}

TEST(ClauseStorage, NarrowAndWideClausesAgreeThroughTheAccessors)
{
    // Each operation runs on a narrow and a wide arena clause with room for
    // eight literals, both holding 1 ~2 32767 ~32767 5: they must read the
    // same, and the narrow one must stay narrow or widen as said (it widens
    // when it outgrows its room or gets a literal that does not fit).
    Literal flagged(4, NEGATIVE);
    flagged.setToBeRemoved(true);
    struct Case { const char* name; std::function<void(Clause&)> op; std::vector<Literal> expected; bool staysNarrow; };
    const Case cases[] = {
        {"nothing", [](Clause&) {}, {lit(1), lit(-2), lit(32767), lit(-32767), lit(5)}, true},
        {"swap", [](Clause& c) { c.swapLiterals(0, 3); }, {lit(-32767), lit(-2), lit(32767), lit(1), lit(5)}, true},
        {"remove", [](Clause& c) { c.removeLiteral(1); }, {lit(1), lit(5), lit(32767), lit(-32767)}, true},
        {"remove last", [](Clause& c) { c.removeLastLiteral(); }, {lit(1), lit(-2), lit(32767), lit(-32767)}, true},
        {"set", [](Clause& c) { c.set(4, lit(-32767)); c.set(0, lit(-6)); }, {lit(-6), lit(-2), lit(32767), lit(-32767), lit(-32767)}, true},
        {"fill the room", [](Clause& c) { for(int v = 6; v <= 8; ++v) c.pushLiteral(lit(-v)); },
         {lit(1), lit(-2), lit(32767), lit(-32767), lit(5), lit(-6), lit(-7), lit(-8)}, true},
        {"outgrow the room", [](Clause& c) { for(int v = 6; v <= 9; ++v) c.pushLiteral(lit(-v)); },
         {lit(1), lit(-2), lit(32767), lit(-32767), lit(5), lit(-6), lit(-7), lit(-8), lit(-9)}, false},
        {"push 32768", [](Clause& c) { c.pushLiteral(lit(-32768)); }, {lit(1), lit(-2), lit(32767), lit(-32767), lit(5), lit(-32768)}, false},
        {"set 32768", [](Clause& c) { c.set(2, lit(32768)); }, {lit(1), lit(-2), lit(32768), lit(-32767), lit(5)}, false},
        {"set a flagged literal", [flagged](Clause& c) { c.set(1, flagged); }, {lit(1), flagged, lit(32767), lit(-32767), lit(5)}, false},
        {"mark as deleted", [](Clause& c) { c.markAsDeleted(); }, {Literal::null, lit(-2), lit(32767), lit(-32767), lit(5), lit(1)}, true},
        {"mark as deleted when full", [](Clause& c) { for(int v = 6; v <= 8; ++v) c.pushLiteral(lit(v)); c.markAsDeleted(); },
         {Literal::null, lit(-2), lit(32767), lit(-32767), lit(5), lit(6), lit(7), lit(8), lit(1)}, false},
    };
    ClauseArena arena;
    for(const Case& k : cases)
        for(Clause::Width width : {Clause::NARROW, Clause::WIDE}) {
            SCOPED_TRACE(testing::Message() << k.name << (width == Clause::NARROW ? " narrow" : " wide"));
            Clause* c = Clause::createIn(arena, 8, width);
            c->setLearned();
            c->setActivity(1.5);
            c->setLbd(6);
            c->setPositionInSolver(33);
            for(int l : {1, -2, 32767, -32767, 5}) c->pushLiteral(lit(l));
            EXPECT_EQ(width == Clause::NARROW, c->isNarrow());
            EXPECT_EQ(8u, c->capacity());
            k.op(*c);
            EXPECT_EQ(width == Clause::NARROW && k.staysNarrow, c->isNarrow());
            std::vector<Literal> got = literalsOf(*c);
            EXPECT_EQ(k.expected, got);
            // Flags come back as they were given.
            for(unsigned i = 0; i < got.size(); ++i) EXPECT_EQ(k.expected[i].isToBeRemoved(), got[i].isToBeRemoved());
            for(unsigned i = 0; i < k.expected.size(); ++i) EXPECT_EQ(std::find(k.expected.begin(), k.expected.end(), k.expected[i]) - k.expected.begin(), c->findElement(k.expected[i]));
            for(int absent : {-1, 2, 32768, -32768, 70000}) EXPECT_EQ(std::find(k.expected.begin(), k.expected.end(), lit(absent)) == k.expected.end(), !c->contains(lit(absent)));
            EXPECT_EQ(1.5, c->activity());
            EXPECT_EQ(6u, c->lbd());
            EXPECT_EQ(33u, c->getPositionInSolver());
            Clause::destroy(c);
        }
}

TEST(ClauseStorage, WhichLiteralsFitANarrowClause)
{
    Literal relevant(3, POSITIVE), removed(3, NEGATIVE);
    relevant.setRelevantForDependencyGraph(true);
    removed.setToBeRemoved(true);
    struct Case { Literal lit; bool fits; };
    const Case cases[] = {{lit(1), true}, {lit(-1), true}, {lit(32767), true}, {lit(-32767), true},
                          {lit(32768), false}, {lit(-32768), false}, {lit(65536), false}, {lit(-98303), false},
                          {relevant, false}, {removed, false}};
    for(const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.lit.getId() << (k.lit.isRelevantForDependencyGraph() || k.lit.isToBeRemoved() ? " with a flag" : ""));
        EXPECT_EQ(k.fits, Clause::fitsNarrow(k.lit));
        // A clause fits when all its literals do; in place, an inline clause
        // with literals that fit turns narrow in the same storage.
        Clause* c = Clause::create(4);
        for(int l : {2, -5}) c->addLiteral(lit(l));
        c->addLiteral(k.lit);
        c->setPositionInSolver(9);
        uint64_t signature = c->getSignature();
        std::size_t bytes = c->storageBytes();
        EXPECT_EQ(k.fits, c->literalsFitNarrow());
        EXPECT_EQ(k.fits, c->makeNarrow());
        EXPECT_EQ(k.fits, c->isNarrow());
        EXPECT_EQ(bytes, c->storageBytes());
        EXPECT_EQ(std::vector<Literal>({lit(2), lit(-5), k.lit}), literalsOf(*c));
        EXPECT_EQ(k.lit.isToBeRemoved(), (*c)[2].isToBeRemoved());
        EXPECT_EQ(k.lit.isRelevantForDependencyGraph(), (*c)[2].isRelevantForDependencyGraph());
        EXPECT_EQ(signature, c->getSignature());
        EXPECT_EQ(9u, c->getPositionInSolver());
        Clause::destroy(c);
    }
    // Literals on the heap stay wide.
    Clause* spilled = Clause::create(2);
    for(int l : {1, 2, 3}) spilled->addLiteral(lit(l));
    EXPECT_FALSE(spilled->makeNarrow());
    EXPECT_EQ(std::vector<Literal>({lit(1), lit(2), lit(3)}), literalsOf(*spilled));
    Clause::destroy(spilled);
}

TEST(ClauseStorage, LearnedClausesAreNarrowWhenTheirVariablesFit)
{
    // The conflict of Learning.LearnedClauseWatchesLbdAndActivity with its
    // variables renumbered: the learned clause (~c v ~d v ~a) is narrow
    // unless a variable is 32768 or more, and it propagates either way.
    struct Case { int a, b, d, c, x; };
    const Case cases[] = {{1, 2, 4, 3, 5}, {32767, 2, 4, 3, 32768}, {1, 2, 4, 32767, 5}, {1, 2, 32768, 3, 5}, {40000, 2, 4, 3, 5}};
    for(const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "a " << k.a << " d " << k.d << " c " << k.c << " x " << k.x);
        bool narrow = std::max({k.a, k.c, k.d}) < 32768;
        Solver solver;
        setUp(solver, 40000, {{-k.c, -k.a, k.x}, {-k.c, -k.d, -k.x}, {k.a, k.b, k.d}});
        ASSERT_TRUE(decide(solver, k.a));
        ASSERT_TRUE(decide(solver, k.d));
        EXPECT_FALSE(decide(solver, k.c));
        ASSERT_TRUE(solver.analyzeConflict());
        ASSERT_EQ(1u, solver.numberOfLearnedClauses());
        Clause* c = solver.getLearnedClause(0);
        EXPECT_TRUE(c->isInArena());
        EXPECT_EQ(narrow, c->isNarrow());
        EXPECT_EQ(std::vector<Literal>({lit(-k.c), lit(-k.d), lit(-k.a)}), literalsOf(*c));
        EXPECT_EQ(c, solver.getImplicant(k.c));
        // Back to level 1, where only a is true: deciding d, the clause
        // alone forces ~c.
        solver.unroll(1);
        ASSERT_TRUE(solver.isUndefined(lit(k.c)));
        EXPECT_TRUE(decide(solver, k.d));
        EXPECT_TRUE(solver.isTrue(lit(-k.c)));
        EXPECT_EQ(c, solver.getImplicant(k.c));
    }
}

TEST(ClauseStorage, WatchedInputClausesAreNarrowWhenEveryVariableFits)
{
    // Variables of the program, and whether its watched clauses turn narrow:
    // only when every variable is below 32768, whatever the clause's own.
    struct Case { unsigned variables; bool narrow; };
    const Case cases[] = {{6, true}, {32767, true}, {32768, false}};
    for(const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.variables << " variables");
        Solver solver;
        setUp(solver, k.variables, {{1, -2, 3}, {-1, 4, -5, 6}});
        ASSERT_EQ(2u, solver.clauses.size());
        for(const Clause* c : solver.clauses) EXPECT_EQ(k.narrow, c->isNarrow());
        EXPECT_EQ(std::vector<Literal>({lit(1), lit(-2), lit(3)}), literalsOf(*solver.clauses[0]));
        // The clauses propagate in either width.
        ASSERT_TRUE(decide(solver, -1));
        ASSERT_TRUE(decide(solver, 2));
        EXPECT_TRUE(solver.isTrue(lit(3)));
        EXPECT_EQ(solver.clauses[0], solver.getImplicant(3));
    }
}

// Every kind of clause is released by destroy: the pool takes back the
// storage of a pooled clause (the next clause of its size gets it), an
// arena clause leaves its storage to the arena, and the others are deleted
// (the sanitizer builds check that each goes back where it came from).
TEST(ClauseStorage, DestroyReleasesEachKindWhereItCameFrom)
{
    Clause* pooled = Clause::createPooled(3);
    for(int l : {1, -2, 3}) pooled->addLiteral(lit(l));
    const void* place = pooled;
    Clause::destroy(pooled);
    Clause* again = Clause::createPooled(4);
    EXPECT_EQ(place, static_cast<const void*>(again));
    EXPECT_EQ(0u, again->size());
    // Spilled to the heap: the literal array goes with the clause.
    for(int l = 1; l <= 9; ++l) again->addLiteral(lit(l));
    EXPECT_EQ(std::vector<Literal>({lit(1), lit(2), lit(3), lit(4), lit(5), lit(6), lit(7), lit(8), lit(9)}), literalsOf(*again));
    Clause::destroy(again);

    ClauseArena arena;
    Clause* inArena = Clause::createIn(arena, 3);
    std::size_t used = arena.bytesAllocated();
    Clause::destroy(inArena);
    EXPECT_EQ(used, arena.bytesAllocated());

    Clause::destroy(Clause::create(5));
    Clause::destroy(new Clause(3));
    Clause::destroy(nullptr);
}

TEST(ClauseStorage, LearnedActivityLivesBehindTheLiterals)
{
    ClauseArena arena;
    Clause* c = Clause::createIn(arena, 4);
    c->setLearned();
    c->setActivity(2.5);
    for(unsigned v = 1; v <= 4; ++v) c->pushLiteral(Literal(v));
    EXPECT_EQ(2.5, c->activity());
    c->pushLiteral(Literal(5));  // moves the literals to the heap
    EXPECT_EQ(2.5, c->activity());
    EXPECT_EQ(5u, c->size());
    Clause::destroy(c);
}

TEST(ClauseStorage, CompactionMovesLiveClausesAndRepointsWatchesAndReasons)
{
    Solver solver;
    setUp(solver, 8, {});
    auto learn = [&solver](std::vector<int> literals, unsigned lbd) {
        Clause* c = Clause::createIn(solver.learnedArena, literals.size());
        c->setLearned();
        for(int l : literals) c->addLiteral(lit(l));
        c->setLbd(lbd);
        solver.addLearnedClause(c, false);
        return c;
    };
    Clause* first = learn({1, 2, 3}, 3);
    Clause* dropped = learn({-1, 4, 5, 6}, 4);
    Clause* reason = learn({7, -2, -3}, 2);
    solver.updateActivity(reason);
    // Level 1: ~2 and ~3 make 7 true with the third clause as its reason.
    ASSERT_TRUE(decide(solver, -2));
    solver.assignLiteral(lit(-3));
    solver.assignLiteral(lit(7), reason);
    ASSERT_EQ(reason, solver.getImplicant(7));

    // A deleted clause leaves its storage unused until the compaction.
    solver.getWatchedList(lit(-1)).findAndRemove(dropped);
    solver.getWatchedList(lit(4)).findAndRemove(dropped);
    solver.learnedClauses.findAndRemove(dropped);
    Clause* hole = dropped;
    Clause::destroy(dropped);
    // (Propagation has moved the watch of the first clause.)
    std::vector<Literal> firstLiterals = literalsOf(*first), reasonLiterals = literalsOf(*reason);
    solver.compactLearnedClauses();

    ASSERT_EQ(2u, solver.numberOfLearnedClauses());
    Clause* movedFirst = solver.getLearnedClause(0);
    Clause* movedReason = solver.getLearnedClause(1);
    // The first clause stays where it was, the last slides into the hole.
    EXPECT_EQ(first, movedFirst);
    EXPECT_EQ(static_cast<void*>(hole), static_cast<void*>(movedReason));
    EXPECT_EQ(firstLiterals, literalsOf(*movedFirst));
    EXPECT_EQ(reasonLiterals, literalsOf(*movedReason));
    EXPECT_EQ(3u, movedFirst->lbd());
    EXPECT_EQ(2u, movedReason->lbd());
    EXPECT_GT(movedReason->activity(), 0.0);
    EXPECT_TRUE(movedReason->isLearned());
    EXPECT_EQ(movedReason, solver.getImplicant(7));
    for(Clause* c : {movedFirst, movedReason})
        for(unsigned i = 0; i < 2; ++i) {
            const WatchedList<Clause*>& wl = solver.getWatchedList((*c)[i]);
            EXPECT_TRUE(wl.existElement(c));
            EXPECT_FALSE(wl.existElement(reason));
        }
    // The moved clauses still propagate: with 2 and 3 false, deciding ~1
    // falsifies (1 v 2 v 3).
    ++solver.currentDecisionLevel;
    solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
    solver.assignLiteral(lit(-1));
    EXPECT_FALSE(solver.propagateToFixpoint());
    EXPECT_EQ(movedFirst, solver.getConflictClause());
}

TEST(ClauseStorage, LevelZeroSimplificationLeavesNoHolesInTheArena)
{
    // Learned clauses satisfied by a fact at level 0 are removed by the
    // simplification; the arena then holds just the clauses left.
    Solver solver;
    setUp(solver, 12, {});
    std::vector<Clause*> kept;
    for(int i = 0; i < 40; ++i) {
        Clause* c = Clause::createIn(solver.learnedArena, 5);
        c->setLearned();
        // Every other clause contains 12, which becomes a fact.
        std::vector<int> literals = {1 + i % 5, -(6 + i % 5), 11, i % 2 ? 12 : -11, i % 3 ? 7 : -7};
        for(int l : literals) c->addLiteral(lit(l));
        c->setLbd(4);
        solver.addLearnedClause(c, false);
        if(i % 2 == 0) kept.push_back(c);
    }
    solver.assignLiteral(lit(12));
    ASSERT_TRUE(solver.propagateToFixpoint());
    solver.nextValueOfPropagation = 0;
    solver.simplifyOnRestart();

    ASSERT_EQ(kept.size(), solver.numberOfLearnedClauses());
    std::size_t live = 0;
    for(unsigned i = 0; i < solver.numberOfLearnedClauses(); ++i) {
        const Clause* c = solver.getLearnedClause(i);
        live += c->storageBytes();
        for(unsigned w = 0; w < 2; ++w) EXPECT_TRUE(solver.getWatchedList((*c)[w]).existElement(const_cast<Clause*>(c)));
    }
    EXPECT_EQ(live, solver.learnedArena.bytesAllocated());
}

TEST(ClauseStorage, CompactionAcrossBlocksKeepsOrderAndTrimsShrunkClauses)
{
    // Enough clauses for several blocks of the arena; every fourth one is
    // narrow, every third one is deleted, some lose literals, two have their
    // literals on the heap (one of them was narrow), one is the reason of an
    // assigned variable and one is the conflict clause.
    const int reasonVar = 61;
    Solver solver;
    setUp(solver, reasonVar, {});
    std::vector<Clause*> made;
    for(int k = 0; k < 3000; ++k) {
        unsigned n = 3 + (k * 7) % 55;
        Clause* c = Clause::createIn(solver.learnedArena, n, k % 4 == 0 ? Clause::NARROW : Clause::WIDE);
        c->setLearned();
        if(k == 2500) c->pushLiteral(lit(reasonVar));
        for(unsigned i = 0; c->size() < n; ++i) c->pushLiteral(lit(-int((i + k) % 60 + 1)));
        c->setLbd(2 + k % 9);
        c->setActivity(k * 0.5);
        solver.addLearnedClause(c, false);
        made.push_back(c);
    }
    std::size_t before = solver.learnedArena.bytesAllocated();
    std::vector<Clause*> kept;
    for(unsigned k = 0; k < made.size(); ++k) {
        if(k % 3 == 1 && k != 2500) {
            for(unsigned w = 0; w < 2; ++w) solver.getWatchedList((*made[k])[w]).findAndRemove(made[k]);
            Clause::destroy(made[k]);
            continue;
        }
        kept.push_back(made[k]);
        if(k % 5 == 0) for(unsigned r = 0; r < 1 + k % 3 && made[k]->size() > 3; ++r) made[k]->removeLastLiteral();
    }
    const std::set<const Clause*> spilled = {made[2999], made[2996]};
    for(const Clause* c : spilled)
        for(int v = 1; v <= 8; ++v) const_cast<Clause*>(c)->pushLiteral(lit(v));
    for(unsigned i = 0; i < kept.size(); ++i) solver.learnedClauses[i] = kept[i];
    solver.learnedClauses.shrink(kept.size());
    solver.assignLiteral(lit(reasonVar), made[2500]);
    solver.conflictClause = made[2997];

    struct Expected { std::vector<Literal> literals; unsigned lbd; Activity activity; };
    std::vector<Expected> expected;
    for(Clause* c : kept) expected.push_back(Expected{literalsOf(*c), c->lbd(), c->activity()});
    solver.compactLearnedClauses();

    ASSERT_EQ(kept.size(), solver.numberOfLearnedClauses());
    std::size_t live = 0;
    ClauseArena tight;
    std::set<const Clause*> learned;
    unsigned movedCount = 0;
    for(unsigned i = 0; i < kept.size(); ++i) {
        Clause* c = solver.getLearnedClause(i);
        SCOPED_TRACE(testing::Message() << "clause " << i);
        EXPECT_EQ(expected[i].literals, literalsOf(*c));
        EXPECT_EQ(expected[i].lbd, c->lbd());
        EXPECT_EQ(expected[i].activity, c->activity());
        EXPECT_TRUE(c->isLearned());
        EXPECT_TRUE(c->isInArena());
        // The inline room is cut to the literals (to the least when they
        // live on the heap), in the clause's width.
        bool onHeap = spilled.count(kept[i]) > 0;
        bool narrow = !onHeap && (std::find(made.begin(), made.end(), kept[i]) - made.begin()) % 4 == 0;
        EXPECT_EQ(narrow, c->isNarrow());
        unsigned room = onHeap ? 2 : c->size();
        EXPECT_EQ(Clause::createIn(tight, room, narrow ? Clause::NARROW : Clause::WIDE)->storageBytes(), c->storageBytes());
        EXPECT_EQ(narrow ? 32 + (c->size() + 3) / 4 * 8 : 32 + (room + 1) / 2 * 8, c->storageBytes());
        live += c->storageBytes();
        learned.insert(c);
        if(c != kept[i]) ++movedCount;
        for(unsigned w = 0; w < 2; ++w) EXPECT_TRUE(solver.getWatchedList((*c)[w]).existElement(c));
    }
    EXPECT_GT(movedCount, kept.size() / 2);
    EXPECT_EQ(live, solver.learnedArena.bytesAllocated());
    EXPECT_LT(live, before);
    // No watch points to an old place.
    unsigned watches = 0;
    for(int v = 1; v <= reasonVar; ++v)
        for(Literal l : {lit(v), lit(-v)})
            for(Clause* c : solver.getWatchedList(l)) {
                EXPECT_EQ(1u, learned.count(c));
                ++watches;
            }
    EXPECT_EQ(2 * kept.size(), watches);
    EXPECT_EQ(solver.getLearnedClause(std::find(kept.begin(), kept.end(), made[2500]) - kept.begin()), solver.getImplicant(reasonVar));
    EXPECT_EQ(solver.getLearnedClause(std::find(kept.begin(), kept.end(), made[2997]) - kept.begin()), solver.getConflictClause());
    solver.conflictClause = nullptr;
}

TEST(ClauseStorage, TrimmingWatchListsKeepsTheirOrder)
{
    // Room and size of a watch list before the trim, and the room after it:
    // only lists with more than twice (plus four) the room they need shrink.
    struct Case { unsigned room; unsigned size; unsigned roomAfter; };
    const Case cases[] = {{40, 3, 3}, {40, 0, 0}, {10, 3, 10}, {11, 3, 3}, {30, 13, 30}, {30, 12, 12}};
    Solver solver;
    setUp(solver, 8, {});
    std::vector<Clause> clauses(40);
    for(unsigned k = 0; k < sizeof(cases) / sizeof(cases[0]); ++k) {
        WatchedList<Clause*>& wl = solver.getWatchedList(lit(int(k) + 1));
        wl.setCapacity(cases[k].room);
        for(unsigned i = 0; i < cases[k].size; ++i) wl.add(&clauses[(i * 7 + k) % clauses.size()]);
    }
    solver.trimWatchLists();
    for(unsigned k = 0; k < sizeof(cases) / sizeof(cases[0]); ++k) {
        SCOPED_TRACE(testing::Message() << "case " << k);
        const WatchedList<Clause*>& wl = solver.getWatchedList(lit(int(k) + 1));
        EXPECT_EQ(cases[k].roomAfter, wl.capacity());
        ASSERT_EQ(cases[k].size, wl.size());
        for(unsigned i = 0; i < cases[k].size; ++i) EXPECT_EQ(&clauses[(i * 7 + k) % clauses.size()], wl[i]);
    }
}
