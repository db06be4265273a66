// Restart and deletion schedules of both policies, seen through the engine.
#include <gtest/gtest.h>
#include "EngineTestUtil.h"
#include "heuristic/MinisatHeuristic.h"

namespace
{
using enginetest::lit;

// The activity heuristic that also records, per restart, how many decisions
// were taken above level 0 since the previous one.
class RestartRecorder : public MinisatHeuristic
{
public:
    explicit RestartRecorder(Solver& s) : MinisatHeuristic(s), solver_(s) {}
    void onRestart() override
    {
        intervals.push_back(count);
        count = 0;
    }
    std::vector<unsigned> intervals;

protected:
    Literal makeAChoiceProtected() override
    {
        if(solver_.getCurrentDecisionLevel() > 0) ++count;
        return MinisatHeuristic::makeAChoiceProtected();
    }

private:
    Solver& solver_;
    unsigned count = 0;
};

// A learned clause (x1 v x2 v x3) with the given LBD and activity, watched
// and stored like one from conflict analysis.
Clause* learned(Solver& solver, unsigned lbd, double activity, bool deletable = true)
{
    Clause* c = solver.newClause(3);
    c->setLearned();
    for(int l : {1, 2, 3}) c->addLiteral(lit(l));
    c->setLbd(lbd);
    c->setActivity(activity);
    c->setCanBeDeleted(deletable);
    solver.addLearnedClause(c, true);
    return c;
}

unsigned countLbd(const Solver& solver, unsigned lbd)
{
    unsigned n = 0;
    for(unsigned i = 0; i < solver.numberOfLearnedClauses(); ++i)
        n += const_cast<Solver&>(solver).getLearnedClause(i)->lbd() == lbd;
    return n;
}
}

TEST(Schedules, MinisatRestartsFollowLubyInFixpointsAboveLevelZero)
{
    // Pigeonhole 8 into 7 keeps the search busy for many restarts.  The
    // fixpoint that triggers a restart is followed by a decision at level 0,
    // so each interval holds one decision above level 0 fewer than its
    // restart point.
    Solver solver;
    RestartRecorder* recorder = new RestartRecorder(solver);
    solver.setChoiceHeuristic(recorder);
    solver.setMinisatHeuristic();
    solver.setRestart(new Restart(100, true));
    Cnf cnf;
    const int pigeons = 8, holes = 7;
    auto var = [&](int p, int h) { return p * holes + h + 1; };
    for(int p = 0; p < pigeons; ++p) {
        std::vector<int> some;
        for(int h = 0; h < holes; ++h) some.push_back(var(p, h));
        cnf.push_back(some);
    }
    for(int h = 0; h < holes; ++h)
        for(int p = 0; p < pigeons; ++p)
            for(int q = p + 1; q < pigeons; ++q) cnf.push_back({-var(p, h), -var(q, h)});
    solver.turnOffSimplifications();
    ASSERT_TRUE(loadCnf(solver, pigeons * holes, cnf));
    solver.setMaxNumberOfRestarts(7);
    EXPECT_EQ(INTERRUPTED, solver.solve());
    ASSERT_GE(recorder->intervals.size(), 7u);
    recorder->intervals.resize(7);
    EXPECT_EQ((std::vector<unsigned>{99, 99, 199, 99, 99, 199, 399}), recorder->intervals);
}

TEST(Schedules, GlucoseRestartNeedsFiftyLearnedClauses)
{
    Solver solver;
    solver.turnOffSimplifications();
    ASSERT_TRUE(loadCnf(solver, 3, {}));
    // A long history of LBD 2, then a run of LBD 10: the recent average
    // exceeds the overall one, but only a full queue may say so.
    solver.glucoseData.sumLBD = 2.0f * 1000;
    solver.conflictsRestarts = 1000;
    for(unsigned i = 0; i < 49; ++i) {
        solver.glucoseData.lbdQueue.push(10);
        solver.glucoseData.sumLBD += 10;
        ++solver.conflictsRestarts;
        EXPECT_FALSE(solver.restartIfNecessary()) << "after " << i + 1 << " clauses";
    }
    solver.glucoseData.lbdQueue.push(10);
    solver.glucoseData.sumLBD += 10;
    ++solver.conflictsRestarts;
    EXPECT_TRUE(solver.restartIfNecessary());
    // A restart of the search empties the queue again.
    ASSERT_TRUE(solver.doRestart());
    solver.glucoseData.lbdQueue.fastClear();
    EXPECT_FALSE(solver.restartIfNecessary());
}

