#include "heuristic/script/PythonModule.h"

#include <dlfcn.h>
#include <unistd.h>
#include <string>
#include "heuristic/interpreters/MyPythonInterpreter.h"
#include "util/ErrorMessage.h"

#ifndef DORV_PYTHON_MODULE
#define DORV_PYTHON_MODULE "dorv-python.so"
#endif

namespace {

typedef Interpreter* (*EntryPoint)(const char* scriptName);

EntryPoint entryPoint = nullptr;

// The folder of the running executable (symbolic links resolved).
std::string executableFolder()
{
    std::string path(4096, '\0');
    for(;;) {
        ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
        if(length < 0)
            ErrorMessage::errorGeneric("Cannot find the folder of the running program to load " DORV_PYTHON_MODULE ".");
        if(static_cast<size_t>(length) < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.rfind('/') + 1);
}

// Python's own extension modules (lib-dynload) are not linked against
// libpython: they take its symbols from the global scope, hence RTLD_GLOBAL.
// The module is never closed: its interpreters live until the process ends.
EntryPoint openModule()
{
    std::string path = executableFolder() + DORV_PYTHON_MODULE;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    void* symbol = handle != nullptr ? dlsym(handle, DORV_PYTHON_ENTRY_POINT) : nullptr;
    if(symbol == nullptr) {
        const char* reason = dlerror();
        ErrorMessage::errorGeneric("Cannot load the Python module " + path + ": " +
                                   (reason != nullptr ? reason : "no entry point " DORV_PYTHON_ENTRY_POINT));
    }
    return reinterpret_cast<EntryPoint>(symbol);
}

}

Interpreter* createPythonInterpreterFromModule(const char* scriptName)
{
    if(entryPoint == nullptr) entryPoint = openModule();
    return entryPoint(scriptName);
}
