#ifndef DORV_PROPAGATOR_H
#define DORV_PROPAGATOR_H

#include "Literal.h"

class Solver;

// A constraint told when one of its watched literals becomes false.
class Propagator
{
public:
    Propagator() : inVectorOfUnroll(4294967295u) {}
    virtual ~Propagator() {}
    // May assign literals with itself as reason; reports a conflict through
    // the engine's conflict fields.  True when internal state changed that
    // must be undone on backtracking.
    virtual bool onLiteralFalse(Solver& solver, Literal falseLiteral, int position) = 0;
    // Undoes the effect of every literal that is now unassigned (idempotent).
    virtual void reset(const Solver& solver) = 0;

    // Decision level at which the engine last recorded this propagator for
    // a reset; 4294967295 = none.
    unsigned inVectorOfUnroll;
};

#endif
