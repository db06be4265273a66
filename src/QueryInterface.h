#ifndef DORV_QUERYINTERFACE_H
#define DORV_QUERYINTERFACE_H

#include "Literal.h"
#include "stl/Vector.h"

class Clause;
class Solver;

// Codes of the algorithms for cautious consequences.
const unsigned QUERY_OVERESTIMATE_REDUCTION = 1;
const unsigned QUERY_ITERATIVE_COHERENCE_TESTING = 2;

// The cautious consequences of the program: the named atoms true in every
// answer set.  The true named atoms of a first answer set are the
// candidates; further searches drop the candidates that some answer set
// makes false and prove the others, which are printed as one model through
// the engine's output builder.
class QueryInterface
{
public:
    explicit QueryInterface(Solver& s);

    // The whole query, output included; algorithm is one of the codes above.
    void computeCautiousConsequences(unsigned algorithm);

private:
    // One search without assumptions; true when it found an answer set.
    bool computeFirstModel();
    void computeCandidates();
    // One search under the negation of each candidate in turn.
    void iterativeCoherenceTesting();
    // Searches for an answer set that makes some remaining candidate false.
    void overestimateReduction();
    // Keeps the candidates that the model on the trail makes true.
    void reduceCandidates();
    // The clause that at least one remaining candidate is false, built from
    // the model on the trail (which also reduces the candidates).
    Clause* computeClauseFromCandidates();
    void addAnswer(Var v);
    void addRemainingCandidatesAsAnswers();
    void printCandidates() const;
    void printAnswers();
    // Records an interrupted search; true when result is one.
    bool wasInterrupted(unsigned result);

    Vector<unsigned> candidates;
    Vector<unsigned> answers;
    Solver& solver;
    // A search hit a limit: whatever is still a candidate is unproven, so
    // no set of consequences can be printed.
    bool interrupted;
};

#endif
