#include "util/Options.h"

#include <getopt.h>

#include <cstdlib>

#include "DorvFacade.h"
#include "util/ErrorMessage.h"
#include "util/Help.h"

namespace dorv {

// The initial values below are written a second time in resetToDefaults; a changed default or a
// new option has to be entered in both places.
unsigned Options::maxModels = 1;
unsigned Options::outputPolicy = OUTPUT_DORV;
bool Options::printProgram = false;
bool Options::printDimacs = false;
bool Options::minisatPolicy = false;
unsigned Options::restartsPolicy = 0;
unsigned Options::restartsThreshold = 100;
unsigned Options::timeLimit = 0;
bool Options::exchangeClauses = false;
// Code 2 is "oll" in initMap, so renumbering the map would change the default algorithm too.
unsigned Options::weakConstraintsAlg = 2;
bool Options::disjCoresPreprocessing = false;
bool Options::minimizeUnsatCore = false;
unsigned Options::maxCost = 4294967295u;
bool Options::forwardPartialChecks = false;
bool Options::backwardPartialChecks = false;
bool Options::bumpActivityAfterPartialCheck = false;
unsigned Options::queryAlgorithm = 0;
unsigned Options::queryVerbosity = 0;
bool Options::computeFirstModel = false;
// The largest unsigned value, which stays in force when --compute-firstmodel is given without a
// number.
unsigned Options::budget = 4294967295u;
bool Options::printLastModelOnly = false;
bool Options::stratification = true;
unsigned Options::interpreter = 0;
const char* Options::heuristic_scriptname = nullptr;
unsigned Options::plugins_interpreter = 0;
std::vector<std::string> Options::pluginsFilenames;
unsigned Options::decisionPolicy = 0;
std::string Options::heuristic_option;
// A variable of the namespace and not a member of Options, but resetToDefaults covers it as well.
bool heuristic_fallback = false;
std::vector<const char*> Options::inputFiles;
std::map<std::string, unsigned> Options::stringToWeak;
const ProgramKind* Options::program = nullptr;

// Without this call, a second parse in the same process would add to the input files of the first
// and keep every option that it does not set again.
void Options::resetToDefaults()
{
    maxModels = 1;
    outputPolicy = OUTPUT_DORV;
    printProgram = printDimacs = minisatPolicy = false;
    restartsPolicy = 0;
    restartsThreshold = 100;
    timeLimit = 0;
    exchangeClauses = false;
    weakConstraintsAlg = 2;
    disjCoresPreprocessing = minimizeUnsatCore = false;
    maxCost = 4294967295u;
    forwardPartialChecks = backwardPartialChecks = bumpActivityAfterPartialCheck = false;
    queryAlgorithm = queryVerbosity = 0;
    computeFirstModel = false;
    budget = 4294967295u;
    printLastModelOnly = false;
    stratification = true;
    interpreter = 0;
    heuristic_scriptname = nullptr;
    plugins_interpreter = 0;
    pluginsFilenames.clear();
    decisionPolicy = 0;
    heuristic_option.clear();
    heuristic_fallback = false;
    inputFiles.clear();
    // getAlgorithm rejects every word while the map is empty; parse fills it again through
    // initMap.
    stringToWeak.clear();
    // Also takes banner and the help text back to what they give before any parse.
    program = nullptr;
}

// Splitting "a,,b," at the comma appends "a", "" and "b": the empty piece between the commas
// counts, the one after the last comma does not. Pieces already in out are kept.
void split(const std::string& text, char delimiter, std::vector<std::string>& out)
{
    std::string piece;
    for (char c : text) {
        if (c == delimiter) {
            out.push_back(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    if (!piece.empty())
        out.push_back(piece);
}

// Gives each algorithm name the code that setOptions later passes to the facade. The names are
// also listed in the guide of Help.cpp, so a new one belongs in both. Calling this again only
// rewrites the same entries.
void Options::initMap()
{
    stringToWeak["opt"] = 0;
    stringToWeak["mgd"] = 1;
    stringToWeak["oll"] = 2;
    stringToWeak["basic"] = 3;
    stringToWeak["pmres"] = 4;
    stringToWeak["interleaving-choices"] = 5;
    stringToWeak["interleaving-restarts"] = 6;
}

unsigned Options::getAlgorithm(const std::string& word)
{
    // find is used because operator[] would insert an unknown word with code 0, which is the code
    // of "opt". The map must have been filled by initMap.
    std::map<std::string, unsigned>::const_iterator it = stringToWeak.find(word);
    if (it == stringToWeak.end())
        ErrorMessage::errorGeneric("Inserted invalid algorithm for weak constraints.");
    return it->second;
}

namespace {

// Digits only, at least one, at most 4294967295.
bool toNumber(const char* value, unsigned& number)
{
    // An absent or empty argument is rejected here; otherwise the empty text would pass the loop
    // and count as 0.
    if (value == nullptr || *value == '\0')
        return false;
    unsigned long long n = 0;
    for (const char* p = value; *p != '\0'; ++p) {
        // Signs, blanks and decimal points are refused too, so "-1" is an error and does not wrap
        // to a large number. Leading zeros are accepted.
        if (*p < '0' || *p > '9')
            return false;
        n = n * 10 + static_cast<unsigned>(*p - '0');
        // Testing after each digit keeps n at 4294967295 or less before the next step, so n * 10 +
        // 9 fits 64 bits however long the text is.
        if (n > 4294967295ull)
            return false;
    }
    // number is written only on success; a failed call leaves it as it was.
    number = static_cast<unsigned>(n);
    return true;
}

}

unsigned Options::readNumber(const char* value, const char* option)
{
    unsigned number = 0;
    // The message replaces a null value with an empty text, since a std::string must not be built
    // from a null pointer.
    if (!toNumber(value, number))
        ErrorMessage::errorGeneric(std::string("Inserted invalid value \"") + (value ? value : "")
                                   + "\" for option " + option
                                   + ": expected a number from 0 to 4294967295.");
    return number;
}

const char* Options::banner()
{
    return program != nullptr ? program->banner : "DORV 2.0";
}

namespace {

// Codes getopt_long returns for the long options.  The program's own options
// get HEURISTIC_OPTION + their index in ProgramKind::heuristicOptions.
enum OptionCode
{
    // Starts above the range of single characters, so no long option can be confused with 'h',
    // 'n', '0', '1' or the '?' that getopt_long returns for errors. The codes that follow count up
    // to 279 and stay clear of HEURISTIC_OPTION.
    OPT_TRACE = 256,
    OPT_COMPETITION_OUTPUT,
    OPT_SILENT,
    OPT_THIRD_COMPETITION_OUTPUT,
    OPT_PRINTPROGRAM,
    OPT_PRINTDIMACS,
    OPT_MULTI,
    OPT_PRINTLATESTMODEL,
    OPT_DIMACS,
    OPT_HELP,
    OPT_STDIN,
    OPT_TIME_LIMIT,
    OPT_MAX_COST,
    OPT_EXCHANGE_CLAUSES,
    OPT_FORWARD_PARTIALCHECKS,
    OPT_BACKWARD_PARTIALCHECKS,
    OPT_BUMP_ACTIVITY_PARTIALCHECKS,
    OPT_WEAKCONSTRAINTS_ALGORITHM,
    OPT_ENABLE_DISJCORES,
    OPT_MINIMIZE_UNSATCORE,
    OPT_DISABLE_STRATIFICATION,
    OPT_COMPUTE_FIRSTMODEL,
    OPT_QUERY_ALGORITHM,
    OPT_QUERY_VERBOSITY,
    HEURISTIC_OPTION = 1000
};

// Builds the getopt_long table in three parts: common options, the options of the program kind,
// then the rest with the end marker. The flag field is null throughout, which makes getopt_long
// return the code itself. The entries point at the names stored in kind, so kind must outlive the
// table.
std::vector<option> optionTable(const ProgramKind& kind)
{
    std::vector<option> table = {
        {"trace-parser", required_argument, nullptr, OPT_TRACE},
        {"trace-solving", required_argument, nullptr, OPT_TRACE},
        {"trace-modelchecker", required_argument, nullptr, OPT_TRACE},
        {"trace-unfoundedset", required_argument, nullptr, OPT_TRACE},
        {"trace-heuristic", required_argument, nullptr, OPT_TRACE},
        {"trace-learning", required_argument, nullptr, OPT_TRACE},
        {"trace-enumeration", required_argument, nullptr, OPT_TRACE},
        {"trace-satelite", required_argument, nullptr, OPT_TRACE},
        {"trace-aggregates", required_argument, nullptr, OPT_TRACE},
        {"trace-weakconstraints", required_argument, nullptr, OPT_TRACE},
        {"competition-output", no_argument, nullptr, OPT_COMPETITION_OUTPUT},
        {"silent", no_argument, nullptr, OPT_SILENT},
        {"third-competition-output", no_argument, nullptr, OPT_THIRD_COMPETITION_OUTPUT},
        {"printprogram", no_argument, nullptr, OPT_PRINTPROGRAM},
        {"printdimacs", no_argument, nullptr, OPT_PRINTDIMACS},
        {"multi", no_argument, nullptr, OPT_MULTI},
        {"printlatestmodel", no_argument, nullptr, OPT_PRINTLATESTMODEL},
    };
    // The position in the list is encoded in the code: the third option gets 1002, and parse
    // subtracts 1000 to find index 2 again.
    for (unsigned i = 0; i < kind.heuristicOptions.size(); ++i)
        table.push_back({kind.heuristicOptions[i].name, kind.heuristicOptions[i].argument, nullptr,
                         static_cast<int>(HEURISTIC_OPTION + i)});
    const option rest[] = {
        {"dimacs", no_argument, nullptr, OPT_DIMACS},
        {"help", no_argument, nullptr, OPT_HELP},
        {"stdin", no_argument, nullptr, OPT_STDIN},
        {"time-limit", required_argument, nullptr, OPT_TIME_LIMIT},
        {"max-cost", required_argument, nullptr, OPT_MAX_COST},
        {"exchange-clauses", no_argument, nullptr, OPT_EXCHANGE_CLAUSES},
        {"forward-partialchecks", no_argument, nullptr, OPT_FORWARD_PARTIALCHECKS},
        {"backward-partialchecks", no_argument, nullptr, OPT_BACKWARD_PARTIALCHECKS},
        {"bump-activity-partialchecks", no_argument, nullptr, OPT_BUMP_ACTIVITY_PARTIALCHECKS},
        {"weakconstraints-algorithm", required_argument, nullptr, OPT_WEAKCONSTRAINTS_ALGORITHM},
        {"enable-disjcores", no_argument, nullptr, OPT_ENABLE_DISJCORES},
        {"minimize-unsatcore", no_argument, nullptr, OPT_MINIMIZE_UNSATCORE},
        {"disable-stratification", no_argument, nullptr, OPT_DISABLE_STRATIFICATION},
        {"compute-firstmodel", optional_argument, nullptr, OPT_COMPUTE_FIRSTMODEL},
        {"query-algorithm", optional_argument, nullptr, OPT_QUERY_ALGORITHM},
        {"query-verbosity", required_argument, nullptr, OPT_QUERY_VERBOSITY},
        {nullptr, 0, nullptr, 0},
    };
    // The last row of rest is the all-zero entry at which getopt_long stops searching, so nothing
    // may be appended after this.
    table.insert(table.end(), std::begin(rest), std::end(rest));
    return table;
}

// Accepts 0, 1 and 2; a missing, malformed or larger value ends in the error.
unsigned readQueryVerbosity(const char* value)
{
    unsigned verbosity = 0;
    if (!toNumber(value, verbosity) || verbosity > 2)
        ErrorMessage::errorGeneric("Inserted invalid value for query verbosity.");
    return verbosity;
}

}

void Options::parse(int argc, char* const* argv, const ProgramKind& kind)
{
    program = &kind;
    initMap();
    std::vector<option> table = optionTable(kind);
    optind = 0;  // a fresh scan, also when parse runs more than once in a process

    int code;
    while ((code = getopt_long(argc, argv, "hn:01", table.data(), nullptr)) != -1) {
        switch (code) {
            case OPT_TRACE:
                break;
            case OPT_COMPETITION_OUTPUT:
                outputPolicy = OUTPUT_COMPETITION;
                break;
            case OPT_SILENT:
                outputPolicy = OUTPUT_SILENT;
                break;
            case OPT_THIRD_COMPETITION_OUTPUT:
                outputPolicy = OUTPUT_THIRD_COMPETITION;
                break;
            case OPT_PRINTPROGRAM:
                printProgram = true;
                break;
            case OPT_PRINTDIMACS:
                printDimacs = true;
                break;
            case OPT_MULTI:
                // The last output option given wins: --multi after
                // --printlatestmodel is the whole multi form.
                outputPolicy = OUTPUT_MULTI;
                printLastModelOnly = false;
                break;
            case OPT_PRINTLATESTMODEL:
                outputPolicy = OUTPUT_MULTI;
                printLastModelOnly = true;
                break;
            case OPT_DIMACS:
                outputPolicy = OUTPUT_DIMACS;
                break;
            case 'h':
            case OPT_HELP:
                Help::printHelp();
                ErrorMessage::checkStandardOutput();
                std::exit(0);
            case OPT_STDIN:
                inputFiles.push_back("--");
                break;
            case OPT_TIME_LIMIT:
                timeLimit = readNumber(optarg, "--time-limit");
                break;
            case OPT_MAX_COST:
                maxCost = readNumber(optarg, "--max-cost");
                break;
            case OPT_EXCHANGE_CLAUSES:
                exchangeClauses = true;
                break;
            case OPT_FORWARD_PARTIALCHECKS:
                forwardPartialChecks = true;
                break;
            case OPT_BACKWARD_PARTIALCHECKS:
                backwardPartialChecks = true;
                break;
            case OPT_BUMP_ACTIVITY_PARTIALCHECKS:
                bumpActivityAfterPartialCheck = true;
                break;
            case OPT_WEAKCONSTRAINTS_ALGORITHM:
                weakConstraintsAlg = getAlgorithm(optarg);
                break;
            case OPT_ENABLE_DISJCORES:
                disjCoresPreprocessing = true;
                break;
            case OPT_MINIMIZE_UNSATCORE:
                minimizeUnsatCore = true;
                break;
            case OPT_DISABLE_STRATIFICATION:
                stratification = false;
                break;
            case OPT_COMPUTE_FIRSTMODEL:
                computeFirstModel = true;
                if (optarg != nullptr)
                    budget = readNumber(optarg, "--compute-firstmodel");
                break;
            case OPT_QUERY_ALGORITHM:
                queryAlgorithm = 2;
                if (optarg != nullptr) {
                    std::string value(optarg);
                    if (value == "or")
                        queryAlgorithm = 1;
                    else if (value != "ict")
                        ErrorMessage::errorGeneric("Inserted invalid algorithm for query answering.");
                }
                break;
            case OPT_QUERY_VERBOSITY:
                queryVerbosity = 0;
                queryVerbosity = readQueryVerbosity(optarg);
                break;
            case 'n': {
                unsigned n = readNumber(optarg, "-n");
                maxModels = n == 0 ? ALL_MODELS : n;
                break;
            }
            default:
                if (code >= HEURISTIC_OPTION
                    && code < HEURISTIC_OPTION + static_cast<int>(kind.heuristicOptions.size())) {
                    kind.heuristicOptions[code - HEURISTIC_OPTION].apply(optarg);
                    break;
                }
                // '?' (unknown option or missing argument: getopt_long has
                // already said which), '0' and '1'.
                ErrorMessage::errorGeneric("This option is not supported.");
        }
    }
    for (int i = optind; i < argc; ++i)
        inputFiles.push_back(argv[i]);
}

void Options::setOptions(DorvFacade& facade)
{
    // The hook runs before the setters below, so where both touch the same setting the common
    // option has the last word. It is skipped when parse has not run or the kind has no hook.
    if (program != nullptr && program->applyHeuristicOptions != nullptr)
        program->applyHeuristicOptions(facade);
    // Only part of the options goes through the facade here; others, such as timeLimit, maxCost
    // and budget, are not passed on and remain available in the statics.
    facade.setOutputPolicy(outputPolicy);
    facade.setRestartsPolicy(restartsPolicy, restartsThreshold);
    facade.setMaxModels(maxModels);
    facade.setPrintProgram(printProgram);
    facade.setPrintDimacs(printDimacs);
    facade.setExchangeClauses(exchangeClauses);
    facade.setWeakConstraintsAlgorithm(weakConstraintsAlg);
    facade.setDisjCoresPreprocessing(disjCoresPreprocessing);
    facade.setMinimizeUnsatCore(minimizeUnsatCore);
    facade.setQueryAlgorithm(queryAlgorithm);
}

}
