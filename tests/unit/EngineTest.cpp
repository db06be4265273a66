#include <gtest/gtest.h>
#include <sstream>
#include "EngineTestUtil.h"
#include "Learning.h"
#include "Restart.h"
#include "heuristic/MinisatHeuristic.h"
#include "stl/ChunkPool.h"
#include "stl/CompactVector.h"
#include "stl/Heap.h"
#include "stl/PagedTable.h"
#include "stl/bqueue.h"

namespace
{
using namespace enginetest;

// Orders variables by their key, smallest first. It holds a reference, so the key vector must
// outlive the heap.
struct IntLess
{
    const std::vector<int>& key;
    bool operator()(unsigned a, unsigned b) const { return key[a] < key[b]; }
};
}

TEST(Literal, EncodingAndComparison)
{
    // The two special literals share a variable number, so only comparing whole literals tells
    // them apart.
    EXPECT_NE(Literal::null, Literal::conflict);
    EXPECT_EQ(Literal::null.getVariable(), Literal::conflict.getVariable());
    Literal a = lit(-5);
    // The index is twice the variable plus the sign bit: -5 gives 2 * 5 + 1 = 11 and 5 gives 10.
    EXPECT_EQ(11u, a.getIndex());
    EXPECT_EQ(10u, a.getOppositeLiteral().getIndex());
    EXPECT_EQ(-5, a.getId());
    EXPECT_TRUE(a.isNegative());
    // The two flags live in the top bits of the same word. Comparison must ignore them, or a
    // flagged literal would no longer equal its plain form.
    Literal flagged = a;
    flagged.setRelevantForDependencyGraph(true);
    flagged.setToBeRemoved(true);
    EXPECT_EQ(a, flagged);
    EXPECT_EQ(Literal::createFromIndex(11), a);
    uint32_t word;
    // Copying the raw bytes shows the flags at bits 30 and 31 above the unchanged index 11.
    std::memcpy(&word, &flagged, 4);
    EXPECT_EQ(11u | 1u << 30 | 1u << 31, word);
}

TEST(Literal, PrintingHiddenAndNamedAtoms)
{
    Solver solver;
    solver.addVariable();
    solver.addVariable();
    VariableNames::setName(2, "p(1)");
    std::ostringstream out;
    out << lit(-1) << "," << lit(1) << "," << lit(-2) << "," << Literal(99, NEGATIVE);
    // A variable without a name of its own is printed by its number.
    EXPECT_EQ("~1,1,~p(1),~99", out.str());
    EXPECT_TRUE(VariableNames::isHidden(99));
}

TEST(Variables, ValueWordsKeepTheSavedPhase)
{
    Solver solver;
    solver.addVariable();
    solver.assignLiteral(lit(1));
    // The word holds the current value in its low bits and the saved phase three bits higher: TRUE
    // is 2, so 2 * 8 + 2 = 18.
    EXPECT_EQ(18u, solver.variables.getValueWord(1));
    // Opens a decision level by hand: the unroll mark says where its trail entries begin. Nothing
    // was assigned since, so unroll(0) has nothing to undo.
    ++solver.currentDecisionLevel;
    solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
    solver.unroll(0);  // level 0 entries stay
    EXPECT_EQ(18u, solver.variables.getValueWord(1));
    solver.variables.unassignLast();
    // Unassigning clears the value and leaves the phase, 16. The later assignment to false
    // overwrites both: 1 * 8 + 1 = 9.
    EXPECT_EQ(16u, solver.variables.getValueWord(1));
    EXPECT_EQ(TRUE, solver.getSavedPhase(1));
    solver.assignLiteral(lit(-1));
    EXPECT_EQ(9u, solver.variables.getValueWord(1));
}


// A program without components has no table of them: it is made at the
// first component set, with none for every other variable, and it grows
// with the variables from then on.
TEST(Variables, ComponentTableComesWithTheFirstComponent)
{
    Variables vars;
    for(int i = 0; i < 3; ++i) vars.addVariable();
    vars.setCapacity(8);
    EXPECT_TRUE(vars.variablesLinks.empty());
    for(Var v = 0; v < 4; ++v) {
        EXPECT_EQ(nullptr, vars.getComponent(v));
        EXPECT_EQ(nullptr, vars.getHCComponent(v));
    }
    EXPECT_FALSE(vars.inTheSameComponent(1, 2));
    Component* c = reinterpret_cast<Component*>(&vars);  // only compared
    HCComponent* h = reinterpret_cast<HCComponent*>(&vars);
    vars.setComponent(2, c);
    EXPECT_EQ(4u, vars.variablesLinks.size());
    vars.setHCComponent(3, h);
    vars.setComponent(3, c);
    Var added = vars.addVariable();
    EXPECT_EQ(5u, vars.variablesLinks.size());
    for(Var v = 0; v <= added; ++v) {
        EXPECT_EQ(v == 2 || v == 3 ? c : nullptr, vars.getComponent(v)) << v;
        EXPECT_EQ(v == 3 ? h : nullptr, vars.getHCComponent(v)) << v;
    }
    EXPECT_TRUE(vars.inTheSameComponent(2, 3));
    EXPECT_FALSE(vars.inTheSameComponent(1, 2));
    EXPECT_FALSE(vars.inTheSameComponent(2, added));
}

