#ifndef DORV_OUTPUTBUILDER_H
#define DORV_OUTPUTBUILDER_H

#include <cstdint>

#include "OptimizationLiteralData.h"
#include "util/VariableNames.h"

template<class T> class Vector;

// Process-wide exit code: written only by the output builders and the signal
// handler, returned by main.
extern int EXIT_CODE;

// Printer of models, costs, bounds and verdicts.  Everything goes to standard
// output and every finished line is flushed at once.
class OutputBuilder
{
public:
    virtual ~OutputBuilder() {}

    virtual void startModel() = 0;
    virtual void printVariable(Var v, bool isTrue) = 0;
    virtual void endModel() = 0;
    virtual void onProgramIncoherent() = 0;
    virtual void greetings() {}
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

protected:
    // Atoms printed by name: true and not hidden.
    static bool isPrintedByName(Var v, bool isTrue) { return isTrue && !VariableNames::isHidden(v); }
};

#endif