TEST(Schedules, GlucoseDeletionFirstRoundAndProtection)
{
    Solver solver;
    solver.turnOffSimplifications();
    ASSERT_TRUE(loadCnf(solver, 3, {}));
    solver.conflicts = 4500;
    // 1300 deletable clauses of LBD 5 with low activity, 100 protected ones
    // of LBD 5, 599 of LBD 2: 1999 clauses, one short of the first round.
    for(unsigned i = 0; i < 1300; ++i) learned(solver, 5, i);
    std::vector<Clause*> protectedClauses;
    for(unsigned i = 0; i < 100; ++i) protectedClauses.push_back(learned(solver, 5, 5000 + i, false));
    for(unsigned i = 0; i < 599; ++i) learned(solver, 2, 0);
    const uint64_t literalsBefore = solver.literalsInLearnedClauses;
    solver.deleteClausesIfNecessary();
    EXPECT_EQ(1999u, solver.numberOfLearnedClauses());
    EXPECT_EQ(2000, solver.glucoseData.nbclausesBeforeReduce);

    learned(solver, 2, 0);
    solver.deleteClausesIfNecessary();
    // Half of 2000 go, all of them deletable LBD-5 clauses; the protected
    // ones and every LBD-2 clause stay.
    EXPECT_EQ(1000u, solver.numberOfLearnedClauses());
    EXPECT_EQ(600u, countLbd(solver, 2));
    EXPECT_EQ(400u, countLbd(solver, 5));
    for(unsigned i = 0; i < solver.numberOfLearnedClauses(); ++i) {
        const Clause* c = solver.getLearnedClause(i);
        if(c->lbd() == 5 && c->activity() >= 5000) EXPECT_TRUE(c->canBeDeleted());
    }
    EXPECT_EQ(4500u / 2000 + 1, solver.glucoseData.currRestart);
    // The clause in the middle has LBD 5 (no growth), the last one LBD 2
    // (growth by 1000), then the regular growth by 300.
    EXPECT_EQ(2000 + 1000 + 300, solver.glucoseData.nbclausesBeforeReduce);
    EXPECT_EQ(literalsBefore + 3 - 1000 * 3, solver.literalsInLearnedClauses);

    // The next round may delete the formerly protected clauses; LBD 2 stays.
    solver.glucoseDeletion();
    EXPECT_EQ(600u, solver.numberOfLearnedClauses());
    EXPECT_EQ(600u, countLbd(solver, 2));
}

TEST(Schedules, DeletionSparesLockedClauses)
{
    Solver solver;
    solver.turnOffSimplifications();
    ASSERT_TRUE(loadCnf(solver, 3, {}));
    // x1 is implied by a learned clause of LBD 7: it is the reason of a
    // current assignment and must survive both policies.
    ++solver.currentDecisionLevel;
    solver.unrollVector.push_back(0);
    solver.assignLiteral(lit(-2));
    solver.assignLiteral(lit(-3));
    Clause* reason = learned(solver, 7, 0);
    solver.assignLiteral(lit(1), reason);
    for(unsigned i = 0; i < 9; ++i) learned(solver, 7, 1);
    solver.glucoseDeletion();
    ASSERT_EQ(5u, solver.numberOfLearnedClauses());
    bool kept = false;
    for(unsigned i = 0; i < solver.numberOfLearnedClauses(); ++i) kept = kept || solver.getLearnedClause(i) == reason;
    EXPECT_TRUE(kept);
    solver.minisatDeletion();
    kept = false;
    for(unsigned i = 0; i < solver.numberOfLearnedClauses(); ++i) kept = kept || solver.getLearnedClause(i) == reason;
    EXPECT_TRUE(kept);
    EXPECT_EQ(uint64_t(3) * solver.numberOfLearnedClauses(), solver.literalsInLearnedClauses);
}