// The per-literal values follow every way a variable gets or loses a value,
// for both signs, next to variables that keep theirs.
TEST(Variables, LiteralValuesFollowTheVariableValues)
{
    Variables vars;
    for(int i = 0; i < 3; ++i) vars.addVariable();
    // Checks both signs of a variable through each way of reading a value: the raw table, the
    // member tests and the static tests on the table.
    auto expectValues = [&vars](Var v, TruthValue value) {
        const uint8_t* table = vars.literalValueTable();
        for(Literal l : {Literal(v, POSITIVE), Literal(v, NEGATIVE)}) {
            // A defined literal is true when its sign agrees with the variable: for a false
            // variable the negative literal is TRUE and the positive one FALSE.
            TruthValue expected = value == UNDEFINED ? UNDEFINED : ((value == TRUE) == l.isPositive() ? TRUE : FALSE);
            EXPECT_EQ(expected, table[l.getIndex()]) << "variable " << v << " sign " << l.getSign();
            EXPECT_EQ(expected == TRUE, vars.isTrue(l));
            EXPECT_EQ(expected == FALSE, vars.isFalse(l));
            EXPECT_EQ(expected == UNDEFINED, vars.isUndefined(l));
            EXPECT_EQ(expected == TRUE, Variables::isTrueIn(table, l));
            EXPECT_EQ(expected == FALSE, Variables::isFalseIn(table, l));
        }
    };
    vars.assign(Literal(2, NEGATIVE), 0, nullptr);
    vars.assign(Literal(1, POSITIVE), 1, nullptr);
    expectValues(1, TRUE);
    expectValues(2, FALSE);
    expectValues(3, UNDEFINED);
    // Variable 1 was assigned last, so it is the one undone; variable 2 must keep its value in the
    // table.
    EXPECT_EQ(1u, vars.unassignLast());
    expectValues(1, UNDEFINED);
    expectValues(2, FALSE);
    // Writing the word directly must update the per-literal table too, also when one value
    // replaces another without an unassignment between.
    vars.setValueWord(3, vars.getValueWord(3) | TRUE);
    expectValues(3, TRUE);
    vars.setValueWord(3, FALSE);
    expectValues(3, FALSE);
    vars.setValueWord(3, 16u);  // a saved phase, no value
    expectValues(3, UNDEFINED);
    EXPECT_EQ(TRUE, vars.getSavedPhase(3));
}
TEST(Containers, VectorGrowthAndRemoval)
{
    Vector<unsigned> v;
    std::vector<unsigned> capacities;
    for(unsigned i = 0; i < 22; ++i) {
        v.push_back(i);
        if(capacities.empty() || capacities.back() != v.capacity()) capacities.push_back(v.capacity());
    }
    // Each growth adds half the capacity plus 2, rounded down to an even number: 8 + 6 = 14, then
    // 14 + 8 = 22.
    EXPECT_EQ((std::vector<unsigned>{2, 4, 8, 14, 22}), capacities);
    // Removal fills the gap with the last element, 21, so order is not kept. A value that is not
    // there changes nothing.
    v.findAndRemove(3);
    EXPECT_EQ(21u, v[3]);
    EXPECT_EQ(21u, v.size());
    v.findAndRemove(100);
    EXPECT_EQ(21u, v.size());
    // An element pushed from the vector's own storage survives the growth.
    Vector<unsigned> w;
    w.push_back(7);
    w.push_back(8);
    w.push_back(w[0]);
    EXPECT_EQ(7u, w[2]);
}

TEST(Containers, VectorReserveAndShrinkToFitGiveExactRoom)
{
    Vector<unsigned> v;
    v.push_back(1);
    v.push_back(2);
    v.push_back(3);
    ASSERT_EQ(4u, v.capacity());
    // Room for n in all, not n more.
    v.reserve(10);
    EXPECT_EQ(10u, v.capacity());
    // A smaller request never gives room back; only shrinkToFit() does.
    v.reserve(6);
    EXPECT_EQ(10u, v.capacity());
    v.shrinkToFit();
    EXPECT_EQ(3u, v.capacity());
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3}), std::vector<unsigned>(v.begin(), v.end()));
    v.push_back(4);
    EXPECT_EQ(4u, v[3]);
    // Shrinking an empty vector leaves capacity 0, and the next push must be able to start again
    // from there.
    v.clear();
    v.shrinkToFit();
    EXPECT_EQ(0u, v.capacity());
    v.push_back(5);
    EXPECT_EQ(5u, v[0]);
}

