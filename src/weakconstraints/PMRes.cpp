#include "weakconstraints/PMRes.h"

#include "Clause.h"
#include "Solver.h"

bool PMRes::foundUnsat()
{
    if(!stampCore()) return false;

    uint64_t m = computeMinWeight();
    incrementLb(m);
    solver.foundLowerBound(lb_);

    unsigned n = solver.numberOfOptimizationLiterals(level_);
    // A core entry true at level 0 satisfies the core by itself and is paid
    // by every model: only the entries fixed at level 0 leave the level
    // then, and the others stay soft with their whole weight.  Relaxing
    // them without that entry would give away m for every model in which
    // one of them is true.
    bool trivial = false;
    for(unsigned i = 0; i < n && !trivial; ++i)
    {
        const OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        if(!data.removed && visited(data.lit) && solver.isTrue(data.lit)) trivial = true;
    }

    Clause* coreClause = solver.newClause();
    std::vector<Literal> complements;
    Cost atZero = 0;
    for(unsigned i = 0; i < n; ++i)
    {
        OptimizationLiteralData& data = solver.getOptimizationLiteral(level_, i);
        if(data.removed || !visited(data.lit)) continue;
        Literal lit = data.lit;
        uint64_t w = data.weight;
        if(solver.getDecisionLevel(lit) == 0 && !solver.isUndefined(lit))
        {
            data.removed = 1;
            // Only a true literal costs anything.
            if(solver.isTrue(lit)) atZero += w;
            continue;
        }
        if(trivial) continue;
        data.removed = 1;
        coreClause->addLiteral(lit);
        complements.push_back(lit.getOppositeLiteral());
        if(w > m) solver.addOptimizationLiteral(lit, w - m, level_, true);
    }

    if(coreClause->size() == 0)
    {
        Clause::destroy(coreClause);
        if(atZero > m) lb_ += atZero - m;
        return true;
    }
    solver.addClauseRuntime(coreClause);
    addAuxClausesCompressed(complements, m);
    return true;
}

bool PMRes::addAuxClausesCompressed(const std::vector<Literal>& complements, uint64_t m)
{
    unsigned k = complements.size();
    // chain[j] is true exactly when one of the core literals j..k-1 is.
    std::vector<Literal> chain(k, Literal::null);
    for(unsigned j = 1; j + 1 < k; ++j) chain[j] = Literal(addAuxVariable(), POSITIVE);
    if(k == 1) return true;
    chain[k - 1] = complements[k - 1].getOppositeLiteral();

    for(unsigned i = 0; i + 1 < k; ++i)
    {
        // Core literal i and one after it: one relaxation literal pays m.
        Clause* relaxed = solver.newClause(3);
        relaxed->addLiteral(complements[i]);
        relaxed->addLiteral(chain[i + 1].getOppositeLiteral());
        Var r = relaxClause(relaxed);
        solver.addOptimizationLiteral(Literal(r, POSITIVE), m, level_, true);
        if(!solver.addClauseRuntime(relaxed)) return false;

        if(i + 2 < k)
        {
            unsigned j = i + 1;
            Literal y = chain[j];
            Clause* first = solver.newClause(2);
            first->addLiteral(y);
            first->addLiteral(complements[j]);
            if(!solver.addClauseRuntime(first)) return false;
            Clause* second = solver.newClause(2);
            second->addLiteral(y);
            second->addLiteral(chain[j + 1].getOppositeLiteral());
            if(!solver.addClauseRuntime(second)) return false;
            Clause* third = solver.newClause(3);
            third->addLiteral(y.getOppositeLiteral());
            third->addLiteral(complements[j].getOppositeLiteral());
            third->addLiteral(chain[j + 1]);
            if(!solver.addClauseRuntime(third)) return false;
        }
    }
    return true;
}

Var PMRes::relaxClause(Clause* clause)
{
    Var r = addAuxVariable();
    clause->addLiteral(Literal(r, POSITIVE));
    return r;
}
