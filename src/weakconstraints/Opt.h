#ifndef DORV_OPT_H
#define DORV_OPT_H

#include "weakconstraints/WeakInterface.h"

// Model-guided optimization from above: one aggregate over the level's
// literals, switched on by assuming its guard false, whose bound drops to
// the cost of each answer set found, until no cheaper one exists.
class Opt : public WeakInterface
{
public:
    // With disableprefchoices false the search first tries to make the
    // level's literals false.
    Opt(Solver& s, bool disableprefchoices) : WeakInterface(s), disableprefchoices_(disableprefchoices), aggregate(nullptr), varId(0) {}
    ~Opt() override {}

    unsigned run() override;
    // False when no model cheaper than cost can exist; otherwise the engine
    // is back at level 0 and every later model under the guard is cheaper.
    bool updateOptimizationAggregate(Cost cost);
    // Forgets the bound aggregate and keeps the level within ub_ for the
    // lower ones; false when that failed.
    bool completedLevel();

protected:
    void createOptimizationAggregate(uint64_t bound);

    bool disableprefchoices_;
    // The bound aggregate of the level (owned by the engine) and its guard.
    Aggregate* aggregate;
    Var varId;
};

#endif