TEST(Containers, PagedTableKeepsElementsInPlaceAndCountsAfterRelease)
{
    PagedTable<unsigned, 2> t;
    // grow() adds elements rather than setting the size: 3 + 6 = 9. The address taken before the
    // second call must stay valid, which a table that moves its elements would break.
    t.grow(3);
    t[2] = 7;
    unsigned* third = &t[2];
    t.grow(6);
    EXPECT_EQ(9u, t.size());
    EXPECT_EQ(third, &t[2]);
    EXPECT_EQ(7u, t[2]);
    t[8] = 5;
    EXPECT_EQ(5u, t[8]);
    EXPECT_FALSE(t.isReleased());
    t.release();
    EXPECT_TRUE(t.isReleased());
    // Growing a released table only counts the elements.
    t.grow(2);
    EXPECT_EQ(11u, t.size());
}

TEST(Containers, ChunkPoolReusesFreedChunksAndSplitsLargerOnes)
{
    ChunkPool pool;
    char* a = static_cast<char*>(pool.allocate(16));
    char* b = static_cast<char*>(pool.allocate(24));
    // Fresh chunks are cut one after the other from the same slab.
    EXPECT_EQ(a + 16, b);
    EXPECT_EQ(ChunkPool::SLAB, pool.slabBytes());
    // A freed chunk serves the next request of its class.
    pool.deallocate(a, 16);
    // A request of 10 is served by the 16-byte class, so the chunk just freed fits.
    EXPECT_EQ(a, pool.allocate(10));
    // Without one of its own class, a request takes the smallest larger
    // free chunk and leaves the rest free.
    char* big = static_cast<char*>(pool.allocate(64));
    char* bigger = static_cast<char*>(pool.allocate(80));
    // The larger chunk is freed first, so the order of freeing cannot explain the choice. The
    // request for 40 takes the 64 chunk and leaves 24, the next request uses up that rest, and 72
    // then has to come from the 80 chunk.
    pool.deallocate(bigger, 80);
    pool.deallocate(big, 64);
    EXPECT_EQ(big, pool.allocate(40));
    EXPECT_EQ(big + 40, pool.allocate(24));
    EXPECT_EQ(bigger, pool.allocate(72));
    // Arrays above the largest class come from the heap.
    void* large = pool.allocate(ChunkPool::LARGEST + 1);
    // Heap arrays do not count as slab bytes. The size is passed again on freeing, which tells the
    // pool where the array came from.
    EXPECT_EQ(ChunkPool::SLAB, pool.slabBytes());
    pool.deallocate(large, ChunkPool::LARGEST + 1);
    // A slab is filled before the next one is taken.
    for(std::size_t used = 16 + 24 + 80 + 64; used + 2048 <= ChunkPool::SLAB; used += 2048) pool.allocate(2048);
    EXPECT_EQ(ChunkPool::SLAB, pool.slabBytes());
    pool.allocate(2048);
    EXPECT_EQ(2 * ChunkPool::SLAB, pool.slabBytes());
    pool.release();
    EXPECT_EQ(0u, pool.slabBytes());
}

TEST(Containers, PoolVectorGrowsReservesAndFrees)
{
    ChunkPool pool;
    PoolVector<uint64_t> v;
    // The pool is passed to each call that may allocate or free, so the same pool has to be used
    // throughout.
    for(uint64_t i = 0; i < 600; ++i) v.push_back(i, pool);
    ASSERT_EQ(600u, v.size());
    for(unsigned i = 0; i < 600; ++i) ASSERT_EQ(i, v[i]);
    // Pushing an element of the vector itself while it grows.
    PoolVector<uint64_t> w;
    w.push_back(7, pool);
    w.push_back(8, pool);
    // A full vector makes the next push grow, which is the case where the argument could point
    // into storage being given up.
    ASSERT_EQ(w.size(), w.capacity());
    w.push_back(w[0], pool);
    EXPECT_EQ((std::vector<uint64_t>{7, 8, 7}), std::vector<uint64_t>(w.begin(), w.end()));
    // Only one 7 goes: 7, 8, 7 becomes 7, 8.
    w.findAndRemove(7);
    EXPECT_EQ((std::vector<uint64_t>{7, 8}), std::vector<uint64_t>(w.begin(), w.end()));
    // Room for n in all, exactly.
    w.reserve(9, pool);
    EXPECT_EQ(9u, w.capacity());
    w.reserve(5, pool);
    EXPECT_EQ(9u, w.capacity());
    EXPECT_EQ((std::vector<uint64_t>{7, 8}), std::vector<uint64_t>(w.begin(), w.end()));
    // Freeing leaves an empty vector that can be filled again. Both vectors give their storage
    // back while the pool still exists.
    v.freeMemory(pool);
    EXPECT_EQ(0u, v.capacity());
    EXPECT_TRUE(v.empty());
    v.push_back(3, pool);
    EXPECT_EQ(3u, v[0]);
    v.freeMemory(pool);
    w.freeMemory(pool);
}

