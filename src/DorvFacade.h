#ifndef DORV_DORVFACADE_H
#define DORV_DORVFACADE_H

#include "Solver.h"

class DimacsOutputBuilder;

// The front end: the engine, the reading of standard input (the first
// non-blank character chooses the reader) and the mode of the run: printing
// the program, a query, a weak-constraint algorithm or the enumeration of
// answer sets.  The options reach the engine through its setters.
class DorvFacade
{
public:
    DorvFacade();

    void readInput();
    void solve();

    void setMinisatPolicy() { solver.setMinisatHeuristic(); }
    void setOutputPolicy(unsigned policy);
    void setRestartsPolicy(unsigned policy, unsigned threshold);
    void setMaxModels(unsigned n) { maxModels = n; }
    void setPrintProgram(bool b) { printProgram = b; }
    void setPrintDimacs(bool b) { printDimacs = b; }
    void setWeakConstraintsAlgorithm(unsigned alg) { weakConstraintsAlg = alg; }
    void setDisjCoresPreprocessing(bool b) { disjCoresPreprocessing = b; }
    void setQueryAlgorithm(unsigned alg) { queryAlgorithm = alg; }
    void setExchangeClauses(bool b) { solver.setExchangeClauses(b); }
    void setMinimizeUnsatCore(bool b) { solver.setMinimizeUnsatCore(b); }
    // Print the banner once the input has been read (rather than before).
    void setGreetingsAfterReading(bool b) { greetingsAfterReading = b; }
    // The line written to standard error when the decision heuristic gave no
    // decision and the run ends without a verdict.
    void setNoDecisionMessage(const char* m) { noDecisionMessage = m; }
    static const char* const NO_DECISION_MESSAGE;

    Solver& getSolver() { return solver; }
    unsigned getNumberOfModels() const { return numberOfModels; }
    unsigned getMaxModels() const { return maxModels; }
    bool getPrintProgram() const { return printProgram; }
    bool getPrintDimacs() const { return printDimacs; }
    unsigned getWeakConstraintsAlgorithm() const { return weakConstraintsAlg; }
    bool getDisjCoresPreprocessing() const { return disjCoresPreprocessing; }
    unsigned getQueryAlgorithm() const { return queryAlgorithm; }

private:
    // Installs b in the engine with the kill signals held back, so that the
    // signal handler never meets the builder being replaced.
    void installOutputBuilder(OutputBuilder* b);
    DimacsOutputBuilder* readDimacs();
    // The installed builder's banner.
    void greetings();
    // True when the enumeration ended with the answer sets it was asked for
    // or with a proof that there are no more; false when a search stopped
    // without one.
    bool enumerateModels();
    void solveWeakConstraints();
    void solveQuery();

    Solver solver;
    unsigned numberOfModels;
    unsigned maxModels;
    bool printProgram;
    bool printDimacs;
    unsigned weakConstraintsAlg;
    bool disjCoresPreprocessing;
    unsigned queryAlgorithm;
    bool greetingsAfterReading = false;
    const char* noDecisionMessage = NO_DECISION_MESSAGE;
};

// The one facade of the process, for the signal handler.
extern DorvFacade* dorvFacadePointer;

#endif
