/*
 * Creates the interpreter that a numeric code selects: 2 gives the Perl one, 1 the Python one if a
 * factory was installed first.
 */
#include "heuristic/interpreters/Interpreter.h"
#include "heuristic/interpreters/MyPerlInterpreter.h"
#include "util/ErrorMessage.h"

namespace {

PythonInterpreterFactory pythonFactory = nullptr;

}

void installPythonInterpreter(PythonInterpreterFactory factory) { pythonFactory = factory; }

Interpreter* createInterpreter(const char* scriptName, unsigned interpreterCode)
{
    // Without a factory, code 1 ends in the error below.
    if(interpreterCode == 1 && pythonFactory != nullptr) return pythonFactory(scriptName);
    if(interpreterCode == 2) return new MyPerlInterpreter();
    ErrorMessage::errorGeneric("Unsupported interpreter");
}