TEST(Containers, CompactVectorGrowsAsVectorAndCostsAPointerWhileEmpty)
{
    static_assert(sizeof(CompactVector<void*>) == sizeof(void*), "an empty list is one pointer");
    CompactVector<unsigned> v;
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(0u, v.capacity());
    EXPECT_EQ(v.begin(), v.end());
    std::vector<unsigned> capacities;
    for(unsigned i = 0; i < 22; ++i) {
        v.push_back(i);
        if(capacities.empty() || capacities.back() != v.capacity()) capacities.push_back(v.capacity());
    }
    EXPECT_EQ((std::vector<unsigned>{2, 4, 8, 14, 22}), capacities);
    for(unsigned i = 0; i < 22; ++i) ASSERT_EQ(i, v[i]);
    v.shrink(3);
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), std::vector<unsigned>(v.begin(), v.end()));
    EXPECT_EQ(22u, v.capacity());
    v.clear();
    EXPECT_TRUE(v.empty());
    v.freeMemory();
    EXPECT_EQ(0u, v.capacity());
    // An element pushed from the vector's own storage survives the growth.
    CompactVector<unsigned> w;
    w.push_back(7);
    w.push_back(8);
    w.push_back(w[0]);
    EXPECT_EQ((std::vector<unsigned>{7, 8, 7}), std::vector<unsigned>(w.begin(), w.end()));
}

TEST(Containers, BoundedQueueKeepsTheLastElements)
{
    bqueue<unsigned> q;
    q.initSize(50);
    // With room for 50, the 51st push drops the 1: the sum is 1326 - 1 = 1325 and the integer
    // average 26.
    for(unsigned i = 1; i <= 51; ++i) q.push(i);
    EXPECT_TRUE(q.isValid());
    EXPECT_EQ(51u * 52 / 2 - 1, q.getSum());
    EXPECT_EQ((51u * 52 / 2 - 1) / 50, q.getAvg());
    // After clearing, the queue is no longer full, and the average divides by the elements
    // present: 3 / 1, not 3 / 50.
    q.fastClear();
    EXPECT_FALSE(q.isValid());
    q.push(3);
    EXPECT_EQ(3u, q.getAvg());
}

TEST(Containers, HeapGuardsEmptyAndRepeatedInsertions)
{
    // Index 0 only fills the place of a variable that does not exist; the variables 1 to 4 have
    // the keys 5, 3, 9 and 1.
    std::vector<int> key = {0, 5, 3, 9, 1};
    Heap<IntLess> heap(IntLess{key});
    // An empty heap answers 0, which is no variable number, instead of reading past its storage.
    EXPECT_EQ(0u, heap.removeMin());
    EXPECT_EQ(0u, heap.top());
    for(unsigned v = 1; v <= 4; ++v) heap.pushNoCheck(v);
    // Variable 2 is already in the heap, so this push is ignored and the size stays 4.
    heap.pushNoCheck(2);
    EXPECT_EQ(4u, heap.size());
    std::vector<unsigned> order;
    while(!heap.empty()) order.push_back(heap.removeMin());
    EXPECT_EQ((std::vector<unsigned>{4, 2, 1, 3}), order);
    EXPECT_FALSE(heap.inHeap(4));
    EXPECT_EQ(0u, heap.removeMin());
}

TEST(Restart, LubySequence)
{
    std::vector<double> factors;
    // The sequence begins 1, 1, 2, 1, 1, 2, 4; starting at x = 1 skips its first 1.
    for(int x = 1; x <= 14; ++x) factors.push_back(Restart::luby(2, x));
    EXPECT_EQ((std::vector<double>{1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8}), factors);
    // The intervals are 100 times the sequence from its very start. Seven of them take 1200
    // conflicts, well within the loop limit of 2000.
    Restart r(100, true);
    std::vector<unsigned> points;
    unsigned count = 0;
    for(unsigned i = 0; i < 2000 && points.size() < 7; ++i) {
        ++count;
        if(r.hasToRestart()) { points.push_back(count); count = 0; r.onRestart(); }
    }
    EXPECT_EQ((std::vector<unsigned>{100, 100, 200, 100, 100, 200, 400}), points);
}

