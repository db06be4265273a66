#ifndef DORV_SOFTCLAUSES_H
#define DORV_SOFTCLAUSES_H

#include <cstdint>
#include <vector>
#include "Literal.h"
#include "OptimizationLiteralData.h"

// The soft clauses of a WCNF input as read, kept for the cost of a model as
// the formula defines it: the total weight of the soft clauses that the
// model falsifies.  The engine's cost counts the true relaxation literals
// instead, and a relaxation literal may be true although its clause holds
// by its own literals, so that cost can be higher.
//
// The literals of all clauses lie one after another in one array, each
// clause ended by Literal::null (variable 0 is in no clause); a clause costs
// its literals, the end mark and its weight.  Other inputs store nothing.
class SoftClauses
{
public:
    bool empty() const { return weights.empty(); }

    // A soft clause of weight w over its literals that were undecided when
    // it was read (the false ones can never satisfy it; with none it is
    // always falsified).
    void add(const std::vector<Literal>& clause, uint64_t w)
    {
        literals.insert(literals.end(), clause.begin(), clause.end());
        literals.push_back(Literal::null);
        weights.push_back(w);
    }

    // The weight of the clauses none of whose literals isTrue holds.
    template<class IsTrue>
    Cost falsifiedWeight(IsTrue isTrue) const
    {
        Cost cost = 0;
        const Literal* lit = literals.data();
        for(uint64_t w : weights)
        {
            bool satisfied = false;
            for(; *lit != Literal::null; ++lit)
                if(!satisfied && isTrue(*lit)) satisfied = true;
            ++lit;
            if(!satisfied) cost += w;
        }
        return cost;
    }

private:
    std::vector<Literal> literals;
    std::vector<uint64_t> weights;
};

#endif
