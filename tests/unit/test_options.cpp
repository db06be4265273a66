#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/Options.h"

using dorv::Options;

namespace {

// Parses the words as the command line of dorv-script (after the defaults).
void parseScript(std::vector<std::string> words)
{
    // The options are static, so without this reset a flag set by an earlier command line would
    // still be on in the next one.
    Options::resetToDefaults();
    static std::vector<std::string> storage;  // getopt keeps pointers into argv
    // This overwrites the words of the previous call, so a pointer kept from that call's argv must
    // not be read any more.
    storage = words;
    storage.insert(storage.begin(), "dorv-script");
    static std::vector<char*> argv;
    argv.clear();
    // The pointers are taken after the insertion above, because inserting can move the strings and
    // leave older pointers dangling.
    for (std::string& w : storage)
        argv.push_back(&w[0]);
    // As for main, argv ends with a null pointer that argc does not count: {"-n"} gives argc 2 and
    // three entries.
    argv.push_back(nullptr);
    Options::parse(static_cast<int>(storage.size()), argv.data(), dorv::scriptProgram());
}

TEST(Options, DefaultsWithoutArguments)
{
    parseScript({});
    EXPECT_EQ(1u, Options::maxModels);
    EXPECT_EQ(0u, Options::outputPolicy);
    EXPECT_EQ(2u, Options::weakConstraintsAlg);
    EXPECT_EQ(100u, Options::restartsThreshold);
    // 4294967295 is 2^32 - 1, the largest value of a 32-bit unsigned.
    EXPECT_EQ(4294967295u, Options::maxCost);
    EXPECT_EQ(4294967295u, Options::budget);
    EXPECT_TRUE(Options::stratification);
    EXPECT_FALSE(Options::minimizeUnsatCore);
    EXPECT_EQ(0u, Options::queryAlgorithm);
    // A script name that was not given is a null pointer, not an empty string.
    EXPECT_EQ(nullptr, Options::heuristic_scriptname);
    EXPECT_STREQ("DORV 2.0 [script: PYTHON]", Options::banner());
}

TEST(Options, OutputPolicyLaterOptionWins)
{
    struct Case { std::vector<std::string> words; unsigned policy; bool lastOnly; };
    const Case cases[] = {
        {{"--competition-output"}, dorv::OUTPUT_COMPETITION, false},
        {{"--competition-output", "--silent"}, dorv::OUTPUT_SILENT, false},
        {{"--silent", "--competition-output"}, dorv::OUTPUT_COMPETITION, false},
        {{"--third-competition-output"}, dorv::OUTPUT_THIRD_COMPETITION, false},
        {{"--multi"}, dorv::OUTPUT_MULTI, false},
        {{"--printlatestmodel"}, dorv::OUTPUT_MULTI, true},
        {{"--printlatestmodel", "--silent"}, dorv::OUTPUT_SILENT, true},
        {{"--dimacs", "--multi"}, dorv::OUTPUT_MULTI, false},
        // the last output option wins, also between the two multi forms
        {{"--printlatestmodel", "--multi"}, dorv::OUTPUT_MULTI, false},
        {{"--multi", "--printlatestmodel"}, dorv::OUTPUT_MULTI, true},
        // unique prefixes
        {{"--compe"}, dorv::OUTPUT_COMPETITION, false},
        {{"--mu"}, dorv::OUTPUT_MULTI, false},
        {{"--printl"}, dorv::OUTPUT_MULTI, true},
        {{"--th", "--dim"}, dorv::OUTPUT_DIMACS, false},
    };
    for (const Case& c : cases) {
        parseScript(c.words);
        EXPECT_EQ(c.policy, Options::outputPolicy) << c.words[0];
        EXPECT_EQ(c.lastOnly, Options::printLastModelOnly) << c.words[0];
    }
}

// The value of -n may follow as its own word or be attached. Zero is turned into ALL_MODELS, and a
// later -n replaces it, so 0 followed by 7 gives 7.
TEST(Options, ModelLimit)
{
    parseScript({"-n", "3"});
    EXPECT_EQ(3u, Options::maxModels);
    parseScript({"-n0"});
    EXPECT_EQ(Options::ALL_MODELS, Options::maxModels);
    parseScript({"-n", "0", "-n", "7"});
    EXPECT_EQ(7u, Options::maxModels);
    // The largest accepted limit; one more, 4294967296, is an error in FatalErrors.
    parseScript({"-n", "4294967295"});
    EXPECT_EQ(4294967295u, Options::maxModels);
}

TEST(Options, FlagsAndValues)
{
    parseScript({"--printprogram", "--printdimacs", "--minisat-policy", "--exchange-clauses",
                 "--forward-partialchecks", "--backward-partialchecks", "--bump-activity-partialchecks",
                 "--enable-disjcores", "--minimize-unsatcore", "--disable-stratification", "--time-limit", "10",
                 "--max-cost=25", "--trace-solving", "7", "--trace-parser=x", "--stdin", "file.lp"});
    EXPECT_TRUE(Options::printProgram);
    EXPECT_TRUE(Options::printDimacs);
    EXPECT_TRUE(Options::minisatPolicy);
    EXPECT_TRUE(Options::exchangeClauses);
    EXPECT_TRUE(Options::forwardPartialChecks);
    EXPECT_TRUE(Options::backwardPartialChecks);
    EXPECT_TRUE(Options::bumpActivityAfterPartialCheck);
    EXPECT_TRUE(Options::disjCoresPreprocessing);
    EXPECT_TRUE(Options::minimizeUnsatCore);
    EXPECT_FALSE(Options::stratification);
    EXPECT_EQ(10u, Options::timeLimit);
    EXPECT_EQ(25u, Options::maxCost);
    // The size also shows that the trace options took their values: had 7 been left over, there
    // would be three files. --stdin is stored as "--" among the files.
    ASSERT_EQ(2u, Options::inputFiles.size());
    EXPECT_STREQ("--", Options::inputFiles[0]);
    EXPECT_STREQ("file.lp", Options::inputFiles[1]);
}

TEST(Options, WeakConstraintAlgorithms)
{
    const std::pair<const char*, unsigned> words[] = {
        {"opt", 0}, {"mgd", 1}, {"oll", 2}, {"basic", 3}, {"pmres", 4},
        {"interleaving-choices", 5}, {"interleaving-restarts", 6}};
    for (const auto& w : words) {
        parseScript({std::string("--weakconstraints-algorithm=") + w.first});
        EXPECT_EQ(w.second, Options::weakConstraintsAlg) << w.first;
    }
    // The abbreviated --weak is the later option here, so basic (3) replaces mgd (1).
    parseScript({"--weakconstraints-algorithm", "mgd", "--weak=basic"});
    EXPECT_EQ(3u, Options::weakConstraintsAlg);
}

TEST(Options, QueryAndFirstModel)
{
    // Without a value the option selects 2, the same algorithm as ict.
    parseScript({"--query-algorithm"});
    EXPECT_EQ(2u, Options::queryAlgorithm);
    parseScript({"--query-algorithm=or"});
    EXPECT_EQ(1u, Options::queryAlgorithm);
    parseScript({"--query-algorithm=or", "--query-algorithm=ict"});
    EXPECT_EQ(2u, Options::queryAlgorithm);
    parseScript({"--query-verbosity", "2"});
    EXPECT_EQ(2u, Options::queryVerbosity);

    parseScript({"--compute-firstmodel=60"});
    EXPECT_TRUE(Options::computeFirstModel);
    EXPECT_EQ(60u, Options::budget);
    // An optional value must be attached with '=': 60 is then a file name.
    parseScript({"--compute-firstmodel", "60"});
    // The option is switched on even without an attached value, but the budget then keeps its
    // default.
    EXPECT_TRUE(Options::computeFirstModel);
    EXPECT_EQ(4294967295u, Options::budget);
    ASSERT_EQ(1u, Options::inputFiles.size());
    EXPECT_STREQ("60", Options::inputFiles[0]);
}

// Repeating --plugins-files appends to the list: "a.b,,c" gives three names, the middle one empty,
// and "d," adds just d.
TEST(Options, ScriptingOptions)
{
    parseScript({"--heuristic-interpreter=python", "--heuristic-scriptname", "myheur",
                 "--plugins-interpreter", "python", "--plugins-files=a.b,,c", "--plugins-files", "d,"});
    EXPECT_EQ(1u, Options::interpreter);
    EXPECT_STREQ("myheur", Options::heuristic_scriptname);
    EXPECT_EQ(1u, Options::plugins_interpreter);
    EXPECT_EQ((std::vector<std::string>{"a.b", "", "c", "d"}), Options::pluginsFilenames);
}

// A separator closes a piece even if it is empty, but an empty rest after the last separator is
// dropped. So "," gives one empty piece and "" gives none.
TEST(Options, Split)
{
    struct Case { const char* text; std::vector<std::string> pieces; };
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}}, {"a,", {"a"}}, {"", {}}, {",", {""}}, {"abc", {"abc"}}, {",a", {"", "a"}}};
    for (const Case& c : cases) {
        std::vector<std::string> out;
        dorv::split(c.text, ',', out);
        EXPECT_EQ(c.pieces, out) << c.text;
    }
    // split appends and keeps what the vector already holds, which repeated --plugins-files
    // options depend on.
    std::vector<std::string> out{"kept"};
    dorv::split("x", ',', out);
    EXPECT_EQ((std::vector<std::string>{"kept", "x"}), out);
}

