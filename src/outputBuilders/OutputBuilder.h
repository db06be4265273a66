#ifndef DORV_OUTPUTBUILDER_H
#define DORV_OUTPUTBUILDER_H

#include <cstdint>
#include <string>

#include "OptimizationLiteralData.h"
#include "util/VariableNames.h"

template<class T> class Vector;

// Process-wide exit code: written only by the output builders and the signal
// handler, returned by main.
extern int EXIT_CODE;

// Printer of models, costs, bounds and verdicts.  Everything goes to standard
// output, each answer as one whole text: a model is gathered from startModel
// to endModel and written then, or, when the run's models have costs, written
// together with its cost line.  So a kill never leaves a model half printed,
// nor a model without its cost.
class OutputBuilder
{
public:
    virtual ~OutputBuilder() {}

    virtual void startModel() = 0;
    virtual void printVariable(Var v, bool isTrue) = 0;
    virtual void endModel() = 0;
    virtual void onProgramIncoherent() = 0;
    virtual void greetings() {}
    // The banner as a DIMACS comment line, in a run that prints the formula
    // in DIMACS form (nothing where the form has no banner).
    virtual void greetingsAsComment() {}
    // "COST", then per level from the highest down: " <cost>@<level + 1>".
    virtual void foundModelOptimization(const Vector<Cost>& costs);
    // "OPTIMUM", exit code 30.
    virtual void optimumFound();
    virtual void foundLowerBound(Cost lowerBound) {}
    // The run ends without a verdict (the search stopped unproven).
    virtual void onNoVerdict() {}
    virtual void onFinish() {}
    // Called from the signal handler: may only write(2) text that is ready.
    virtual void onKill() {}

    // Every model from now on is followed by its costs (an optimization run).
    virtual void setModelsHaveCosts(bool value) { modelsHaveCosts = value; }

protected:
    // Atoms printed by name: true and not hidden.
    static bool isPrintedByName(Var v, bool isTrue) { return isTrue && !VariableNames::isHidden(v); }
    // The costs' line: "COST 2@2 5@1".
    static std::string costsText(const Vector<Cost>& costs);

    // Writes out what text holds, whole, and empties it.
    void emit();
    // At the end of a model: written now, unless its cost line follows.
    void modelComplete() { if(!modelsHaveCosts) emit(); }

    // The answer being gathered.
    std::string text;
    bool modelsHaveCosts = false;
};

#endif
