// The walk of a watch list when its literal becomes false: which clauses
// stay, which move to the list of a new watch, which are unit, and that a
// conflict ends the walk; in narrow clauses, wide ones and wide ones whose
// literals carry the reader's flags.
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include "EngineTestUtil.h"

namespace
{
using namespace enginetest;

std::vector<Literal> literalsOf(const Clause& c)
{
    std::vector<Literal> literals;
    for(unsigned i = 0; i < c.size(); ++i) literals.push_back(c[i]);
    return literals;
}

std::vector<Literal> lits(std::vector<int> ints)
{
    std::vector<Literal> literals;
    for(int i : ints) literals.push_back(lit(i));
    return literals;
}
}

TEST(WatchWalk, StaysMovesUnitAndConflictInListOrder)
{
    // The clauses (a clause keeps its literals sorted by variable), watched
    // on their first two literals; 6 becomes false with 2, 3, 9 and 10 true
    // and the other variables undefined.
    const Cnf cnf = {
        {2, 6, 7},           // A: the other watch is true: stays
        {6, 9, 10},          // B: the same, with 6 first
        {-3, 6, 7, 8},       // C: the other watch is false, moves to 7
        {4, 6, -9, -10, 11}, // D: moves to 11, the first non-false from position 2
        {6, 7, -9, 12},      // M: with 6 first, moves to 12
        {5, 6, -9},          // E: unit, makes 5 true
        {5, 6, 7},           // F: its other watch was made true by E: stays
        {-3, 6, -9},         // G: false: a conflict, the walk ends
        {6, 7, 8},           // H: after the conflict: not visited
    };
    enum { A, B, C, D, M, E, F, G, H };
    struct Case { const char* name; unsigned variables; bool flags; bool narrow; };
    const Case cases[] = {{"narrow", 12, false, true}, {"wide", 32769, false, false}, {"flagged", 12, true, false}};
    for(const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Solver solver;
        solver.turnOffSimplifications();
        for(unsigned i = 0; i < k.variables; ++i) solver.addVariable();
        for(const std::vector<int>& clause : cnf) {
            Clause* c = solver.newClause(clause.size());
            for(int l : clause) {
                Literal literal = lit(l);
                // The flags differ between the two watches of every clause.
                if(k.flags) literal.setRelevantForDependencyGraph(l != 6);
                c->addLiteral(literal);
            }
            ASSERT_TRUE(solver.cleanAndAddClause(c));
        }
        ASSERT_TRUE(solver.preprocessing());
        std::vector<Clause*> clause(solver.clauses.begin(), solver.clauses.end());
        ASSERT_EQ(cnf.size(), clause.size());
        for(unsigned c = 0; c < clause.size(); ++c) {
            EXPECT_EQ(k.narrow, clause[c]->isNarrow());
            ASSERT_EQ(lits(cnf[c]), literalsOf(*clause[c]));
        }
        WatchedList<Clause*>& list = solver.getWatchedList(lit(6));
        ASSERT_EQ(clause, std::vector<Clause*>(list.begin(), list.end()));

        // Values without propagation, then the walk of 6's list alone.
        ++solver.currentDecisionLevel;
        solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
        for(int l : {2, 3, 9, 10, -6}) solver.assignLiteral(lit(l));
        solver.unitPropagation(6);

        // C, D and M left; the others keep their order; H is still there.
        EXPECT_EQ(std::vector<Clause*>({clause[A], clause[B], clause[E], clause[F], clause[G], clause[H]}),
                  std::vector<Clause*>(list.begin(), list.end()));
        EXPECT_EQ(clause[C], solver.getWatchedList(lit(7)).back());
        EXPECT_EQ(clause[D], solver.getWatchedList(lit(11)).back());
        EXPECT_EQ(clause[M], solver.getWatchedList(lit(12)).back());
        // A visited clause has its false watch second, or where the new watch
        // was, which is then second; the other literals stay in place.
        EXPECT_EQ(lits({-3, 7, 6, 8}), literalsOf(*clause[C]));
        EXPECT_EQ(lits({4, 11, -9, -10, 6}), literalsOf(*clause[D]));
        EXPECT_EQ(lits({7, 12, -9, 6}), literalsOf(*clause[M]));
        EXPECT_EQ(lits({5, 6, -9}), literalsOf(*clause[E]));
        EXPECT_TRUE(solver.isTrue(lit(5)));
        EXPECT_EQ(clause[E], solver.getImplicant(5));
        EXPECT_TRUE(solver.conflictDetected());
        EXPECT_EQ(clause[G], solver.getConflictClause());
        EXPECT_EQ(lits({-3, 6, -9}), literalsOf(*clause[G]));
        // A kept clause still watches its first two literals.
        for(int c : {A, B, F}) {
            const std::vector<Literal> written = lits(cnf[c]);
            const std::vector<Literal> now = literalsOf(*clause[c]);
            EXPECT_EQ(std::set<unsigned>({written[0].getIndex(), written[1].getIndex()}),
                      std::set<unsigned>({now[0].getIndex(), now[1].getIndex()}));
            EXPECT_EQ(written[2], now[2]);
        }
        EXPECT_EQ(lits({6, 7, 8}), literalsOf(*clause[H]));
        for(Var v : {7u, 8u, 11u, 12u}) EXPECT_TRUE(solver.isUndefined(v));
    }
}
