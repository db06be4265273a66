// Clause storage: literals inline behind the header, moved to the heap when
// a clause outgrows its room, and the arena of learned clauses with its
// compaction, and the room of the watch lists.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <vector>
#include "EngineTestUtil.h"

namespace
{
using namespace enginetest;

enum Made { CONSTRUCTED, CREATED, IN_ARENA };

std::vector<Literal> literalsOf(const Clause& c) { return std::vector<Literal>(c.begin(), c.end()); }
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
        delete c;
    }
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
    delete c;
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

    // A deleted clause leaves a hole in the arena.
    solver.getWatchedList(lit(-1)).findAndRemove(dropped);
    solver.getWatchedList(lit(4)).findAndRemove(dropped);
    solver.learnedClauses.findAndRemove(dropped);
    Clause* hole = dropped;
    delete dropped;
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
    // Enough clauses for several blocks of the arena; every third one is
    // deleted, some lose literals, one has its literals on the heap, one is
    // the reason of an assigned variable and one is the conflict clause.
    const int reasonVar = 61;
    Solver solver;
    setUp(solver, reasonVar, {});
    std::vector<Clause*> made;
    for(int k = 0; k < 3000; ++k) {
        unsigned n = 3 + (k * 7) % 55;
        Clause* c = Clause::createIn(solver.learnedArena, n);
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
            delete made[k];
            continue;
        }
        kept.push_back(made[k]);
        if(k % 5 == 0) for(unsigned r = 0; r < 1 + k % 3 && made[k]->size() > 3; ++r) made[k]->removeLastLiteral();
    }
    Clause* spilled = made[2999];
    for(int v = 1; v <= 8; ++v) spilled->pushLiteral(lit(v));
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
        // live on the heap).
        unsigned room = kept[i] == spilled ? 2 : c->size();
        EXPECT_EQ(Clause::createIn(tight, room)->storageBytes(), c->storageBytes());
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
