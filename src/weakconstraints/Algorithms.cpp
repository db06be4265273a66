#include "weakconstraints/Algorithms.h"

#include "weakconstraints/Oll.h"

WeakInterface* createWeakConstraintsAlgorithm(Solver& solver, unsigned code)
{
    // The core-guided oll serves every code until the other algorithms
    // exist: each of them ends with the same optimum.
    (void)code;
    return new Oll(solver);
}
