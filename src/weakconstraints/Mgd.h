#ifndef DORV_MGD_H
#define DORV_MGD_H

#include "weakconstraints/WeakInterface.h"

// Model-guided optimization that bounds, after each answer set, only the
// literals that have been true in some answer set so far; every bound stays
// switched on through an assumption.
class Mgd : public WeakInterface
{
public:
    explicit Mgd(Solver& s) : WeakInterface(s) {}
    ~Mgd() override {}

    unsigned run() override;
};

#endif
