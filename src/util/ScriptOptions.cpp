// The heuristic options of dorv-script: the minisat deletion policy, the
// scripted heuristic and the plug-in propagators.
#include <getopt.h>

#include <cstring>

#include "DorvFacade.h"
#include "util/ErrorMessage.h"
#include "util/Options.h"

namespace dorv {

namespace {

// Shared by the heuristic and the plug-in option, so both store the same code. The comparison is
// exact and case-sensitive: "python" gives 1, while "Python" goes to errorGeneric.
unsigned interpreterCode(const char* value)
{
    if (std::strcmp(value, "python") != 0)
        ErrorMessage::errorGeneric("Unkwown interpreter.");
    return 1;
}

// Acts on the flag that the --minisat-policy callback sets, so it must run after the command line
// is parsed. The other options here only fill fields of Options and need no call on the facade.
void applyScriptHeuristicOptions(DorvFacade& facade)
{
    if (Options::minisatPolicy)
        facade.setMinisatPolicy();
}

}

const ProgramKind& scriptProgram()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. The option table and the help table are independent: a new option needs an entry in
    // both, or it works without being listed.
    static const ProgramKind kind = {
        "DORV 2.0 [script: PYTHON]",
        {
            {"minisat-policy", no_argument, [](const char*) { Options::minisatPolicy = true; }},
            {"heuristic-interpreter", required_argument,
             [](const char* value) { Options::interpreter = interpreterCode(value); }},
            {"heuristic-scriptname", required_argument,
             [](const char* value) { Options::heuristic_scriptname = value; }},
            {"plugins-interpreter", required_argument,
             [](const char* value) { Options::plugins_interpreter = interpreterCode(value); }},
            {"plugins-files", required_argument,
             [](const char* value) { split(value, ',', Options::pluginsFilenames); }},
        },
        {
            {"--minisat-policy", "Enable minisat policy for deletion"},
            {"--heuristic-interpreter", "Enable the usage of external heuristics"},
            {"       =python", "Use python as interpreter"},
            {"--heuristic-scriptname", "Specify the name of the script"},
            {"--plugins-interpreter", "Enable the usage of external plugins"},
            {"       =python", "Use python as interpreter"},
            {"--plugins-files=file1,file2,...,filen", "Specify a list of plugins"},
        },
        applyScriptHeuristicOptions,
    };
    return kind;
}

}
