#ifndef DORV_INTERPRETER_H
#define DORV_INTERPRETER_H

#include <climits>
#include <string>
#include "stl/Vector.h"

// One script module whose functions are called by name with integer
// arguments.  A literal crosses as +v / -v, a variable as v; the integers of
// a call are separate positional arguments.  The integers a function
// returns are appended to the output from the last element of the returned
// list to the first.  Every call funnels into callListMethod and
// checkMethod, so an implementation provides only the three pure
// operations.
class Interpreter
{
public:
    virtual ~Interpreter() {}

    virtual void callVoidMethod(const std::string& method_name)
    {
        Vector<int> parameters;
        callVoidMethod(method_name, parameters);
    }
    virtual void callVoidMethod(const std::string& method_name, const Vector<int>& parameters)
    {
        callIntMethod(method_name, parameters);
    }
    virtual void callVoidMethod(const std::string& method_name, int param1)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        callVoidMethod(method_name, parameters);
    }
    virtual void callVoidMethod(const std::string& method_name, int param1, int param2)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        parameters.push_back(param2);
        callVoidMethod(method_name, parameters);
    }
    // An integer and a text argument (a variable and its name).
    virtual void callVoidMethod(const std::string& method_name, int param1, const std::string& param2) = 0;

    virtual int callIntMethod(const std::string& method_name)
    {
        Vector<int> parameters;
        return callIntMethod(method_name, parameters);
    }
    // The one integer the function returned; INT_MAX when it returned none
    // or several.
    virtual int callIntMethod(const std::string& method_name, const Vector<int>& parameters)
    {
        Vector<int> output;
        callListMethod(method_name, parameters, output);
        return output.size() == 1 ? output[0] : INT_MAX;
    }
    virtual int callIntMethod(const std::string& method_name, int param1)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        return callIntMethod(method_name, parameters);
    }
    virtual int callIntMethod(const std::string& method_name, int param1, int param2)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        parameters.push_back(param2);
        return callIntMethod(method_name, parameters);
    }

    virtual void callListMethod(const std::string& method_name, Vector<int>& output)
    {
        Vector<int> parameters;
        callListMethod(method_name, parameters, output);
    }
    virtual void callListMethod(const std::string& method_name, int param1, Vector<int>& output)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        callListMethod(method_name, parameters, output);
    }
    virtual void callListMethod(const std::string& method_name, int param1, int param2, Vector<int>& output)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        parameters.push_back(param2);
        callListMethod(method_name, parameters, output);
    }
    // The one real call: output is not cleared first.
    virtual void callListMethod(const std::string& method_name, const Vector<int>& parameters, Vector<int>& output) = 0;

    // Whether the module has a callable of that name.
    virtual bool checkMethod(const std::string& method_name) const = 0;
};

// The interpreter of one script module by interpreter code: 1 Python, 2 the
// inert one; any other code is the fatal error "Unsupported interpreter".
// Python exists only in the programs that install it (installPythonInterpreter);
// elsewhere code 1 is unsupported too.
Interpreter* createInterpreter(const char* scriptName, unsigned interpreterCode);

typedef Interpreter* (*PythonInterpreterFactory)(const char* scriptName);
void installPythonInterpreter(PythonInterpreterFactory factory);

#endif
