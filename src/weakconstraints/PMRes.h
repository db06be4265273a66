#ifndef DORV_PMRES_H
#define DORV_PMRES_H

#include "weakconstraints/Oll.h"

class Clause;

// Core-guided optimization with the driver of oll; a core is relaxed in the
// manner of MaxSAT resolution: one new soft literal per core literal but
// one, tied to the core by a chain of compressed clauses.
class PMRes : public Oll
{
public:
    explicit PMRes(Solver& s) : Oll(s) {}
    ~PMRes() override {}

    bool foundUnsat() override;

protected:
    // The chain and relaxation clauses over b_0..b_(k-1), the complements of
    // the core literals; false as soon as one clause cannot be added.
    bool addAuxClausesCompressed(const std::vector<Literal>& complements, uint64_t m);
    // Appends a new auxiliary variable to the clause and returns it.
    Var relaxClause(Clause* clause);
};

#endif
