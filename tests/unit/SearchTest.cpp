/*
 * Solves 600 small random formulas and compares each verdict with exhaustive search; a coherent
 * answer must also assign all variables and satisfy the clauses.
 */
#include <gtest/gtest.h>
#include "CnfTestUtil.h"

// Random formulas of every hardness, checked against exhaustive search.
TEST(Search, RandomFormulasAgreeWithBruteForce)
{
    std::mt19937 rng(12345);
    unsigned sat = 0, unsat = 0;
    for(unsigned round = 0; round < 600; ++round) {
        unsigned n = 3 + round % 14;
        unsigned k = 2 + round % 3;
        // Longer clauses get more of them per variable, so both verdicts turn up: k = 3 with n =
        // 10 gives 40 to 50.
        unsigned m = n * (k == 2 ? 1 : k == 3 ? 4 : 9) + rng() % (n + 1);
        Cnf cnf = randomCnf(rng, n, m, k);
        Solver solver;
        bool expected = bruteForceSatisfiable(n, cnf);
        bool result = loadCnf(solver, n, cnf) && solver.solve() == COHERENT;
        ASSERT_EQ(expected, result) << "round " << round;
        if(result) {
            ASSERT_TRUE(solver.allVariablesAssigned());
            ASSERT_TRUE(satisfies(solver, cnf)) << "round " << round;
            ++sat;
        }
        else
            ++unsat;
    }
    EXPECT_GT(sat, 100u);
    EXPECT_GT(unsat, 100u);
}
