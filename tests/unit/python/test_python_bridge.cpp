/*
 * Checks how calls, arguments and results pass between C++ and Python modules that the tests write
 * themselves. A test writes its modules into its own temporary folder, which is also the working
 * folder, then constructs an interpreter by module name and reads answers through list() or
 * callIntMethod. Errors that end the process are tested with EXPECT_EXIT, which runs the statement
 * in a child, so the parent and its interpreter stay usable.
 */
#include <gtest/gtest.h>
#include <Python.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "heuristic/interpreters/MyPythonInterpreter.h"

namespace
{
// Every test runs in a fresh folder holding the modules it writes.
class PythonBridge : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/dorv-bridge-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
        ASSERT_EQ(0, chdir(folder.c_str()));
    }
    void TearDown() override
    {
        // Leaves the folder before removing it, so the process does not keep a deleted working
        // folder.
        ASSERT_EQ(0, chdir("/"));
        std::string command = "rm -rf " + folder;
        ASSERT_EQ(0, std::system(command.c_str()));
    }
    // The stream closes on return, so the text is on disk before an interpreter imports the
    // module.
    void module(const std::string& name, const std::string& text)
    {
        std::ofstream out(folder + "/" + name + ".py");
        out << text;
    }
    std::string folder;
};

typedef std::vector<int64_t> Ints;

// Elements of `before` are already in the output when the call is made, which shows whether it
// appends or overwrites.
Ints list(Interpreter& in, const std::string& method, std::vector<int> parameters = {}, Ints before = {})
{
    Vector<int> p;
    Vector<int64_t> out;
    for(int x : parameters) p.push_back(x);
    for(int64_t x : before) out.push_back(x);
    in.callListMethod(method, p, out);
    return Ints(out.begin(), out.end());
}

const char* RESULTS =
    "def three(): return [1, 2, 3]\n"
    "def five(): return 5\n"
    "def true(): return True\n"
    "def mixed(): return [1, None, 2.0, 3, [4], '5', (6,)]\n"
    "def nothing(): return None\n"
    "def empty(): return []\n"
    "def pair(): return [4, 5]\n"
    "def zero(): return 0\n"
    "def zeros(): return [0]\n"
    "def tuple_(): return (1, 2)\n"
    "def text(): return '7'\n"
    "def wide(): return [2**32 + 5, -2**31, 2**40 + 3, 2**63 - 1, -2**63]\n"
    "def huge(): return [1, 2**70]\n"
    "def hugeNegative(): return -2**63 - 1\n"
    "def echo(*args): return list(args)\n"
    "def raises(): return 1 // 0\n"
    "class Flags(list): pass\n"
    "def sub(): return Flags([8, 9])\n"
    "notCallable = 3\n";
}

TEST_F(PythonBridge, ListsAreReadFromTheLastElementAndOnlyIntegersCount)
{
    module("results", RESULTS);
    MyPythonInterpreter in("results");
    EXPECT_EQ((Ints{3, 2, 1}), list(in, "three"));
    EXPECT_EQ((Ints{9, 9, 3, 2, 1}), list(in, "three", {}, {9, 9}));
    EXPECT_EQ((Ints{5}), list(in, "five"));
    // Python's bool is a subclass of int, so True is read as 1; likewise the list subclass behind
    // "sub" is read as a list.
    EXPECT_EQ((Ints{1}), list(in, "true"));
    // Of the seven elements 1 and 3 are integers; 2.0, '5' and the nested containers are skipped
    // without an error.
    EXPECT_EQ((Ints{3, 1}), list(in, "mixed"));
    EXPECT_EQ((Ints{9, 8}), list(in, "sub"));
    EXPECT_EQ((Ints{}), list(in, "nothing"));
    EXPECT_EQ((Ints{}), list(in, "tuple_"));
    EXPECT_EQ((Ints{}), list(in, "text"));
    // Integers keep their full width: cut to 32 bits, 2**40 + 3 would be 3.
    EXPECT_EQ((Ints{INT64_MIN, INT64_MAX, (int64_t(1) << 40) + 3, INT_MIN, (int64_t(1) << 32) + 5}), list(in, "wide"));
    EXPECT_EQ((Ints{-3, 2}), list(in, "echo", {2, -3}));
}

TEST_F(PythonBridge, IntegerCallsNeedExactlyOneInteger)
{
    module("results", RESULTS);
    MyPythonInterpreter in("results");
    // An integer and a list holding one integer both count. INT_MAX stands for no usable answer,
    // which keeps a returned 0 distinct from None or an empty list.
    EXPECT_EQ(5, in.callIntMethod("five"));
    EXPECT_EQ(0, in.callIntMethod("zero"));
    EXPECT_EQ(0, in.callIntMethod("zeros"));
    for(const char* f : {"nothing", "empty", "pair", "text"}) EXPECT_EQ(INT_MAX, in.callIntMethod(f)) << f;
    EXPECT_EQ(7, in.callIntMethod("echo", 7));
    // The echoed list has two elements, so it is not a single integer.
    EXPECT_EQ(INT_MAX, in.callIntMethod("echo", 7, 8));
}

TEST_F(PythonBridge, MissingFunctionsGiveNothing)
{
    module("results", RESULTS);
    MyPythonInterpreter in("results");
    EXPECT_TRUE(in.checkMethod("three"));
    EXPECT_FALSE(in.checkMethod("absent"));
    EXPECT_FALSE(in.checkMethod("notCallable"));
    // The lookup does not run the function: calling this one would be fatal.
    EXPECT_TRUE(in.checkMethod("raises"));

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ((Ints{}), list(in, "absent"));
    in.callVoidMethod("notCallable", 1, "x");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("Method absent not found\nMethod notCallable not found\n", testing::internal::GetCapturedStdout());
    // A failed lookup must not leave a Python exception pending, as it could surface in a later,
    // unrelated call.
    EXPECT_EQ(nullptr, PyErr_Occurred());
    // The module still works afterwards.
    EXPECT_EQ((Ints{3, 2, 1}), list(in, "three"));
}

