#ifndef DORV_COMPETITIONOUTPUTBUILDER_H
#define DORV_COMPETITIONOUTPUTBUILDER_H

#include "outputBuilders/OutputBuilder.h"

// "ANSWER", then the true atoms as "a. b. "; "INCONSISTENT" without a model.
// Sets the exit codes 10 and 20.
class CompetitionOutputBuilder : public OutputBuilder
{
public:
    // The atom as "name. " at the end of text when it is true and named.
    static void appendAtom(std::string& text, Var v, bool isTrue);

    void startModel() override;
    void printVariable(Var v, bool isTrue) override;
    void endModel() override;
    void onProgramIncoherent() override;
};

// As the competition format with the header "ANSWER SET FOUND", and no exit codes.
class ThirdCompetitionOutputBuilder : public OutputBuilder
{
public:
    void startModel() override;
    void printVariable(Var v, bool isTrue) override;
    void endModel() override;
    void onProgramIncoherent() override;
};

#endif
