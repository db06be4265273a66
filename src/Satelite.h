#ifndef DORV_SATELITE_H
#define DORV_SATELITE_H

#include "Clause.h"
#include "Literal.h"
#include "stl/Heap.h"
#include "stl/Vector.h"

#include <algorithm>
#include <vector>

class Solver;
class Clause;

// Orders the candidates of variable elimination: the variable whose two
// occurrence lists give the smallest product comes out first.
class EliminationComparator
{
public:
    explicit EliminationComparator(const Solver& s) : solver(&s) {}
    bool operator()(Var a, Var b) const { return cost(a) < cost(b); }
    unsigned cost(Var v) const;

private:
    const Solver* solver;
};

// The preprocessor: backward subsumption and self-subsuming resolution over
// the occurrence lists of the input clauses, level-0 propagation, and the
// elimination of variables defined by a gate.  It runs once, before the
// search, while the input clauses are still in occurrence lists.
class Satelite
{
public:
    explicit Satelite(Solver& s);
    ~Satelite();
    Satelite(const Satelite&) = delete;
    Satelite& operator=(const Satelite&) = delete;

    // The whole pass; false when the clauses are unsatisfiable.
    bool simplificationsMinisat2();

    // Subsumption and propagation only.
    void disableVariableElimination() { enabledVariableElimination = false; }
    bool isVariableEliminationEnabled() const { return enabledVariableElimination; }

    bool isActive() const { return active; }
    void setActive(bool b) { active = b; }
    unsigned getSubsumptionLimit() const { return subsumptionLimit; }

    // Queues c for backward subsumption unless it already waits there.
    void addClauseToSubsumptionQueue(Clause* c);
    // A unit consequence to assign at the next top-level propagation.
    void addTrueLiteral(Literal lit) { trueLiterals.push_back(lit); }
    // The variables of c must have their clauses queued again.
    void touchVariablesInClause(const Clause* c);

    // Frees the work lists of the pass, which has run once and for all; the
    // preprocessor then only answers what it did.
    void releaseWorkingMemory();

    // Number of variables eliminated by this pass so far.
    unsigned numberOfEliminatedVariables() const { return eliminated; }

private:
    bool backwardSubsumption();
    bool propagateTopLevel();
    // Propagates the trail at level 0 through the occurrence lists.
    bool propagateTrail();
    void gatherTouchedClauses();
    bool tryToEliminate(Var v);
    bool tryToEliminateByDefinition(Var v);
    bool tryToEliminateByDefinition(Literal x);
    bool tryToSubstitute(Literal x, Clause* definition);
    void substitute(Literal x, Clause* definition, Vector<Clause*>& newClauses);
    // True when some clause of occ(lit) other than c has all its literals in c.
    bool isSubsumed(const Clause* c, Literal lit) const;
    bool isSubset(const Clause* candidate, const Clause* c) const;
    // Sorts and deduplicates the resolvent resolventLiterals[start ..]:
    // false (and the resolvent dropped) when it is a tautology, otherwise
    // its end is recorded in resolventEnds.
    bool closeResolvent(unsigned start);
    void deleteClause(Clause* c, Literal owner);
    unsigned occurrences(Literal lit) const;

    // First-in first-out: subsumptionQueue[queueHead ..] are waiting.
    Vector<Clause*> subsumptionQueue;
    unsigned queueHead;
    Solver& solver;
    Vector<bool> touchedVariables;
    Vector<Literal> trueLiterals;
    // Resolvents of a substitution attempt, one after the other.
    Vector<Literal> resolventLiterals;
    Vector<unsigned> resolventEnds;
    // The literals implied by a candidate for elimination by definition.
    Clause workingClause;
    bool ok;
    bool active;
    unsigned numberOfTouched;
    unsigned clauseLimit;
    unsigned subsumptionLimit;
    bool enabledVariableElimination;
    Heap<EliminationComparator> elim_heap;
    unsigned eliminated;
    // Literal index -> workingStamp while the literal is in workingClause, so
    // that testing a clause against it costs the clause's length only.
    std::vector<unsigned> inWorkingClause;
    unsigned workingStamp;
    void markWorkingClause();
};

#endif