TEST(Clause, CleaningDropsFalseAndRepeatedLiterals)
{
    Solver solver;
    for(int i = 0; i < 3; ++i) solver.addVariable();
    ASSERT_TRUE(solver.addClause(lit(2)));
    struct Case { std::vector<int> in; bool satisfied; std::vector<int> out; };
    std::vector<Case> cases = {
        {{1, -2, 1}, false, {1}},
        {{1, -1}, true, {}},
        {{3, 2}, true, {3, 2}},
        {{-2}, false, {}},
        {{3, -1, 3, -2}, false, {-1, 3}},
    };
    for(const Case& c : cases) {
        Clause* clause = solver.newClause();
        for(int l : c.in) clause->addLiteral(lit(l));
        EXPECT_EQ(c.satisfied, clause->removeDuplicatesAndFalseAndCheckIfTautological(solver));
        if(!c.satisfied) {
            std::vector<int> got;
            for(unsigned i = 0; i < clause->size(); ++i) got.push_back((*clause)[i].getId());
            EXPECT_EQ(c.out, got);
            Clause expected;
            for(int l : c.out) expected.addLiteral(lit(l));
            EXPECT_EQ(expected.getSignature(), clause->getSignature());
        }
        Clause::destroy(clause);
    }
}

TEST(Clause, PrintingAndDeletionMark)
{
    Solver solver;
    solver.addVariable();
    solver.addVariable();
    VariableNames::setName(1, "a");
    VariableNames::setName(2, "");
    Clause c;
    std::ostringstream out;
    out << c;
    c.addLiteral(Literal(1));
    c.addLiteral(Literal(2, NEGATIVE));
    out << " " << c;
    c.markAsDeleted();
    out << " " << c;
    EXPECT_EQ("[] [ a | ~2 ] -", out.str());
    EXPECT_TRUE(c.hasBeenDeleted());
    EXPECT_EQ(3u, c.size());
    EXPECT_EQ(Literal(1), c[2]);
}

TEST(Clause, LearnedActivityStartsAtZero)
{
    // The clause becomes learned before its literals arrive and then takes far more than the 8 it
    // was created for; neither may disturb the activity.
    Clause c(8);
    c.setLearned();
    for(unsigned v = 1; v <= 40; ++v) c.addLiteral(Literal(v));
    EXPECT_EQ(0.0, c.activity());
}

TEST(Clause, ReasonNavigationDropsLevelZeroLiterals)
{
    // x := y v z v w v u with z false at level 0: z leaves the reason for good.
    Solver solver;
    setUp(solver, 5, {{1, 2, 3, 4, 5}});
    ASSERT_TRUE(solver.addClauseRuntime(lit(-3)));
    ASSERT_TRUE(decide(solver, -2));
    ASSERT_TRUE(decide(solver, -4));
    ASSERT_TRUE(decide(solver, -5));
    ASSERT_TRUE(solver.isTrue(lit(1)));
    Clause* reason = static_cast<Clause*>(solver.getImplicant(1));
    ASSERT_EQ(5u, reason->size());
    Clause::destroy(solver.learning.onConflict(lit(-1), nullptr));
    EXPECT_EQ(4u, reason->size());
    for(unsigned i = 0; i < reason->size(); ++i) EXPECT_NE(lit(3), (*reason)[i]);
}

TEST(Engine, DefaultObjectsAndNoOpBacktrack)
{
    Solver solver;
    EXPECT_NE(nullptr, solver.getRestart());
    EXPECT_NE(nullptr, solver.getChoiceHeuristic());
    setUp(solver, 3, {{1, 2, 3}});
    ASSERT_TRUE(decide(solver, -1));
    // Unrolling to the current level or to a higher one must leave the trail alone.
    solver.unroll(1);
    solver.unroll(5);
    EXPECT_EQ(1u, solver.getCurrentDecisionLevel());
    EXPECT_TRUE(solver.isFalse(lit(1)));
    solver.unrollOne();
    EXPECT_TRUE(solver.isUndefined(lit(1)));
    // At level 0 there is nothing left to undo, so the level must not wrap below zero.
    solver.unrollOne();
    EXPECT_EQ(0u, solver.getCurrentDecisionLevel());
}

TEST(Engine, AssigningATrueLiteralIsNoConflict)
{
    Solver solver;
    setUp(solver, 2, {{1, 2}});
    solver.assignLiteral(lit(1));
    // Repeating a true literal is accepted. Only the opposite literal is a conflict, and it is
    // recorded as the conflict literal.
    solver.assignLiteral(lit(1));
    EXPECT_FALSE(solver.conflictDetected());
    solver.assignLiteral(lit(-1));
    EXPECT_TRUE(solver.conflictDetected());
    EXPECT_EQ(lit(-1), solver.getConflictLiteral());
}

