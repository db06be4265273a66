#ifndef DORV_TESTS_ENGINETESTUTIL_H
#define DORV_TESTS_ENGINETESTUTIL_H

#include <gtest/gtest.h>
#include "CnfTestUtil.h"

namespace enginetest
{
inline Literal lit(int n) { return Literal::createLiteralFromInt(n); }

// An engine with n variables and the given clauses, handed over to search
// without the preprocessor (so that the clauses stay as written).
inline void setUp(Solver& solver, unsigned n, const Cnf& cnf)
{
    solver.turnOffSimplifications();
    ASSERT_TRUE(loadCnf(solver, n, cnf));
}

// Opens a decision level and propagates the decision; false on a conflict.
inline bool decide(Solver& solver, int l)
{
    ++solver.currentDecisionLevel;
    solver.unrollVector.push_back(solver.numberOfAssignedLiterals());
    solver.assignLiteral(lit(l));
    return solver.propagateToFixpoint();
}
}

#endif
