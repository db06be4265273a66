/*
 * Lets tests compare the engine with exhaustive search: randomCnf() makes clauses of signed
 * integers, loadCnf() feeds them to a Solver, satisfies() checks the assignment it ends with, and
 * bruteForceSatisfiable() gives an independent verdict.
 */
#ifndef DORV_TESTS_CNFTESTUTIL_H
#define DORV_TESTS_CNFTESTUTIL_H

#include <random>
#include <vector>
#include "Solver.h"

typedef std::vector<std::vector<int> > Cnf;

// Loads a clause set into a fresh engine the way a reader does and hands
// it over to the search.  False when the input is already contradictory.
inline bool loadCnf(Solver& solver, unsigned numberOfVariables, const Cnf& cnf)
{
    for(unsigned i = 0; i < numberOfVariables; ++i) solver.addVariable();
    for(const std::vector<int>& clause : cnf) {
        Clause* c = solver.newClause(clause.size());
        for(int lit : clause) c->addLiteral(Literal::createLiteralFromInt(lit));
        if(!solver.cleanAndAddClause(c)) return false;
    }
    return solver.preprocessing();
}

// An undefined literal does not count as true, so a partial assignment can fail.
inline bool satisfies(const Solver& solver, const Cnf& cnf)
{
    for(const std::vector<int>& clause : cnf) {
        bool sat = false;
        for(int lit : clause) sat = sat || solver.isTrue(Literal::createLiteralFromInt(lit));
        if(!sat) return false;
    }
    return true;
}

// Bit v - 1 of m is the value of variable v: m = 5 makes 1 and 3 true and 2 false. n must stay
// below 64, and small in practice.
inline bool bruteForceSatisfiable(unsigned n, const Cnf& cnf)
{
    for(uint64_t m = 0; m < (uint64_t(1) << n); ++m) {
        bool all = true;
        for(const std::vector<int>& clause : cnf) {
            bool sat = false;
            for(int lit : clause) {
                bool value = (m >> (std::abs(lit) - 1)) & 1;
                if((lit > 0) == value) { sat = true; break; }
            }
            if(!sat) { all = false; break; }
        }
        if(all) return true;
    }
    return false;
}

// Variables are drawn independently, so a clause may repeat a literal or hold both signs.
inline Cnf randomCnf(std::mt19937& rng, unsigned n, unsigned m, unsigned k)
{
    Cnf cnf;
    std::uniform_int_distribution<int> var(1, n), sign(0, 1);
    for(unsigned i = 0; i < m; ++i) {
        std::vector<int> clause;
        for(unsigned j = 0; j < k; ++j) clause.push_back(sign(rng) ? var(rng) : -var(rng));
        cnf.push_back(clause);
    }
    return cnf;
}

#endif