TEST_F(PythonBridge, RaisingFunctionsAndIntegersBeyond64BitsAreFatal)
{
    module("results", std::string(RESULTS) + "import sys\n"
                                              "def leave(*args): sys.exit(0)\n"
                                              "def named(v, name): raise KeyError(name)\n");
    MyPythonInterpreter in("results");
    // Python's traceback, then the error; a script asking to exit is an
    // exception like the others.
    const char* cases[][2] = {
        {"raises", "Traceback.*ZeroDivisionError.*Generic error: Method raises raised an exception\\.\n$"},
        {"leave", "Traceback.*SystemExit: 0\n.*Generic error: Method leave raised an exception\\.\n$"},
        {"huge", "^Generic error: Method huge returned the integer 1180591620717411303424, which does not fit 64 "
                 "bits\\.\n$"},
        {"hugeNegative", "Method hugeNegative returned the integer -9223372036854775809, which does not fit"},
    };
    for(auto& c : cases) {
        // Code 110 together with the message tells the bridge's error from an exit by Python
        // itself: for "leave" that would have ended with code 0.
        EXPECT_EXIT(list(in, c[0]), testing::ExitedWithCode(110), c[1]) << c[0];
        EXPECT_EXIT(in.callIntMethod(c[0]), testing::ExitedWithCode(110), c[1]) << c[0];
    }
    EXPECT_EXIT(in.callVoidMethod("named", 4, "a"), testing::ExitedWithCode(110),
                "KeyError: 'a'\n.*Generic error: Method named raised an exception\\.\n$");
}

TEST_F(PythonBridge, TextArgumentsArriveAsStrings)
{
    module("names", "seen = []\n"
                    "def addedVarName(v, name): seen.append((v, name))\n"
                    "def check(): return [seen[0][0], int(seen[0][1] == 'p(1, \"a\")'), int(type(seen[0][1]) is str),\n"
                    "                     int(seen[1][1] == 'b\\udcff')]\n");
    MyPythonInterpreter in("names");
    in.callVoidMethod("addedVarName", 4, "p(1, \"a\")");
    // The byte 0xff is not valid UTF-8 and arrives as the lone surrogate U+DCFF instead of failing
    // the call.
    in.callVoidMethod("addedVarName", 5, "b\xff");
    // check() returns [4, 1, 1, 1], read from the end: the three comparisons come first, then the
    // integer 4.
    EXPECT_EQ((Ints{1, 1, 1, 4}), list(in, "check"));
}

TEST_F(PythonBridge, ModulesComeFromTheWorkingFolderAndShareOneInterpreter)
{
    // Set to a useless folder before Python starts; path() then returns 1 if the interpreter has
    // replaced it by the working folder.
    setenv("PYTHONPATH", "/nowhere", 1);
    module("shared", "value = []\n");
    module("first", "import shared, os\n"
                    "def put(x): shared.value.append(x)\n"
                    "def path(): return int(os.environ['PYTHONPATH'] == '.')\n");
    module("second", "import shared\ndef get(): return shared.value\n");
    ASSERT_FALSE(Py_IsInitialized());
    // Held by pointer, so that the test decides when each one goes away.
    MyPythonInterpreter* first = new MyPythonInterpreter("first");
    MyPythonInterpreter* second = new MyPythonInterpreter("second");
    EXPECT_EQ(2u, MyPythonInterpreter::numberOfModules());
    EXPECT_EQ(1, first->callIntMethod("path"));
    first->callVoidMethod("put", 6);
    // The 6 was stored through the first module; seeing it here means that both import the same
    // `shared`.
    EXPECT_EQ((Ints{6}), list(*second, "get"));
    delete first;
    // Python stays up while one module is left and shuts down with the last, which the checks
    // after the second delete confirm.
    EXPECT_TRUE(Py_IsInitialized());
    EXPECT_EQ((Ints{6}), list(*second, "get"));
    delete second;
    EXPECT_FALSE(Py_IsInitialized());
    EXPECT_EQ(0u, MyPythonInterpreter::numberOfModules());
}

TEST_F(PythonBridge, AModuleThatCannotBeImportedIsFatal)
{
    module("broken", "def f(:\n");
    // The bridge's message is the same for a missing module, a syntax error and an exception at
    // import; Python's report before it tells them apart.
    EXPECT_EXIT(MyPythonInterpreter("absent"), testing::ExitedWithCode(110),
                "ModuleNotFoundError.*Generic error: Module absent does not exist\\.\n\n$");
    EXPECT_EXIT(MyPythonInterpreter("broken"), testing::ExitedWithCode(110),
                "SyntaxError.*Generic error: Module broken does not exist\\.\n\n$");
    // Raised at import, even an exit request: Python's report and the error.
    module("raising", "raise ValueError('at import')\n");
    module("leaving", "import sys\nsys.exit(0)\n");
    EXPECT_EXIT(MyPythonInterpreter("raising"), testing::ExitedWithCode(110),
                "ValueError: at import\n.*Generic error: Module raising does not exist\\.\n\n$");
    EXPECT_EXIT(MyPythonInterpreter("leaving"), testing::ExitedWithCode(110),
                "SystemExit: 0\n.*Generic error: Module leaving does not exist\\.\n\n$");
    // Modules are named without the extension; a name ending in .py meets the same fatal error.
    EXPECT_EXIT(MyPythonInterpreter("results.py"), testing::ExitedWithCode(110), "Module results\\.py does not exist");
}
