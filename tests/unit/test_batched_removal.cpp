// Removing many clauses from the watch lists at once (deletion rounds): the
// lists must end exactly as the one-by-one findAndRemove calls leave them,
// in the order of the removals, since that order decides the watch walk.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>
#include "EngineTestUtil.h"
#include "stl/BatchedRemoval.h"

namespace
{
using enginetest::lit;

// Elements are the addresses of pool[i], written as i in the cases; an
// element keeps its rank in its int, and what earlier rounds left there
// stays.
int pool[64] = {0, 1, 0, 2, 1, 0, 3};
struct RankInPool
{
    static unsigned get(const int* x) { return unsigned(*x); }
    static void set(int* x, unsigned rank) { *x = int(rank); }
};
typedef BatchedRemoval<int*, RankInPool> Batch;

struct Removal
{
    int element;
    unsigned lists[2];
};

std::vector<std::vector<int>> removeOneByOne(std::vector<std::vector<int>> lists, const std::vector<Removal>& removals)
{
    for(const Removal& r : removals)
        for(unsigned l : r.lists) {
            std::vector<int>& list = lists[l];
            for(unsigned i = 0; i < list.size(); ++i)
                if(list[i] == r.element) {
                    list[i] = list.back();
                    list.pop_back();
                    break;
                }
        }
    return lists;
}

std::vector<std::vector<int>> removeBatched(const std::vector<std::vector<int>>& lists, const std::vector<Removal>& removals,
                                            Batch& batch)
{
    std::vector<WatchedList<int*>> watched(lists.size());
    for(unsigned l = 0; l < lists.size(); ++l)
        for(int e : lists[l]) watched[l].add(&pool[e]);
    for(const Removal& r : removals) batch.add(&pool[r.element], r.lists[0], r.lists[1]);
    batch.apply([&watched](unsigned l) -> WatchedList<int*>& { return watched[l]; });
    batch.clear();
    std::vector<std::vector<int>> result(lists.size());
    for(unsigned l = 0; l < lists.size(); ++l)
        for(int* p : watched[l]) result[l].push_back(int(p - pool));
    return result;
}

// The watch lists of the literals of x1..xn, copied.
struct WatchLists
{
    WatchLists(Solver& solver, int n)
    {
        for(int v = 1; v <= n; ++v)
            for(int l : {v, -v}) {
                literals.push_back(lit(l));
                const WatchedList<Clause*>& wl = solver.getWatchedList(lit(l));
                lists.emplace_back(wl.begin(), wl.end());
            }
    }
    // Takes each clause out of the lists of its positions 0 and 1, in turn.
    void detachInTurn(const std::vector<Clause*>& order)
    {
        for(Clause* c : order)
            for(unsigned w = 0; w < 2; ++w) {
                std::vector<Clause*>& list = lists[std::find(literals.begin(), literals.end(), (*c)[w]) - literals.begin()];
                auto at = std::find(list.begin(), list.end(), c);
                ASSERT_TRUE(at != list.end());
                *at = list.back();
                list.pop_back();
            }
    }
    std::vector<Literal> literals;
    std::vector<std::vector<Clause*>> lists;
};

// Learned clauses over x1..x5 with the given literals and activities, in
// the arena like those of conflict analysis.
std::vector<Clause*> learnClauses(Solver& solver, const std::vector<std::vector<int>>& literals, const std::vector<double>& activity)
{
    std::vector<Clause*> made;
    for(unsigned i = 0; i < literals.size(); ++i) {
        Clause* c = Clause::createIn(solver.learnedArena, literals[i].size());
        c->setLearned();
        for(int l : literals[i]) c->addLiteral(lit(l));
        c->setActivity(activity[i]);
        solver.addLearnedClause(c, false);
        made.push_back(c);
    }
    return made;
}

// Twelve clauses watched in pairs of lists that share clauses.
const std::vector<std::vector<int>> twelveClauses = {{1, 2, 3}, {1, 3, 2}, {2, 3, 4}, {1, 2, 4}, {3, 4, 1}, {1, 4, 2},
                                                     {2, 1, 3}, {3, 1, 4}, {4, 2, 1}, {1, 2, 3}, {2, 4, 3}, {3, 2, 1}};
}