TEST(Engine, LevelZeroFactsSimplifyTheInputClauses)
{
    struct Case { Cnf cnf; int fact; unsigned clausesLeft; std::vector<int> trueLiterals; };
    // A fact that satisfies a clause removes it, and one that falsifies a literal shortens it. In
    // the fourth case -1 makes 2 true, which shortens {-2, 3, 4} to two literals, so one clause is
    // left; in the last case the chain goes on to 3 and none is left.
    std::vector<Case> cases = {
        {{{1, 2, 3}}, 1, 0, {1}},
        {{{1, 2, 3}}, -1, 1, {-1}},
        {{{1, 2}}, -1, 0, {-1, 2}},
        {{{1, 2}, {-2, 3, 4}}, -1, 1, {-1, 2}},
        {{{1, 2}, {-2, 3}}, -1, 0, {-1, 2, 3}},
    };
    for(const Case& c : cases) {
        Solver solver;
        for(int i = 0; i < 4; ++i) solver.addVariable();
        for(const std::vector<int>& cl : c.cnf) {
            Clause* clause = solver.newClause();
            for(int l : cl) clause->addLiteral(lit(l));
            ASSERT_TRUE(solver.addClause(clause));
        }
        ASSERT_TRUE(solver.addClause(lit(c.fact)));
        EXPECT_EQ(c.clausesLeft, solver.numberOfClauses());
        for(int l : c.trueLiterals) EXPECT_TRUE(solver.isTrue(lit(l))) << l;
        // Only the second case matches: {1, 2, 3} must have lost its false literal.
        if(c.fact == -1 && c.cnf.size() == 1 && c.cnf[0].size() == 3) EXPECT_EQ(2u, solver.getClause(0)->size());
    }
    Solver solver;
    for(int i = 0; i < 2; ++i) solver.addVariable();
    // Two opposite facts: the second cannot be added and leaves the engine in conflict.
    ASSERT_TRUE(solver.addClause(lit(1)));
    EXPECT_FALSE(solver.addClause(lit(-1)));
    EXPECT_TRUE(solver.conflictDetected());
}

TEST(Engine, DuplicateTestUsesSignatures)
{
    Solver solver;
    for(int i = 0; i < 4; ++i) solver.addVariable();
    for(const std::vector<int>& cl : Cnf{{3, 2, 1}, {1, 2, 3, 4}}) {
        Clause* clause = solver.newClause();
        for(int l : cl) clause->addLiteral(lit(l));
        ASSERT_TRUE(solver.addClause(clause));
    }
    Clause probe;
    // The probe holds the literals of the first clause in another order and must still be found.
    // The next one differs in a single sign and must not match.
    for(int l : {1, 2, 3}) probe.addLiteral(lit(l));
    EXPECT_TRUE(solver.isSubsumed(&probe));
    Clause other;
    for(int l : {1, 2, -3}) other.addLiteral(lit(l));
    EXPECT_FALSE(solver.isSubsumed(&other));
}

TEST(Learning, BinaryConflictReasons)
{
    // a -> b by a binary clause, and (~a v ~b): deciding a conflicts on b.
    Solver solver;
    setUp(solver, 2, {{-1, 2}, {-1, -2}});
    EXPECT_FALSE(decide(solver, 1));
    // A binary clause has no object of its own here; the reason kept for variable 1 stands for it,
    // as the other literal belongs to that variable.
    EXPECT_EQ(solver.getReasonForBinaryClauses(1), solver.getConflictClause());
    EXPECT_EQ(lit(-2), solver.getConflictLiteral());
    // The learned unit ~a is asserted and propagated at level 0.
    ASSERT_TRUE(solver.analyzeConflict());
    EXPECT_EQ(0u, solver.getCurrentDecisionLevel());
    EXPECT_TRUE(solver.isTrue(lit(-1)));
    EXPECT_FALSE(solver.conflictDetected());
}

TEST(Learning, FirstUipWithMinimisationAndBackjump)
{
    // Level 1: a, and b by (~a v b).  Level 2: d (irrelevant).  Level 3: c,
    // x by (~c v ~a v x), conflict on (~c v ~b v ~x).  The first-UIP clause
    // (~c v ~a v ~b) minimises to (~c v ~a): b follows from a.
    Solver solver;
    // The last clause is satisfied by the first decision, so it takes no part in the conflict.
    setUp(solver, 5, {{-1, 2}, {-3, -1, 5}, {-3, -2, -5}, {4, 1, 2}});
    ASSERT_TRUE(decide(solver, 1));
    ASSERT_TRUE(decide(solver, 4));
    EXPECT_FALSE(decide(solver, 3));
    ASSERT_TRUE(solver.analyzeConflict());
    // In the learned clause the highest level besides that of c is 1, so the jump skips level 2
    // and undoes d with it.
    EXPECT_EQ(1u, solver.getCurrentDecisionLevel());
    EXPECT_TRUE(solver.isUndefined(lit(4)));
    EXPECT_TRUE(solver.isTrue(lit(-3)));
    // Two literals: no clause object, the other literal's binary reason.
    EXPECT_EQ(0u, solver.numberOfLearnedClauses());
    EXPECT_EQ(solver.getReasonForBinaryClauses(1), solver.getImplicant(3));
    // A learned binary clause has to be in the partner lists of both its literals, or it would
    // propagate in one direction only.
    EXPECT_TRUE(solver.getBinaryPartners(lit(-3)).existElement(lit(-1)));
    EXPECT_TRUE(solver.getBinaryPartners(lit(-1)).existElement(lit(-3)));
}

