// The heuristic options of dorv-domain: they choose one of the built-in
// decision heuristics and its variant.
#include "heuristic/domain/DomainOptions.h"

#include <getopt.h>

#include "DorvFacade.h"
#include "heuristic/domain/HeuristicSelection.h"

namespace dorv {

namespace {

void applyDomainHeuristicOptions(DorvFacade& facade)
{
    domain::setDecisionPolicy(facade, Options::decisionPolicy, Options::heuristic_option, heuristic_fallback);
    // Variables are eliminated only for the activity heuristic asked for by
    // name: the other heuristics decide atoms that must stay.
    if (Options::decisionPolicy != domain::POLICY_MINISAT)
        facade.getSolver().disableVariableElimination();
}

void setPolicy(unsigned policy, const char* value)
{
    Options::decisionPolicy = policy;
    if (value != nullptr)
        Options::heuristic_option = value;
}

}

const ProgramKind& domainProgram()
{
    static const ProgramKind kind = {
        "DORV 2.0",
        {
            {"heuristic-minisat", no_argument, [](const char*) { setPolicy(domain::POLICY_MINISAT, nullptr); }},
            {"heuristic-pup", required_argument, [](const char* v) { setPolicy(domain::POLICY_PUP, v); }},
            {"heuristic-colouring", no_argument, [](const char*) { setPolicy(domain::POLICY_COLOURING, nullptr); }},
            {"heuristic-binpacking", no_argument,
             [](const char*) { setPolicy(domain::POLICY_BINPACKING, nullptr); }},
            {"heuristic-combined", required_argument, [](const char* v) { setPolicy(domain::POLICY_COMBINED, v); }},
            {"heuristic-fallback", no_argument, [](const char*) { heuristic_fallback = true; }},
            {"heuristic-ccp", required_argument, [](const char* v) { setPolicy(domain::POLICY_CCP, v); }},
            {"heuristic-sm", no_argument, [](const char*) { setPolicy(domain::POLICY_SM, nullptr); }},
        },
        {
            {"--heuristic-minisat", "Enable minisat heuristic"},
        },
        applyDomainHeuristicOptions,
    };
    return kind;
}

}
