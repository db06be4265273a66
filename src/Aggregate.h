#ifndef DORV_AGGREGATE_H
#define DORV_AGGREGATE_H

#include <cstdint>
#include <ostream>
#include <vector>
#include "Literal.h"
#include "Propagator.h"
#include "Reason.h"
#include "stl/Vector.h"

class Solver;
class Learning;

// A weight constraint: the aggregate literal L (index 1) is true exactly when
// the weights of the true body literals (indices 2 and up) sum to less than
// the bound.  Builders store the complement of the literal that stands for
// "sum >= bound" as L.  Propagation uses two slack counters: side 1 counts
// the true literals (counterW1), side -1 the false ones (counterW2).
//
// A registration on a literal carries a signed position p: p < 0 means the
// literal at index -p has become true (registered on its complement), p > 0
// that the literal at index p has become false.  The trail records counted
// literals by their position and inferred ones as -i (side 1) or +i (side -1).
class Aggregate : public Propagator, public Reason
{
public:
    Aggregate();
    ~Aggregate() override {}

    // Appends a literal with its weight; every index but 0 starts watched.
    void addLiteral(Literal lit, uint64_t weight);
    // Caps the body weights at bound, sets the weight of L and the counters,
    // and replays the body literals decided at level 0 (those the engine has
    // already propagated; it reports the others itself).  False when the
    // body weights cannot reach the bound.
    bool updateBound(Solver& solver, uint64_t bound);
    // Set-up of a new aggregate: tells it the value of L if L is already
    // assigned and propagated.
    void replayAggregateLiteral(Solver& solver);

    bool onLiteralFalse(Solver& solver, Literal falseLiteral, int position) override;
    void reset(const Solver& solver) override;

    void onLearning(const Solver& solver, Learning* learning, Literal lit) override;
    bool onNavigatingLiteralForAllMarked(const Solver& solver, Learning* learning, Literal lit) override;
    std::ostream& print(std::ostream& out) const override;
    void onNavigatingForUnsatCore(const Solver& solver, std::vector<unsigned>& visited, unsigned numberOfCalls, Literal lit) override;

    unsigned size() const { return literals.size(); }
    Literal operator[](unsigned i) const { return literals[i]; }
    Literal getLiteral(unsigned i) const { return literals[i]; }
    uint64_t getWeight(unsigned i) const { return weights[i]; }
    bool isWatched(unsigned i) const { return watched[i]; }
    int getActive() const { return active; }
    uint64_t getCounterW1() const { return counterW1; }
    uint64_t getCounterW2() const { return counterW2; }
    unsigned getUmax() const { return umax; }
    const Vector<int>& getTrail() const { return trail; }
    Literal getLiteralOfUnroll() const { return literalOfUnroll; }

    Vector<Literal> literals;
    Vector<uint64_t> weights;
    std::vector<bool> watched;
    int32_t active;
    // The slacks never go negative: they are kept, and compared with the
    // weights, as unsigned numbers.
    uint64_t counterW1;
    uint64_t counterW2;
    unsigned umax;
    Vector<int> trail;
    Literal literalOfUnroll;

private:
    // The literal that a trail entry stands for as a false antecedent.
    Literal falseForm(int entry) const
    {
        return entry > 0 ? literals[entry] : literals[-entry].getOppositeLiteral();
    }
    // Number of trail entries (from the oldest) whose counted literals of the
    // active side explain lit, or the conflict when lit is the conflict
    // literal this aggregate reported.
    unsigned explanationEnd(const Solver& solver, Literal lit) const;
    bool isCountedOnActiveSide(int entry) const;
};

inline std::ostream& operator<<(std::ostream& out, const Aggregate& a) { return a.print(out); }

#endif
