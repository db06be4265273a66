#ifndef DORV_PYTHONMODULE_H
#define DORV_PYTHONMODULE_H

#include "heuristic/interpreters/Interpreter.h"

// The Python interpreter factory of dorv-script.  The bridge to Python lives
// in a shared module next to the executable (DORV_PYTHON_MODULE), opened on
// the first call only: a run without scripts never loads libpython.  A module
// that cannot be opened is a fatal error naming its path.
Interpreter* createPythonInterpreterFromModule(const char* scriptName);

#endif
