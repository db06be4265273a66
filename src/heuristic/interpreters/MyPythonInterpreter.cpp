#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "heuristic/interpreters/MyPythonInterpreter.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include "util/ErrorMessage.h"

unsigned MyPythonInterpreter::modules = 0;

namespace {

void printPendingError()
{
    if(PyErr_Occurred() != nullptr) PyErr_Print();
}

// An integer item or result: its value truncated to 32 bits.  Values that
// do not fit a C long are not integers of the bridge and are skipped.
bool readInteger(PyObject* item, int& value)
{
    if(!PyLong_Check(item)) return false;
    int overflow = 0;
    long v = PyLong_AsLongAndOverflow(item, &overflow);
    if(overflow != 0 || (v == -1 && PyErr_Occurred() != nullptr)) {
        PyErr_Clear();
        return false;
    }
    value = static_cast<int>(static_cast<unsigned long>(v));
    return true;
}

}

MyPythonInterpreter::MyPythonInterpreter(const char* filename) : pModule(nullptr)
{
    if(modules == 0) {
        setenv("PYTHONPATH", ".", 1);
        // The engine's own signal handlers stay in charge.
        Py_InitializeEx(0);
    }
    ++modules;
    PyObject* name = PyUnicode_DecodeFSDefault(filename);
    if(name != nullptr) {
        pModule = PyImport_Import(name);
        Py_DECREF(name);
    }
    if(pModule == nullptr) {
        printPendingError();
        ErrorMessage::errorGeneric(std::string("Module ") + filename + " does not exist.\n");
    }
}

MyPythonInterpreter::~MyPythonInterpreter()
{
    Py_XDECREF(pModule);
    pModule = nullptr;
    if(--modules == 0) Py_Finalize();
}

PyObject* MyPythonInterpreter::findMethod(const std::string& method_name) const
{
    if(pModule == nullptr) return nullptr;
    PyObject* function = PyObject_GetAttrString(pModule, method_name.c_str());
    if(function != nullptr && PyCallable_Check(function)) return function;
    Py_XDECREF(function);
    printPendingError();
    std::cout << "Method " << method_name << " not found\n" << std::flush;
    return nullptr;
}

void MyPythonInterpreter::callListMethod(const std::string& method_name, const Vector<int>& parameters, Vector<int>& output)
{
    PyObject* function = findMethod(method_name);
    if(function == nullptr) return;
    PyObject* arguments = PyTuple_New(parameters.size());
    for(unsigned i = 0; i < parameters.size(); ++i) PyTuple_SetItem(arguments, i, PyLong_FromLong(parameters[i]));
    PyObject* result = PyObject_CallObject(function, arguments);
    Py_DECREF(arguments);
    Py_DECREF(function);
    if(result == nullptr) {
        printPendingError();
        return;
    }
    int value;
    if(PyList_Check(result)) {
        for(Py_ssize_t i = PyList_Size(result); i-- > 0;)
            if(readInteger(PyList_GetItem(result, i), value)) output.push_back(value);
    }
    else if(readInteger(result, value))
        output.push_back(value);
    else
        printPendingError();
    Py_DECREF(result);
}

void MyPythonInterpreter::callVoidMethod(const std::string& method_name, int param1, const std::string& param2)
{
    PyObject* function = findMethod(method_name);
    if(function == nullptr) return;
    PyObject* text = PyUnicode_DecodeUTF8(param2.data(), param2.size(), "surrogateescape");
    if(text == nullptr) {
        printPendingError();
        Py_DECREF(function);
        return;
    }
    PyObject* arguments = PyTuple_New(2);
    PyTuple_SetItem(arguments, 0, PyLong_FromSize_t(static_cast<unsigned>(param1)));
    PyTuple_SetItem(arguments, 1, text);
    PyObject* result = PyObject_CallObject(function, arguments);
    Py_DECREF(arguments);
    Py_DECREF(function);
    if(result == nullptr) printPendingError();
    Py_XDECREF(result);
}

bool MyPythonInterpreter::checkMethod(const std::string& method_name) const
{
    if(pModule != nullptr) {
        PyObject* function = PyObject_GetAttrString(pModule, method_name.c_str());
        bool callable = function != nullptr && PyCallable_Check(function);
        Py_XDECREF(function);
        if(callable) return true;
    }
    PyErr_Clear();
    return false;
}

Interpreter* createPythonInterpreter(const char* scriptName) { return new MyPythonInterpreter(scriptName); }
