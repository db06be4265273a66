#ifndef DORV_MYPERLINTERPRETER_H
#define DORV_MYPERLINTERPRETER_H

#include "heuristic/interpreters/Interpreter.h"

// Interpreter code 2: an interpreter that is never used by the command
// line.  Every call does nothing and no function exists.
class MyPerlInterpreter : public Interpreter
{
public:
    using Interpreter::callVoidMethod;
    using Interpreter::callListMethod;
    void callVoidMethod(const std::string&, int, const std::string&) override {}
    void callListMethod(const std::string&, const Vector<int>&, Vector<int64_t>&) override {}
    bool checkMethod(const std::string&) const override { return false; }
};

#endif
