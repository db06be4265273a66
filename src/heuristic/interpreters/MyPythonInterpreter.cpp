/*
 * Runs the functions of a script module through the CPython C API and turns what they return into
 * 64-bit integers. The constructor starts Python for the first module and imports the script; a
 * call then looks its function up with findMethod, packs the arguments into a tuple and hands both
 * to call, which gives back the result or ends the process. The destructor drops the module and
 * stops Python once the shared count is back at 0.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "heuristic/interpreters/MyPythonInterpreter.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include "util/ErrorMessage.h"

unsigned MyPythonInterpreter::modules = 0;

namespace {

void flushStream(const char* name)
{
    // PySys_GetObject lends its reference, so the stream is not released here, while the result of
    // flush is owned and must be.
    PyObject* stream = PySys_GetObject(name);
    if(stream == nullptr || stream == Py_None) return;
    PyObject* result = PyObject_CallMethod(stream, "flush", nullptr);
    Py_XDECREF(result);
    // A flush that raised must not leave its exception pending for the next Python call to trip
    // over.
    PyErr_Clear();
}

// What the scripts printed goes out before the engine's own words.
void flushScriptStreams()
{
    flushStream("stdout");
    flushStream("stderr");
}

// Python's report of the pending exception, with its traceback, on standard
// error.  A script asking to exit (SystemExit) is reported like any other
// exception: it must not end the process with the script's status.
void printPendingError()
{
    if(PyErr_Occurred() == nullptr) return;
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // PyErr_Fetch hands over the three references and clears the indicator. Normalizing makes
    // value a real exception instance, which the traceback can then be attached to. PyErr_Print
    // would exit the process on SystemExit; PyErr_Display only writes.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if(value != nullptr && traceback != nullptr) PyException_SetTraceback(value, traceback);
    if(type != nullptr) PyErr_Display(type, value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    PyErr_Clear();
    flushScriptStreams();
}

[[noreturn]] void fatal(const std::string& message)
{
    flushScriptStreams();
    ErrorMessage::errorGeneric(message);
}

// An integer item or result, at its full width.  An integer beyond 64 bits
// is fatal: cut to fewer bits it would name another literal or value.
bool readInteger(const std::string& method_name, PyObject* item, int64_t& value)
{
    // Python's bool is a kind of int, so True passes as 1. Anything else is refused without an
    // error, and the caller decides what that means.
    if(!PyLong_Check(item)) return false;
    int overflow = 0;
    long long v = PyLong_AsLongLongAndOverflow(item, &overflow);
    // -1 is both a valid value and the error mark, so it counts as a failure only with an
    // exception pending.
    if(overflow != 0 || (v == -1 && PyErr_Occurred() != nullptr)) {
        PyErr_Clear();
        std::string text = "?";
        if(PyObject* digits = PyObject_Str(item)) {
            // The UTF-8 buffer belongs to digits and has to be copied into text before digits is
            // released.
            if(const char* utf8 = PyUnicode_AsUTF8(digits)) text = utf8;
            Py_DECREF(digits);
        }
        PyErr_Clear();
        fatal("Method " + method_name + " returned the integer " + text + ", which does not fit 64 bits.");
    }
    value = static_cast<int64_t>(v);
    return true;
}

// The result of a script function; a function that raised is fatal.
PyObject* call(const std::string& method_name, PyObject* function, PyObject* arguments)
{
    // Takes over the caller's references to function and arguments, so neither may be used
    // afterwards. The result is a new reference that the caller must release, and it is never
    // null.
    PyObject* result = PyObject_CallObject(function, arguments);
    Py_DECREF(arguments);
    Py_DECREF(function);
    if(result == nullptr) {
        printPendingError();
        fatal("Method " + method_name + " raised an exception.");
    }
    return result;
}

}

MyPythonInterpreter::MyPythonInterpreter(const char* filename) : pModule(nullptr)
{
    if(modules == 0) {
        // Python reads PYTHONPATH while it starts, so the variable has to be set first; a value
        // the user had set is overwritten.
        setenv("PYTHONPATH", ".", 1);
        // The engine's own signal handlers stay in charge.
        Py_InitializeEx(0);
    }
    ++modules;
    PyObject* name = PyUnicode_DecodeFSDefault(filename);
    if(name != nullptr) {
        // The import takes a dotted module name, not a path: heur loads heur.py, whereas heur.py
        // would mean a submodule py of heur.
        pModule = PyImport_Import(name);
        Py_DECREF(name);
    }
    if(pModule == nullptr) {
        // A syntax error or an exception raised at import is told by Python.
        printPendingError();
        fatal(std::string("Module ") + filename + " does not exist.\n");
    }
}

MyPythonInterpreter::~MyPythonInterpreter()
{
    // The module has to be released while Python still runs, hence before the count is lowered.
    Py_XDECREF(pModule);
    pModule = nullptr;
    if(--modules == 0) Py_Finalize();
}

PyObject* MyPythonInterpreter::findMethod(const std::string& method_name) const
{
    if(pModule == nullptr) return nullptr;
    PyObject* function = PyObject_GetAttrString(pModule, method_name.c_str());
    // This new reference passes to the caller, which gives it to call. An attribute that is not
    // callable raises nothing, so for it only the "not found" line appears, without a traceback.
    if(function != nullptr && PyCallable_Check(function)) return function;
    Py_XDECREF(function);
    printPendingError();
    std::cout << "Method " << method_name << " not found\n" << std::flush;
    return nullptr;
}

void MyPythonInterpreter::callListMethod(const std::string& method_name, const Vector<int>& parameters,
                                         Vector<int64_t>& output)
{
    PyObject* function = findMethod(method_name);
    // A missing function leaves output as it was, so callIntMethod answers INT_MAX for it.
    if(function == nullptr) return;
    PyObject* arguments = PyTuple_New(parameters.size());
    // PyTuple_SetItem takes over each new integer, so none is released here.
    for(unsigned i = 0; i < parameters.size(); ++i) PyTuple_SetItem(arguments, i, PyLong_FromLong(parameters[i]));
    PyObject* result = call(method_name, function, arguments);
    int64_t value;
    if(PyList_Check(result)) {
        // The list [3, -7, 2] is appended as 2, -7, 3. Items that are not integers are skipped:
        // [4, "a", 6] gives 6, 4. A result that is neither a list nor an integer, such as None or
        // a tuple, adds nothing.
        for(Py_ssize_t i = PyList_Size(result); i-- > 0;)
            if(readInteger(method_name, PyList_GetItem(result, i), value)) output.push_back(value);
    }
    else if(readInteger(method_name, result, value))
        output.push_back(value);
    else
        printPendingError();
    Py_DECREF(result);
}

void MyPythonInterpreter::callVoidMethod(const std::string& method_name, int param1, const std::string& param2)
{
    PyObject* function = findMethod(method_name);
    if(function == nullptr) return;
    // With surrogateescape, bytes that are not valid UTF-8 reach the script as escape characters
    // instead of making the conversion fail.
    PyObject* text = PyUnicode_DecodeUTF8(param2.data(), param2.size(), "surrogateescape");
    if(text == nullptr) {
        printPendingError();
        Py_DECREF(function);
        return;
    }
    PyObject* arguments = PyTuple_New(2);
    // Undoes the caller's cast of an unsigned variable to int: 3000000000 arrives as -1294967296
    // and reaches the script as 3000000000 again.
    PyTuple_SetItem(arguments, 0, PyLong_FromSize_t(static_cast<unsigned>(param1)));
    PyTuple_SetItem(arguments, 1, text);
    Py_DECREF(call(method_name, function, arguments));
}

bool MyPythonInterpreter::checkMethod(const std::string& method_name) const
{
    if(pModule != nullptr) {
        PyObject* function = PyObject_GetAttrString(pModule, method_name.c_str());
        bool callable = function != nullptr && PyCallable_Check(function);
        Py_XDECREF(function);
        if(callable) return true;
    }
    // A missing attribute is an ordinary answer here, so its exception is dropped silently, unlike
    // in findMethod.
    PyErr_Clear();
    return false;
}

// C linkage and default visibility keep the name findable in the shared module's symbol table. The
// caller owns the returned object.
extern "C" __attribute__((visibility("default"))) Interpreter* dorvCreatePythonInterpreter(const char* scriptName)
{
    return new MyPythonInterpreter(scriptName);
}
