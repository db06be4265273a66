#ifndef DORV_DOMAIN_HEURISTICSELECTION_H
#define DORV_DOMAIN_HEURISTICSELECTION_H

#include <string>
#include <vector>

class DorvFacade;
class Solver;
class Heuristic;
class CombinedHeuristic;

namespace domain {

// Codes of dorv::Options::decisionPolicy.
enum DecisionPolicy
{
    POLICY_DEFAULT = 0,
    POLICY_MINISAT = 2,
    POLICY_PUP = 4,
    POLICY_COLOURING = 5,
    POLICY_BINPACKING = 6,
    POLICY_COMBINED = 7,
    POLICY_CCP = 8,
    POLICY_SM = 9
};

// Deletes the heuristic that decides in solver and puts heuristic in its
// place; the solver owns it from then on.
// name: the display name of a problem heuristic installed alone (see
// HeuristicBinding), nullptr for any other.
void installHeuristic(Solver& solver, Heuristic* heuristic, const char* name = nullptr);

// The heuristic the solver decides with, or null when it is not a domain heuristic.
Heuristic* installedHeuristic(Solver& solver);

// Builds the heuristic that policy names (with heuristicOption and
// heuristicFallback as its variant) and installs it in the facade's solver.
// An invalid variant ends the process with exit code 0 after a message on
// standard error.
void setDecisionPolicy(DorvFacade& facade, unsigned policy, const std::string& heuristicOption,
                       bool heuristicFallback);

// The combined heuristic of a ';'-separated list of names; every piece,
// empty ones included, must be a name the combined heuristic knows.
// Otherwise null, after the messages "Can not find heuristic <piece>" for
// every rejected piece and "Can not use combined heuristic - using Minisat",
// which wait for printSelectionMessages.
CombinedHeuristic* combinedHeuristicFromList(Solver& solver, const std::string& list);

// Writes the messages of the heuristic's selection on standard output (in the
// DIMACS output form as comment lines) and forgets them.  The facade's start
// of parsing calls it, once the input has chosen the output form.
void printSelectionMessages(const Solver& solver);

// The pieces of text between ';'s: a piece is added at every ';' and after
// the last character, even when empty (so "" gives one empty piece).
void splitHeuristicList(const std::string& list, std::vector<std::string>& pieces);

}

#endif
