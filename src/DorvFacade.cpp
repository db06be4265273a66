#include "DorvFacade.h"

#include <iostream>

#include "input/Dimacs.h"
#include "input/GringoNumericFormat.h"
#include "outputBuilders/CompetitionOutputBuilder.h"
#include "outputBuilders/DimacsOutputBuilder.h"
#include "outputBuilders/DorvOutputBuilder.h"
#include "outputBuilders/MultiOutputBuilder.h"
#include "util/ErrorMessage.h"
#include "util/Options.h"
#include "util/StandardOutput.h"

DorvFacade* dorvFacadePointer = nullptr;

const char* const DorvFacade::NO_DECISION_MESSAGE =
    "The search stopped: the decision heuristic gave no decision while variables were unassigned, so no verdict was reached.";

DorvFacade::DorvFacade()
    : numberOfModels(0), maxModels(1), printProgram(false), printDimacs(false), weakConstraintsAlg(0),
      disjCoresPreprocessing(false), queryAlgorithm(0)
{
}

void DorvFacade::installOutputBuilder(OutputBuilder* b)
{
    StandardOutput::holdSignals();
    solver.setOutputBuilder(b);
    StandardOutput::releaseSignals();
}

void DorvFacade::setOutputPolicy(unsigned policy)
{
    switch (policy) {
        case dorv::OUTPUT_COMPETITION:
            installOutputBuilder(new CompetitionOutputBuilder());
            break;
        case dorv::OUTPUT_DIMACS:
            installOutputBuilder(new DimacsOutputBuilder());
            break;
        case dorv::OUTPUT_SILENT:
            installOutputBuilder(new SilentOutputBuilder());
            break;
        case dorv::OUTPUT_THIRD_COMPETITION:
            installOutputBuilder(new ThirdCompetitionOutputBuilder());
            break;
        case dorv::OUTPUT_MULTI:
            installOutputBuilder(new MultiOutputBuilder());
            break;
        default:
            installOutputBuilder(new DorvOutputBuilder());
            break;
    }
}

void DorvFacade::setRestartsPolicy(unsigned policy, unsigned threshold)
{
    // Policy 1 alone passes false; every other number, 0 included, passes true.
    solver.setRestart(new Restart(threshold, policy != 1));
}

void DorvFacade::readInput()
{
    dorv::stats::startPhase(dorv::stats::READ);
    char first = 0;
    std::cin >> first;
    if (std::cin.fail()) {
        if (!std::cin.eof())
            ErrorMessage::errorDuringParsing("Unexpected symbol.");
        ErrorMessage::errorDuringParsing("The input is empty.");
    }
    // The first character chooses the reader, and DIMACS input the DIMACS
    // output form, which is in place when parsing starts.
    bool dimacsInput = first == 'c' || first == 'p';
    DimacsOutputBuilder* builder = nullptr;
    if (dimacsInput) {
        builder = new DimacsOutputBuilder();
        installOutputBuilder(builder);
    }
    solver.getChoiceHeuristic()->onStartingParsing();
    std::cin.putback(first);

    if (dimacsInput) {
        if (!greetingsAfterReading)
            greetings();
        Dimacs dimacs(solver);
        dimacs.parse();
        if (dimacs.isMaxsat())
            builder->setMaxsat(true);
    }
    else {
        if (!greetingsAfterReading)
            greetings();
        GringoNumericFormat reader(solver);
        reader.parse();
    }
    if (greetingsAfterReading)
        greetings();
}

void DorvFacade::greetings()
{
    // A formula printed in DIMACS form stays DIMACS: the banner is a comment.
    if (printDimacs)
        solver.getOutputBuilder()->greetingsAsComment();
    else
        solver.getOutputBuilder()->greetings();
}

void DorvFacade::solve()
{
    if (printProgram) {
        solver.printProgram();
        return;
    }
    dorv::stats::startPhase(dorv::stats::PREPROCESS);
    bool consistent = solver.preprocessing();
    dorv::stats::startPhase(dorv::stats::SEARCH);
    if (!consistent) {
        solver.getOutputBuilder()->onProgramIncoherent();
        return;
    }
    if (printDimacs) {
        solver.printDimacs();
        return;
    }
    if (queryAlgorithm != 0)
        solveQuery();
    else {
        solver.getChoiceHeuristic()->onStartingSolver(solver.numberOfVariables() - 1, solver.numberOfClauses());
        if (solver.isOptimizationProblem())
            solveWeakConstraints();
        else if (enumerateModels() && numberOfModels == 0)
            solver.getOutputBuilder()->onProgramIncoherent();
    }
    // What was printed stays; the verdict the search did not reach is not
    // printed.
    if (solver.heuristicGaveUp()) {
        std::cerr << noDecisionMessage << std::endl;
        solver.getOutputBuilder()->onNoVerdict();
    }
}

bool DorvFacade::enumerateModels()
{
    for (;;) {
        unsigned result = solver.solve();
        if (result == INCOHERENT)
            return true;
        if (result != COHERENT)
            return false;
        if (!solver.lateHeuristicEvents())
            solver.getChoiceHeuristic()->onAnswerSet();
        solver.printAnswerSet();
        if (solver.lateHeuristicEvents())
            solver.getChoiceHeuristic()->onAnswerSet();
        // The count is raised before the test: with a maximum of 2, the first model gives 1 and
        // the search goes on, the second gives 2 and ends it without another blocking clause.
        if (++numberOfModels >= maxModels)
            return true;
        if (!solver.addClauseFromModelAndRestart())
            return true;
    }
}
