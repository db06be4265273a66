/*
 * Turns an algorithm code into a newly allocated optimizer for the given solver.
 */
#include "weakconstraints/Algorithms.h"

#include "weakconstraints/Mgd.h"
#include "weakconstraints/Oll.h"
#include "weakconstraints/OllBB.h"
#include "weakconstraints/Opt.h"
#include "weakconstraints/PMRes.h"

WeakInterface* createWeakConstraintsAlgorithm(Solver& solver, unsigned code)
{
    switch(code)
    {
        case 0: return new Opt(solver, false);
        case 1: return new Mgd(solver);
        // Same class as code 0, but without preferred choices.
        case 3: return new Opt(solver, true);
        case 4: return new PMRes(solver);
        case 5: return new OllBB(solver, false);
        // The flag selects the phase budget: false limits choices, true restarts.
        case 6: return new OllBB(solver, true);
        default: return new Oll(solver);
    }
}
