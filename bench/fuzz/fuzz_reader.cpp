// libFuzzer target: one input through a reader and a bounded solve.
//
// Built twice (see CMakeLists.txt here): with DORV_FUZZ_DIMACS the target
// takes DIMACS CNF/WCNF inputs, otherwise ground programs; an input meant
// for the other reader is skipped.  A fatal error (malformed input) throws
// from ErrorMessage's hook instead of ending the process, so the fuzzer goes
// on with the next input.  Standard output goes to a sink.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "DorvFacade.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/ErrorMessage.h"
#include "util/Options.h"
#include "util/VariableNames.h"

namespace {

// Choices allowed over the whole run: enough to reach the propagators,
// checkers and optimization algorithms, small enough for a fast input.
constexpr unsigned CHOICE_LIMIT = 2000;

struct FatalError
{
    int exitCode;
};

[[noreturn]] void throwFatal(int exitCode, const char*, const char*) { throw FatalError{exitCode}; }

class NullBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

bool forThisReader(const uint8_t* data, size_t size)
{
    size_t i = 0;
    while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\n' || data[i] == '\r' || data[i] == '\v' ||
                        data[i] == '\f'))
        ++i;
    bool dimacs = i < size && (data[i] == 'c' || data[i] == 'p');
#ifdef DORV_FUZZ_DIMACS
    return dimacs;
#else
    return !dimacs;
#endif
}

// With DORV_FUZZ_MAX_NUMBER=N in the environment, inputs holding a number
// above N are skipped: a way to look past a known fault of large numbers.
uint64_t maxNumber = UINT64_MAX;

bool holdsLargeNumber(const uint8_t* data, size_t size)
{
    if (maxNumber == UINT64_MAX)
        return false;
    uint64_t value = 0;
    bool inNumber = false;
    for (size_t i = 0; i <= size; ++i) {
        bool digit = i < size && data[i] >= '0' && data[i] <= '9';
        if (digit) {
            value = inNumber ? value * 10 + (data[i] - '0') : data[i] - '0';
            inNumber = true;
            if (value > maxNumber)
                return true;
        }
        else
            inNumber = false;
    }
    return false;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* limit = std::getenv("DORV_FUZZ_MAX_NUMBER"))
        maxNumber = std::strtoull(limit, nullptr, 10);
    ErrorMessage::fatalHook = throwFatal;
    static NullBuffer sink;
    std::cout.rdbuf(&sink);
    char name[] = "dorv-fuzz";
    char* argv[] = {name, nullptr};
    dorv::Options::parse(1, argv, dorv::scriptProgram());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!forThisReader(data, size) || holdsLargeNumber(data, size))
        return -1;
    VariableNames::clear();
    Solver::learnedFromAllSolvers.clear();
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::streambuf* saved = std::cin.rdbuf(input.rdbuf());
    std::cin.clear();
    {
        DorvFacade facade;
        dorvFacadePointer = &facade;
        dorv::Options::setOptions(facade);
        // The input's bytes choose the weak-constraint algorithm and whether
        // every answer set is enumerated, so that one corpus reaches them
        // all.  The two interleaving algorithms (5, 6) are left out: they set
        // the engine's limits themselves, so the run would not be bounded.
        unsigned hash = 0;
        for (size_t i = 0; i < size; ++i)
            hash = hash * 31 + data[i];
        facade.setWeakConstraintsAlgorithm(hash % 5);
        facade.setMaxModels((hash >> 3) % 2 == 0 ? 1 : dorv::Options::ALL_MODELS);
        facade.getSolver().setMaxNumberOfChoices(CHOICE_LIMIT);
        try {
            facade.readInput();
            facade.solve();
            facade.getSolver().getOutputBuilder()->onFinish();
        }
        catch (const FatalError&) {
        }
        dorvFacadePointer = nullptr;
    }
    std::cin.rdbuf(saved);
    std::cin.clear();
    return 0;
}

// libFuzzer prints AddressSanitizer's memory profile when the RSS limit is
// exceeded; taking that profile can hang (it stops every thread under a
// tracer), so the call is wrapped (-Wl,--wrap, CMakeLists.txt here) and the
// out-of-memory is reported without it.
extern "C" void __wrap___sanitizer_print_memory_profile(size_t, size_t) {}
