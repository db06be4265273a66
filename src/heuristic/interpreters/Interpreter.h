#ifndef DORV_INTERPRETER_H
#define DORV_INTERPRETER_H

#include <climits>
#include <cstdint>
#include <string>
#include "Literal.h"
#include "stl/Vector.h"

// One script module whose functions are called by name with integer
// arguments.  A literal crosses as +v / -v, a variable as v; the integers of
// a call are separate positional arguments.  The integers a function
// returns are appended to the output from the last element of the returned
// list to the first.  Every call funnels into callListMethod and
// checkMethod, so an implementation provides only the three pure
// operations.  A script function that raises ends the process with the
// script's traceback and a fatal error: a script whose event or answer got
// lost would steer the search wrongly without a word.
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

    virtual int64_t callIntMethod(const std::string& method_name)
    {
        Vector<int> parameters;
        return callIntMethod(method_name, parameters);
    }
    // The one integer the function returned; INT_MAX when it returned none
    // or several.
    virtual int64_t callIntMethod(const std::string& method_name, const Vector<int>& parameters)
    {
        Vector<int64_t> output;
        callListMethod(method_name, parameters, output);
        return output.size() == 1 ? output[0] : INT_MAX;
    }
    virtual int64_t callIntMethod(const std::string& method_name, int param1)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        return callIntMethod(method_name, parameters);
    }
    virtual int64_t callIntMethod(const std::string& method_name, int param1, int param2)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        parameters.push_back(param2);
        return callIntMethod(method_name, parameters);
    }

    virtual void callListMethod(const std::string& method_name, Vector<int64_t>& output)
    {
        Vector<int> parameters;
        callListMethod(method_name, parameters, output);
    }
    virtual void callListMethod(const std::string& method_name, int param1, Vector<int64_t>& output)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        callListMethod(method_name, parameters, output);
    }
    virtual void callListMethod(const std::string& method_name, int param1, int param2, Vector<int64_t>& output)
    {
        Vector<int> parameters;
        parameters.push_back(param1);
        parameters.push_back(param2);
        callListMethod(method_name, parameters, output);
    }
    // The one real call: output is not cleared first.
    virtual void callListMethod(const std::string& method_name, const Vector<int>& parameters, Vector<int64_t>& output) = 0;

    // Whether the module has a callable of that name.
    virtual bool checkMethod(const std::string& method_name) const = 0;
};

// The variable number |x| of a script integer x, for any x.
inline uint64_t scriptVariable(int64_t x) { return x < 0 ? 0u - static_cast<uint64_t>(x) : static_cast<uint64_t>(x); }

// The literal of a script integer whose variable exists: negative when x <= 0.
inline Literal scriptLiteral(int64_t x) { return Literal::createLiteralFromInt(static_cast<int>(x)); }

// The interpreter of one script module by interpreter code: 1 Python, 2 the
// inert one; any other code is the fatal error "Unsupported interpreter".
// Python exists only in the programs that install it (installPythonInterpreter);
// elsewhere code 1 is unsupported too.
Interpreter* createInterpreter(const char* scriptName, unsigned interpreterCode);

typedef Interpreter* (*PythonInterpreterFactory)(const char* scriptName);
void installPythonInterpreter(PythonInterpreterFactory factory);

#endif
