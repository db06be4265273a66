#ifndef DORV_OPTIONS_H
#define DORV_OPTIONS_H

#include <map>
#include <string>
#include <vector>

class DorvFacade;

namespace dorv {

// Codes of the output builders (Options::outputPolicy, DorvFacade::setOutputPolicy).
enum OutputPolicy
{
    OUTPUT_DORV = 0,
    OUTPUT_COMPETITION = 1,
    OUTPUT_DIMACS = 2,
    OUTPUT_SILENT = 3,
    OUTPUT_THIRD_COMPETITION = 4,
    OUTPUT_MULTI = 5
};

// Appends to out the pieces of text between delimiters, in order.  A piece
// followed by a delimiter is appended even when empty; the piece after the
// last delimiter only when it is not empty.
void split(const std::string& text, char delimiter, std::vector<std::string>& out);

// An option that only one of the programs knows (the heuristic options).
struct ProgramOption
{
    const char* name;                   // long name, without the dashes
    int argument;                       // no_argument, required_argument or optional_argument
    void (*apply)(const char* value);   // value is null when no argument was given
};

// One line of the option guide: the left text and its description.
struct HelpEntry
{
    const char* left;
    const char* description;
};

// What differs between the programs built from this tree: the banner, the
// options of the heuristics section (their place in the option table and in
// the guide), and how those options reach the facade.
struct ProgramKind
{
    const char* banner;
    std::vector<ProgramOption> heuristicOptions;
    std::vector<HelpEntry> heuristicHelp;
    void (*applyHeuristicOptions)(DorvFacade& facade);  // first step of setOptions
};

// The program kind of dorv-script (scripted heuristics and plug-ins).
const ProgramKind& scriptProgram();

// --heuristic-fallback of dorv-domain.
extern bool heuristic_fallback;

// Process-wide option values, filled once from the command line.
class Options
{
public:
    static constexpr unsigned ALL_MODELS = 4294967295u;

    // Reads the command line with getopt_long; options are applied left to
    // right.  Ends the process after the help text (0) or on a bad option (110).
    static void parse(int argc, char* const* argv, const ProgramKind& kind);
    // Applies the option values to the facade and its engine.
    static void setOptions(DorvFacade& facade);

    static unsigned getAlgorithm(const std::string& word);
    static void initMap();

    // A decimal number from 0 to 4294967295 written with digits only; anything
    // else is a fatal error naming the option.
    static unsigned readNumber(const char* value, const char* option);

    // The banner of the running program; "DORV 2.0" until parse has run.
    static const char* banner();
    static const ProgramKind* program;

    // Restores every value to its default (parse does not; for tests).
    static void resetToDefaults();

    static unsigned maxModels;
    static unsigned outputPolicy;
    static bool printProgram;
    static bool printDimacs;
    static bool minisatPolicy;
    static unsigned restartsPolicy;
    static unsigned restartsThreshold;
    static unsigned timeLimit;
    static bool exchangeClauses;
    static unsigned weakConstraintsAlg;
    static bool disjCoresPreprocessing;
    static bool minimizeUnsatCore;
    static unsigned maxCost;
    static bool forwardPartialChecks;
    static bool backwardPartialChecks;
    static bool bumpActivityAfterPartialCheck;
    static unsigned queryAlgorithm;
    static unsigned queryVerbosity;
    static bool computeFirstModel;
    static unsigned budget;
    static bool printLastModelOnly;
    static bool stratification;
    static unsigned interpreter;
    static const char* heuristic_scriptname;
    static unsigned plugins_interpreter;
    static std::vector<std::string> pluginsFilenames;
    // The decision heuristic of dorv-domain and its variant.
    static unsigned decisionPolicy;
    static std::string heuristic_option;
    static std::vector<const char*> inputFiles;
    static std::map<std::string, unsigned> stringToWeak;
};

}

#endif
