#ifndef DORV_OLL_H
#define DORV_OLL_H

#include "weakconstraints/WeakInterface.h"

// Core-guided optimization from below: every soft literal of the level is
// assumed false; each unsat core raises the lower bound by its smallest
// weight and is relaxed by counters bounded with one aggregate.
class Oll : public WeakInterface
{
public:
    explicit Oll(Solver& s) : WeakInterface(s) {}
    ~Oll() override {}

    unsigned run() override;
    bool foundUnsat() override;

protected:
    unsigned runUnweighted();
    // Searches under the assumptions, relaxing each core found, until a
    // model (COHERENT), no model at all (INCOHERENT) or a limit (INTERRUPTED).
    unsigned solveRelaxingCores();
    // Stamps the variables of the engine's unsat core with a new stamp, the
    // engine back at level 0; false when the core is empty (no model).
    bool stampCore();
    unsigned runWeighted();
    // Relaxes the entries of the current core; false when the core clause
    // cannot be added.
    bool processCoreOll(std::vector<Literal>& literals, std::vector<uint64_t>& weights, uint64_t m, unsigned& k);
    bool addAggregateOll(const std::vector<Literal>& literals, const std::vector<uint64_t>& weights, uint64_t bound, uint64_t m);
};

#endif
