#ifndef DORV_MYPYTHONINTERPRETER_H
#define DORV_MYPYTHONINTERPRETER_H

#include "heuristic/interpreters/Interpreter.h"

struct _object;

// A script module run by the embedded Python interpreter.  Modules are
// looked up in the working directory.  The interpreter is shared by every
// module of the process: it starts before the first import and stops once
// the last module is released.
class MyPythonInterpreter : public Interpreter
{
public:
    // Imports the module of that exact name; a module that cannot be
    // imported is a fatal error.
    explicit MyPythonInterpreter(const char* filename);
    ~MyPythonInterpreter() override;
    MyPythonInterpreter(const MyPythonInterpreter&) = delete;
    MyPythonInterpreter& operator=(const MyPythonInterpreter&) = delete;

    using Interpreter::callVoidMethod;
    using Interpreter::callListMethod;
    void callVoidMethod(const std::string& method_name, int param1, const std::string& param2) override;
    void callListMethod(const std::string& method_name, const Vector<int>& parameters, Vector<int64_t>& output) override;
    bool checkMethod(const std::string& method_name) const override;

    // Number of modules held by the process; the interpreter runs while it
    // is not 0.
    static unsigned numberOfModules() { return modules; }

private:
    // The callable attribute of that name, or null after reporting that it
    // is missing.
    _object* findMethod(const std::string& method_name) const;

    _object* pModule;
    static unsigned modules;
};

// The bridge is built as a shared module of its own, so that a run without
// scripts never maps libpython: dorv-script opens it on the first script it
// runs and calls this entry point, which imports the module scriptName.
extern "C" Interpreter* dorvCreatePythonInterpreter(const char* scriptName);
#define DORV_PYTHON_ENTRY_POINT "dorvCreatePythonInterpreter"

#endif
