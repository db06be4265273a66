// Watch entries with blockers: the walk leaves a clause alone when the
// entry's blocker is true and still the clause's other watched literal.  If
// that were ever wrong, a clause would be skipped that should have moved its
// watch, propagated or conflicted; the search must be the same as when every
// clause is visited, whatever the walk numbers are (also across their wrap).
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "EngineTestUtil.h"

namespace
{
using namespace enginetest;

// Every entry sits in the list of one of its clause's first two literals; a
// blocker the walk would trust names the other one and it is true; each
// literal's key says whether it is true.
void expectBlockersSound(const Solver& solver, unsigned n)
{
    const Vector<uint32_t>& keys = solver.variables.walkKeys;
    for(unsigned v = 1; v <= n; ++v)
        for(unsigned sign = 0; sign < 2; ++sign) {
            Literal l(v, sign);
            ASSERT_EQ(solver.isTrue(l), (keys[l.getIndex()] & Variables::NOT_TRUE) == 0) << "literal " << l.getId();
            const WatchedList<Watch>& wl = solver.getWatchedList(l);
            for(unsigned i = 0; i < wl.size(); ++i) {
                const Clause& c = *wl[i].clause;
                ASSERT_TRUE(c[0] == l || c[1] == l);
                if(keys[wl[i].blocker] >= wl[i].stamp) continue;
                Literal other = c[0] == l ? c[1] : c[0];
                ASSERT_EQ(other.getIndex(), wl[i].blocker) << "entry " << i << " of literal " << l.getId();
                ASSERT_TRUE(solver.isTrue(other));
            }
        }
}

// After a propagation without conflict no clause is false or unit.
void expectPropagated(const Solver& solver, const Cnf& cnf)
{
    for(const std::vector<int>& clause : cnf) {
        unsigned open = 0;
        bool satisfied = false;
        for(int l : clause) {
            satisfied = satisfied || solver.isTrue(lit(l));
            if(solver.isUndefined(lit(l))) ++open;
        }
        ASSERT_TRUE(satisfied || open >= 2);
    }
}

const uint32_t NEAR_WRAP = Variables::NOT_TRUE - 60;
}

TEST(WatchBlockers, TrustedBlockersAreTrueOtherWatchesThroughDecisionsAndBackjumps)
{
    for(uint32_t start : {0u, NEAR_WRAP}) {
        for(unsigned seed = 0; seed < 30; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " clock " << start);
            std::mt19937 rng(seed);
            const unsigned n = 30;
            Cnf cnf = randomCnf(rng, n, 110, 3 + seed % 3);
            Solver solver;
            solver.turnOffSimplifications();
            if(!loadCnf(solver, n, cnf)) continue;
            solver.walkClock = start;
            for(unsigned step = 0; step < 200; ++step) {
                std::vector<Var> open;
                for(Var v = 1; v <= n; ++v)
                    if(solver.isUndefined(v)) open.push_back(v);
                bool consistent = true;
                if(!open.empty()) {
                    Var v = open[rng() % open.size()];
                    consistent = decide(solver, rng() % 2 ? (int)v : -(int)v);
                }
                if(consistent) {
                    expectBlockersSound(solver, n);
                    expectPropagated(solver, cnf);
                }
                if(!consistent || open.empty() || rng() % 4 == 0) {
                    solver.clearConflictStatus();
                    solver.unroll(solver.getCurrentDecisionLevel() == 0 ? 0 : rng() % solver.getCurrentDecisionLevel());
                    expectBlockersSound(solver, n);
                }
                if(HasFatalFailure()) return;
            }
            if(start == NEAR_WRAP) EXPECT_LT(solver.walkClock, start) << "the walk numbers wrapped";
        }
    }
}

TEST(WatchBlockers, SearchIsTheSameWhateverTheWalkNumbers)
{
    // Learned clauses, deletions, restarts and level-0 simplification all
    // run; the clock starts so that it wraps early on.
    for(unsigned seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(100 + seed);
        const unsigned n = 90;
        Cnf cnf = randomCnf(rng, n, 380, 3);
        std::vector<std::vector<bool>> models;
        std::vector<uint64_t> conflicts;
        std::vector<unsigned> results;
        for(uint32_t start : {0u, NEAR_WRAP, Variables::NOT_TRUE - 1}) {
            Solver solver;
            bool loaded = loadCnf(solver, n, cnf);
            solver.walkClock = start;
            unsigned result = loaded ? solver.solve() : INCOHERENT;
            results.push_back(result);
            conflicts.push_back(solver.conflicts);
            std::vector<bool> model;
            if(result == COHERENT) {
                EXPECT_TRUE(satisfies(solver, cnf));
                for(Var v = 1; v <= n; ++v) model.push_back(solver.isTrue(v));
            }
            models.push_back(model);
        }
        for(unsigned k = 1; k < results.size(); ++k) {
            EXPECT_EQ(results[0], results[k]);
            EXPECT_EQ(conflicts[0], conflicts[k]);
            EXPECT_EQ(models[0], models[k]);
        }
    }
}
