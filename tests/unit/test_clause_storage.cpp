// Clause storage: literals inline behind the header, moved to the heap when
// a clause outgrows its room, and the arena of learned clauses with its
// compaction.
#include <gtest/gtest.h>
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