TEST(BatchedRemoval, ListsEndAsAfterRemovalsOneByOne)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<int>> lists;
        std::vector<Removal> removals;  // in the order of removal
        std::vector<std::vector<int>> expected;
    };
    const Case cases[] = {
        // Removing 1 then 0 gives [2 3]; in list order (0 then 1) it would be [3 2].
        {"removal order against list order", {{0, 1, 2, 3}, {0, 1}}, {{1, {0, 1}}, {0, {0, 1}}}, {{2, 3}, {}}},
        // 4 is last in list 0 and goes after 1, whose hole it has filled.
        {"the last entry is removed later", {{0, 1, 2, 3, 4}, {4, 1, 9}}, {{1, {0, 1}}, {4, {0, 1}}}, {{0, 3, 2}, {9}}},
        // In list 0, 3 fills the hole of 0, is last again once 2 and 1
        // have gone, fills the hole of 5 and then goes itself.
        {"an entry moves twice", {{5, 0, 1, 2, 3}, {3, 2, 1, 0, 5, 7}},
         {{0, {0, 1}}, {2, {0, 1}}, {1, {0, 1}}, {5, {0, 1}}, {3, {0, 1}}}, {{}, {7}}},
        // 5 is not in list 1: that list keeps its order.
        {"an absent element", {{5, 6, 7}, {6, 7, 8}}, {{5, {0, 1}}}, {{7, 6}, {6, 7, 8}}},
        {"the whole list", {{0, 1, 2}, {2, 1, 0}, {8}}, {{2, {0, 1}}, {0, {1, 0}}, {1, {0, 1}}}, {{}, {}, {8}}},
        // Removals spread over lists that are touched in another order.
        {"several lists", {{0, 1, 2, 3, 4, 5}, {5, 4, 3}, {2, 1, 0, 6}},
         {{3, {0, 1}}, {0, {2, 0}}, {5, {1, 0}}, {1, {0, 2}}},
         {{4, 2}, {4}, {2, 6}}},
    };
    Batch batch;
    for(const Case& c : cases) {
        EXPECT_EQ(c.expected, removeOneByOne(c.lists, c.removals)) << c.what;
        EXPECT_EQ(c.expected, removeBatched(c.lists, c.removals, batch)) << c.what;
    }
}

TEST(BatchedRemoval, RandomRoundsMatchRemovalsOneByOne)
{
    // Every element sits in two of a few lists, in random places, and a
    // random half of them is removed in random order; one batch object
    // serves all rounds, as in the engine.
    std::mt19937 random(7);
    Batch batch;
    for(unsigned round = 0; round < 200; ++round) {
        unsigned numberOfLists = 2 + random() % 5, numberOfElements = 1 + random() % 40;
        std::vector<std::vector<int>> lists(numberOfLists);
        std::vector<Removal> all;
        for(unsigned e = 0; e < numberOfElements; ++e) {
            unsigned a = random() % numberOfLists, b = (a + 1 + random() % (numberOfLists - 1)) % numberOfLists;
            for(unsigned l : {a, b}) lists[l].insert(lists[l].begin() + random() % (lists[l].size() + 1), int(e));
            all.push_back(Removal{int(e), {a, b}});
        }
        std::shuffle(all.begin(), all.end(), random);
        all.resize((all.size() + 1) / 2);
        ASSERT_EQ(removeOneByOne(lists, all), removeBatched(lists, all, batch)) << "round " << round;
    }
}

TEST(BatchedRemoval, DeletionRoundLeavesTheWatchListsOfDetachingOneByOne)
{
    // The minisat round deletes the six clauses of lowest activity, lowest
    // first; the activities put that order against the order of the lists
    // (the last clause of a list goes after one it has replaced).
    Solver solver;
    enginetest::setUp(solver, 4, {});
    const std::vector<double> activity = {3, 1, 12, 8, 5, 11, 2, 10, 7, 6, 4, 9};
    std::vector<Clause*> made = learnClauses(solver, twelveClauses, activity);
    WatchLists expected(solver, 4);
    std::vector<Clause*> order = made;
    std::sort(order.begin(), order.end(), [](const Clause* a, const Clause* b) { return a->activity() < b->activity(); });
    order.resize(6);
    expected.detachInTurn(order);

    solver.minisatDeletion();
    ASSERT_EQ(6u, solver.numberOfLearnedClauses());
    EXPECT_EQ(expected.lists, WatchLists(solver, 4).lists);
}

TEST(BatchedRemoval, LevelZeroSimplificationLeavesTheWatchListsOfDetachingOneByOne)
{
    // x5 true at level 0 satisfies the clauses that hold it (not watched);
    // the walk over the learned clauses removes them in its order: a removed
    // clause's place takes the last clause, which is looked at next.
    Solver solver;
    enginetest::setUp(solver, 5, {});
    std::vector<std::vector<int>> literals = twelveClauses;
    for(unsigned i : {0u, 2u, 3u, 7u, 10u, 11u}) literals[i].push_back(5);
    std::vector<Clause*> made = learnClauses(solver, literals, std::vector<double>(12, 0.0));
    WatchLists expected(solver, 4);
    std::vector<Clause*> walk = made, order;
    for(unsigned i = 0; i < walk.size();) {
        if(!walk[i]->contains(lit(5))) { ++i; continue; }
        order.push_back(walk[i]);
        walk[i] = walk.back();
        walk.pop_back();
    }
    expected.detachInTurn(order);

    solver.assignLiteral(lit(5));
    solver.removeSatisfied(solver.learnedClauses);
    ASSERT_EQ(6u, solver.numberOfLearnedClauses());
    EXPECT_EQ(expected.lists, WatchLists(solver, 4).lists);
}