TEST(Learning, LearnedClauseWatchesLbdAndActivity)
{
    // Levels 1, 2, 3 decide a, d, c; (~c v ~a v x) and (~c v ~d v ~x)
    // conflict: learned (~c v ~d v ~a) with LBD 3, backjump to level 2.
    Solver solver;
    setUp(solver, 5, {{-3, -1, 5}, {-3, -4, -5}, {1, 2, 4}});
    ASSERT_TRUE(decide(solver, 1));
    ASSERT_TRUE(decide(solver, 4));
    EXPECT_FALSE(decide(solver, 3));
    ASSERT_TRUE(solver.analyzeConflict());
    EXPECT_EQ(2u, solver.getCurrentDecisionLevel());
    ASSERT_EQ(1u, solver.numberOfLearnedClauses());
    Clause* c = solver.getLearnedClause(0);
    ASSERT_EQ(3u, c->size());
    // Slot 0 holds the literal asserted after the jump and slot 1 the one from the next highest
    // level, 2. These two are watched, so backtracking past level 2 frees both watches. Three
    // different levels give the LBD of 3.
    EXPECT_EQ(lit(-3), (*c)[0]);
    EXPECT_EQ(lit(-4), (*c)[1]);
    EXPECT_EQ(3u, c->lbd());
    EXPECT_TRUE(c->isLearned());
    // The new clause has been bumped, but the test fixes only a range, not the exact amount.
    EXPECT_GT(c->activity(), 0.0);
    EXPECT_LT(c->activity(), 2.0);
    EXPECT_EQ(c, solver.getImplicant(3));
    EXPECT_TRUE(solver.getWatchedList(lit(-3)).existElement(c));
    EXPECT_TRUE(solver.getWatchedList(lit(-4)).existElement(c));
}

TEST(Learning, DeepImplicationChainsMinimiseWithoutRecursion)
{
    // a at level 1 implies x1 -> x2 -> ... -> xn by binary clauses; at level
    // 2, c with (~c v ~xn v y) and (~c v ~a v ~y) conflicts: the learned
    // clause must be (~c v ~a) after walking the whole chain.
    const int n = 200000;
    Cnf cnf = {{-1, 3}};
    // x1 is variable 3 and xn is variable n + 2, so each step links neighbours; y and c take the
    // two numbers after the chain.
    for(int i = 3; i < n + 2; ++i) cnf.push_back({-i, i + 1});
    int y = n + 3, c = n + 4;
    cnf.push_back({-c, -(n + 2), y});
    cnf.push_back({-c, -1, -y});
    cnf.push_back({2, 1, c});
    Solver solver;
    setUp(solver, n + 4, cnf);
    ASSERT_TRUE(decide(solver, 1));
    EXPECT_FALSE(decide(solver, c));
    ASSERT_TRUE(solver.analyzeConflict());
    EXPECT_EQ(1u, solver.getCurrentDecisionLevel());
    EXPECT_TRUE(solver.isTrue(lit(-c)));
    EXPECT_EQ(solver.getReasonForBinaryClauses(1), solver.getImplicant(c));
}

TEST(Learning, CoreHoldsOnlyAssumptions)
{
    // Assumptions a, b; u is true without reason at level 1 (as a unit
    // handed back by a check); (~a v ~u v ~b) makes b false.
    Solver solver;
    setUp(solver, 3, {{-1, -3, -2}});
    solver.setAssumption(1, true);
    solver.setAssumption(2, true);
    ASSERT_TRUE(decide(solver, 1));
    solver.assignLiteral(lit(3));
    ASSERT_TRUE(solver.propagateToFixpoint());
    ASSERT_TRUE(solver.isFalse(lit(2)));
    Clause* core = solver.learning.analyzeFinal(lit(2));
    ASSERT_EQ(2u, core->size());
    EXPECT_EQ(lit(-2), (*core)[0]);
    EXPECT_EQ(lit(-1), (*core)[1]);
    Clause::destroy(core);
}