// EXPECT_EXIT runs the parse in a child process, so the exit does not end the test program. The
// message is a regular expression matched against stderr, hence the escaped dots. In {"-n", "-1"}
// the second word is taken as the value of -n, not as an option, so the error quotes it.
TEST(OptionsDeathTest, FatalErrors)
{
    struct Case { std::vector<std::string> words; const char* message; };
    const Case cases[] = {
        {{"--no-such-option"}, "Generic error: This option is not supported\\."},
        {{"-0"}, "Generic error: This option is not supported\\."},
        {{"-1"}, "Generic error: This option is not supported\\."},
        {{"-x"}, "Generic error: This option is not supported\\."},
        {{"-n"}, "Generic error: This option is not supported\\."},
        {{"--time-limit"}, "Generic error: This option is not supported\\."},
        // ambiguous prefixes
        {{"--print"}, "Generic error: This option is not supported\\."},
        {{"--he"}, "Generic error: This option is not supported\\."},
        {{"--comp"}, "Generic error: This option is not supported\\."},
        {{"--silent=1"}, "Generic error: This option is not supported\\."},
        {{"--heuristic-interpreter=Python"}, "Generic error: Unkwown interpreter\\."},
        {{"--plugins-interpreter", "perl"}, "Generic error: Unkwown interpreter\\."},
        {{"--weakconstraints-algorithm=OLL"}, "Generic error: Inserted invalid algorithm for weak constraints\\."},
        {{"--query-algorithm=foo"}, "Generic error: Inserted invalid algorithm for query answering\\."},
        {{"--query-verbosity=3"}, "Generic error: Inserted invalid value for query verbosity\\."},
        {{"--query-verbosity=-1"}, "Generic error: Inserted invalid value for query verbosity\\."},
        {{"--query-verbosity=two"}, "Generic error: Inserted invalid value for query verbosity\\."},
        {{"-n", "abc"}, "Generic error: Inserted invalid value \"abc\" for option -n"},
        {{"-n", "-1"}, "Generic error: Inserted invalid value \"-1\" for option -n"},
        {{"-n", "4294967296"}, "Generic error: Inserted invalid value \"4294967296\" for option -n"},
        {{"-n", "5x"}, "Generic error: Inserted invalid value \"5x\" for option -n"},
        {{"-n", ""}, "Generic error: Inserted invalid value \"\" for option -n"},
        {{"--time-limit=ten"}, "for option --time-limit"},
        {{"--max-cost", "-5"}, "for option --max-cost"},
        {{"--compute-firstmodel=1.5"}, "for option --compute-firstmodel"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(parseScript(c.words), ::testing::ExitedWithCode(110), c.message) << c.words[0];
}

TEST(OptionsDeathTest, HelpEndsWithZeroWhateverFollows)
{
    // The help exits as soon as it is read, so the unknown option after it is not reported.
    EXPECT_EXIT(parseScript({"-h", "--no-such-option"}), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(parseScript({"--hel"}), ::testing::ExitedWithCode(0), "");
    // Options are read left to right: an error before the help ends the run first.
    EXPECT_EXIT(parseScript({"--no-such-option", "--help"}), ::testing::ExitedWithCode(110), "not supported");
}

}
