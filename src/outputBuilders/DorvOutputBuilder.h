#ifndef DORV_DORVOUTPUTBUILDER_H
#define DORV_DORVOUTPUTBUILDER_H

#include "outputBuilders/OutputBuilder.h"

// The default format: the banner, then each model as {a, b, c}.
class DorvOutputBuilder : public OutputBuilder
{
public:
    DorvOutputBuilder() : first(true) {}

    void startModel() override;
    void printVariable(Var v, bool isTrue) override;
    void endModel() override;
    void onProgramIncoherent() override;
    void greetings() override;
    void greetingsAsComment() override;

protected:
    bool first;
};

// The default format without the banner.
class SilentOutputBuilder : public DorvOutputBuilder
{
public:
    void greetings() override {}
    void greetingsAsComment() override {}
};

#endif
