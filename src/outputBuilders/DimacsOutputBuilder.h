#ifndef DORV_DIMACSOUTPUTBUILDER_H
#define DORV_DIMACSOUTPUTBUILDER_H

#include "outputBuilders/OutputBuilder.h"

// The DIMACS format: "s" verdict lines, "c" comments, "v" values of the
// input variables, "o" costs.
class DimacsOutputBuilder : public OutputBuilder
{
public:
    DimacsOutputBuilder() : numberOfModels(0), maxsat(false) {}

    void startModel() override;
    void printVariable(Var v, bool isTrue) override;
    void endModel() override;
    void onProgramIncoherent() override;
    void greetings() override;
    void greetingsAsComment() override;
    void foundModelOptimization(const Vector<Cost>& costs) override;
    void optimumFound() override;
    // A bound is no solution: it is a comment, never an "o" line.
    void foundLowerBound(Cost lowerBound) override;
    // "s UNKNOWN", unless a verdict line was printed already.
    void onNoVerdict() override;

    void setMaxsat(bool value) { maxsat = value; }
    bool isMaxsat() const { return maxsat; }

private:
    unsigned numberOfModels;
    bool maxsat;
};

#endif
