#ifndef DORV_POSTPROPAGATOR_H
#define DORV_POSTPROPAGATOR_H

#include "Literal.h"

class Clause;
class Learning;

// A check run at the propagation fixpoint that may hand back a clause.
class PostPropagator
{
public:
    PostPropagator() : inserted(false) {}
    virtual ~PostPropagator() {}
    // True asks to be run at the next fixpoint.
    virtual bool onLiteralFalse(Literal falseLiteral) = 0;
    // A clause with the literal to make true at position 0 and the
    // highest-level false literal at position 1, or null when done.
    virtual Clause* getClauseToPropagate(Learning& learning) = 0;
    // True: the engine stores the returned clause and owns it.
    virtual bool hasToAddClause() const { return true; }
    virtual void reset() = 0;

    // The post-propagator is on the engine's post-propagator stack.
    bool inserted;
};

#endif
