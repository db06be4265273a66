#ifndef DORV_OLLBB_H
#define DORV_OLLBB_H

#include "weakconstraints/Oll.h"

class Opt;

// Optimization of a level by alternating oll phases (cores raise the lower
// bound) with plain model searches (answer sets lower the upper bound),
// each under a budget of choices or restarts that grows after every phase
// that runs out of it.  The engine's limit set last stays in force.
class OllBB : public Oll
{
public:
    OllBB(Solver& s, bool useRestarts);
    ~OllBB() override;

    unsigned run() override;

protected:
    // 0 no model, OPTIMUM_FOUND, INTERRUPTED.
    unsigned oll();
    unsigned bb();
    void initHeuristicValues();
    void setAndUpdateHeuristicValues();
    void setLimit(unsigned limit);

    unsigned numberOfModels;
    bool useRestarts_;
    unsigned increment;
    unsigned counter;
    // Keeps the bound aggregate of the model searches and closes the level.
    Opt* strategyModelGuided;
};

#endif
