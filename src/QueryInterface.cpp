/*
 * Shrinks an overestimate of the certain atoms until each one is proven or dropped. The first
 * model splits its true named atoms into answers, already fixed at decision level 0, and
 * candidates. One strategy then assumes a single candidate false per search, the other adds a
 * clause asking that some candidate be false; both keep only what a new model leaves true. Models
 * are read from the trail, so every reduction must run before the unroll to level 0. An
 * interrupted search suppresses the final printing.
 */
#include "QueryInterface.h"

#include <iostream>
#include <vector>

#include "Clause.h"
#include "Solver.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/ErrorMessage.h"
#include "util/Options.h"
#include "util/VariableNames.h"

QueryInterface::QueryInterface(Solver& s) : solver(s), interrupted(false) {}

void QueryInterface::computeCautiousConsequences(unsigned algorithm)
{
    if(algorithm != QUERY_OVERESTIMATE_REDUCTION && algorithm != QUERY_ITERATIVE_COHERENCE_TESTING)
        ErrorMessage::errorGeneric("Inserted invalid algorithm for query answering.");

    if(!computeFirstModel()) {
        // An interrupted first search says nothing about the program.
        if(!interrupted)
            solver.getOutputBuilder()->onProgramIncoherent();
        return;
    }
    computeCandidates();
    if(algorithm == QUERY_OVERESTIMATE_REDUCTION)
        overestimateReduction();
    else
        iterativeCoherenceTesting();
    if(!interrupted)
        printAnswers();
}

bool QueryInterface::computeFirstModel()
{
    unsigned result = solver.solve();
    wasInterrupted(result);
    return result == COHERENT;
}

void QueryInterface::computeCandidates()
{
    // Variable 0 is skipped because index 0 is reserved for the null and conflict literals.
    for(Var v = 1; v < solver.numberOfVariables(); ++v) {
        if(VariableNames::isHidden(v) || !solver.isTrue(v))
            continue;
        if(solver.getDecisionLevel(v) == 0)
            addAnswer(v);
        else
            candidates.push_back(v);
    }
}

void QueryInterface::iterativeCoherenceTesting()
{
    solver.unrollToZero();
    std::vector<Literal> assumptions;
    while(!candidates.empty()) {
        Var v = candidates.back();
        // Earlier searches may have fixed v at level 0, which settles it without another search.
        if(solver.isAssigned(v) && solver.getDecisionLevel(v) == 0) {
            candidates.pop_back();
            if(solver.isTrue(v))
                addAnswer(v);
            continue;
        }
        assumptions.push_back(Literal(v, NEGATIVE));
        unsigned result = solver.solve(assumptions);
        // The model makes v false, so at least v is dropped. With candidates 3, 5, 7 and 7 assumed
        // false, a model where only 3 is true leaves just 3.
        if(result == COHERENT)
            reduceCandidates();
        else if(wasInterrupted(result))
            return;
        else {
            candidates.pop_back();
            addAnswer(v);
        }
        solver.unrollToZero();
        assumptions.clear();
    }
}

void QueryInterface::overestimateReduction()
{
    // The clause is built from the model's values, so it must come before the unroll.
    Clause* k = computeClauseFromCandidates();
    solver.unrollToZero();
    for(;;) {
        // The engine deletes a clause of up to two literals when it is added.
        bool watched = k->size() >= 3;
        if(!solver.addClauseRuntime(k)) {
            addRemainingCandidatesAsAnswers();
            return;
        }
        unsigned result = solver.solve();
        if(wasInterrupted(result))
            return;
        // No answer set falsifies any remaining candidate, so all of them are certain. Otherwise
        // the clause forces at least one candidate out per round, which bounds the loop.
        if(result != COHERENT) {
            addRemainingCandidatesAsAnswers();
            return;
        }
        // The model falsifies some candidate; the next clause over the
        // candidates that are left implies this one, so it stops watching.
        if(watched) {
            solver.getWatchedList((*k)[0]).findAndRemove(k);
            solver.getWatchedList((*k)[1]).findAndRemove(k);
        }
        k = computeClauseFromCandidates();
        solver.unrollToZero();
    }
}

void QueryInterface::reduceCandidates()
{
    unsigned j = 0;
    for(unsigned i = 0; i < candidates.size(); ++i) {
        Var c = candidates[i];
        if(!solver.isTrue(c))
            continue;
        if(solver.getDecisionLevel(c) == 0)
            addAnswer(c);
        else
            candidates[j++] = c;
    }
    candidates.shrink(j);
    printCandidates();
}

Clause* QueryInterface::computeClauseFromCandidates()
{
    Clause* clause = solver.newClause(candidates.size());
    // overestimateReduction still reads a clause of three or more literals after the search, to
    // detach its watches, so it has to survive until then.
    clause->setCanBeDeleted(false);
    unsigned j = 0;
    for(unsigned i = 0; i < candidates.size(); ++i) {
        Var c = candidates[i];
        if(!solver.isTrue(c))
            continue;
        // A candidate true at level 0 can no longer become false, so it is an answer and its
        // negation would add nothing to the clause.
        if(solver.getDecisionLevel(c) == 0) {
            addAnswer(c);
            continue;
        }
        // Compacts in place: j never passes i, so no unread candidate is overwritten.
        candidates[j++] = c;
        clause->addLiteral(Literal(c, NEGATIVE));
    }
    candidates.shrink(j);
    printCandidates();
    return clause;
}

void QueryInterface::addAnswer(Var v)
{
    if(dorv::Options::queryVerbosity >= 1)
        std::cout << "Certain answer: " << VariableNames::getName(v) << std::endl;
    answers.push_back(v);
}

void QueryInterface::addRemainingCandidatesAsAnswers()
{
    for(unsigned i = 0; i < candidates.size(); ++i)
        addAnswer(candidates[i]);
    candidates.clear();
}

void QueryInterface::printCandidates() const
{
    if(dorv::Options::queryVerbosity > 1)
        std::cout << "Number of possible answers: " << candidates.size() << std::endl;
}

void QueryInterface::printAnswers()
{
    OutputBuilder* output = solver.getOutputBuilder();
    output->startModel();
    for(unsigned i = 0; i < answers.size(); ++i)
        output->printVariable(answers[i], true);
    output->endModel();
}

bool QueryInterface::wasInterrupted(unsigned result)
{
    // The flag is only ever set, so one interrupted search marks the whole query as incomplete.
    if(result == INTERRUPTED)
        interrupted = true;
    return result == INTERRUPTED;
}