TEST(Search, AssumptionLevelsAndCores)
{
    {
        // b follows from a: a at level 1, b gets an empty level 2, the first
        // free decision is at level 3.
        Solver solver;
        setUp(solver, 3, {{-1, 2}, {1, 2, 3}});
        std::vector<Literal> assumptions = {lit(1), lit(2)};
        ASSERT_EQ(COHERENT, solver.solve(assumptions));
        // b keeps the level at which it was implied, although it has an assumption level of its
        // own.
        EXPECT_EQ(1u, solver.getDecisionLevel(2));
        EXPECT_EQ(3u, solver.getDecisionLevel(3));
    }
    {
        // b is false at level 0: the core is ~b alone though a comes first.
        Solver solver;
        setUp(solver, 3, {{-2}, {1, 3}});
        // Must be switched on before solving, or there is no core to read afterwards.
        solver.setComputeUnsatCores(true);
        std::vector<Literal> assumptions = {lit(1), lit(2)};
        ASSERT_EQ(INCOHERENT, solver.solve(assumptions));
        ASSERT_NE(nullptr, solver.getUnsatCore());
        ASSERT_EQ(1u, solver.getUnsatCore()->size());
        EXPECT_EQ(lit(-2), (*solver.getUnsatCore())[0]);
    }
    {
        // a and b exclude each other through x.
        Solver solver;
        setUp(solver, 4, {{-1, 3}, {-3, -2}, {1, 2, 4}});
        solver.setComputeUnsatCores(true);
        // Variable 4 is assumed between the two that clash and has no part in the conflict, so it
        // must stay out of the core: 1 implies 3, and 3 excludes 2.
        std::vector<Literal> assumptions = {lit(1), lit(4), lit(2)};
        ASSERT_EQ(INCOHERENT, solver.solve(assumptions));
        const Clause* core = solver.getUnsatCore();
        ASSERT_EQ(2u, core->size());
        EXPECT_EQ(lit(-2), (*core)[0]);
        EXPECT_EQ(lit(-1), (*core)[1]);
    }
}

TEST(Search, LimitsAndFixedPrograms)
{
    {
        Solver solver;
        // The unit clause fixes 1, which implies 2, so a model exists before any choice is made.
        setUp(solver, 2, {{1}, {-1, 2}});
        EXPECT_EQ(COHERENT, solver.solve());
        EXPECT_EQ(0u, solver.getNumberOfChoices());
    }
    {
        Solver solver;
        setUp(solver, 3, {{1, 2, 3}});
        // The limit takes effect after a decision: even with 0 choices allowed, the search stops
        // at level 1.
        solver.setMaxNumberOfChoices(0);
        EXPECT_EQ(INTERRUPTED, solver.solve());
        EXPECT_EQ(1u, solver.getCurrentDecisionLevel());
    }
}

TEST(Heuristic, DecisionsFollowPhaseSignsAndActivity)
{
    Solver solver;
    setUp(solver, 3, {{1, 2, 3}});
    MinisatHeuristic* h = static_cast<MinisatHeuristic*>(solver.getChoiceHeuristic());
    // With equal activities the first variable is chosen, and with no saved phase it is set to
    // false.
    EXPECT_EQ(lit(-1), h->makeAChoice());
    // Assigning and undoing leaves TRUE as the saved phase. The choice took the variable out of
    // the heap, so it has to be put back before it can be chosen again.
    solver.assignLiteral(lit(1));
    solver.variables.unassignLast();
    h->onVarUndefined(1);
    h->onLitInvolvedInConflict(lit(1));
    EXPECT_EQ(lit(1), h->makeAChoice());
    h->onVarUndefined(1);
    // Variable 2 has never had a value, so its sign comes from setSign() alone. Two raises put it
    // ahead of variable 1, which had one.
    h->setSign(2, 0);
    h->onLitInvolvedInConflict(lit(2));
    h->onLitInvolvedInConflict(lit(2));
    EXPECT_EQ(lit(2), h->makeAChoice());
    h->onVarUndefined(2);
    // A raise without a heap update does not reorder.
    h->onLitInImportantClause(lit(3));
    EXPECT_EQ(2u, h->heap.top());
    // Rescaling above 1e100 only.
    h->init(3, 1e100 - 1.0);
    h->variableIncrement = 0.5;
    h->onLitInvolvedInConflict(lit(3));
    EXPECT_DOUBLE_EQ(1e100, h->getActivity(3));
    h->variableIncrement = 1e90;
    h->onLitInvolvedInConflict(lit(3));
    EXPECT_LT(h->getActivity(3), 1.1);
    EXPECT_NEAR(1e-10, h->variableIncrement, 1e-20);
    // Preferred choices: an assigned one is skipped, not removed.
    h->addPreferredChoice(lit(-3));
    // With variable 3 assigned, the preferred literal cannot be chosen now, but it must stay in
    // the list for when the variable is free again.
    solver.assignLiteral(lit(3));
    EXPECT_NE(lit(-3), h->makeAChoice());
    EXPECT_EQ(1u, h->preferredChoices.size());
}
