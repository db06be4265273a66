#ifndef DORV_TESTS_FAKEINTERPRETER_H
#define DORV_TESTS_FAKEINTERPRETER_H

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "heuristic/interpreters/Interpreter.h"

// A script module whose functions are C++ callbacks.  A callback gets the
// integer arguments and answers a list in the script's order; the bridge
// hands it over from the last element to the first, as Python's does.
// Every call is logged with its arguments (a text argument is logged as its
// length).
class FakeInterpreter : public Interpreter
{
public:
    typedef std::function<std::vector<int>(const std::vector<int>&)> Function;

    using Interpreter::callVoidMethod;
    using Interpreter::callListMethod;

    void define(const std::string& name, Function f = [](const std::vector<int>&) { return std::vector<int>(); })
    {
        functions[name] = f;
    }
    // A function answering the given lists on successive calls, then nothing.
    void answers(const std::string& name, std::vector<std::vector<int> > lists)
    {
        auto pending = std::make_shared<std::vector<std::vector<int> > >(std::move(lists));
        define(name, [pending](const std::vector<int>&) {
            if(pending->empty()) return std::vector<int>();
            std::vector<int> next = pending->front();
            pending->erase(pending->begin());
            return next;
        });
    }

    void callVoidMethod(const std::string& name, int param1, const std::string& param2) override
    {
        names.push_back(param2);
        std::vector<int> arguments = {param1, static_cast<int>(param2.size())};
        calls.push_back(std::make_pair(name, arguments));
        auto it = functions.find(name);
        if(it != functions.end()) it->second(arguments);
    }

    void callListMethod(const std::string& name, const Vector<int>& parameters, Vector<int64_t>& output) override
    {
        std::vector<int> arguments(parameters.begin(), parameters.end());
        calls.push_back(std::make_pair(name, arguments));
        auto it = functions.find(name);
        if(it == functions.end()) return;
        std::vector<int> result = it->second(arguments);
        for(auto i = result.rbegin(); i != result.rend(); ++i) output.push_back(*i);
    }

    bool checkMethod(const std::string& name) const override { return functions.count(name) != 0; }

    // The arguments of every call of that function, in order.
    std::vector<std::vector<int> > callsOf(const std::string& name) const
    {
        std::vector<std::vector<int> > out;
        for(const auto& c : calls)
            if(c.first == name) out.push_back(c.second);
        return out;
    }

    std::map<std::string, Function> functions;
    std::vector<std::pair<std::string, std::vector<int> > > calls;
    std::vector<std::string> names;
};

// The factory installed as the Python interpreter: it hands out the fake
// prepared by the test (which the creator then owns).
inline FakeInterpreter*& nextFakeInterpreter()
{
    static FakeInterpreter* next = nullptr;
    return next;
}

inline Interpreter* createFakeInterpreter(const char*)
{
    FakeInterpreter* f = nextFakeInterpreter();
    nextFakeInterpreter() = nullptr;
    return f;
}

// Prepares a fake for the next interpreter of code 1 and returns it.
inline FakeInterpreter* prepareFakeInterpreter()
{
    installPythonInterpreter(createFakeInterpreter);
    delete nextFakeInterpreter();
    nextFakeInterpreter() = new FakeInterpreter();
    return nextFakeInterpreter();
}

#endif
