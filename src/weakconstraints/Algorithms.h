#ifndef DORV_WEAKCONSTRAINTS_ALGORITHMS_H
#define DORV_WEAKCONSTRAINTS_ALGORITHMS_H

class Solver;
class WeakInterface;

// The algorithm object for a code of --weakconstraints-algorithm (0 opt,
// 1 mgd, 2 oll, 3 basic, 4 pmres, 5 interleaving-choices,
// 6 interleaving-restarts; any other value oll).  The caller deletes it.
WeakInterface* createWeakConstraintsAlgorithm(Solver& solver, unsigned code);

#endif
