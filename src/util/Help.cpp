/*
 * Prints the option guide to standard output from a fixed table of sections, in which only the
 * heuristics section comes from the program kind. The overload without arguments picks the kind
 * and hands over to the other one, which builds the table and prints it section by section.
 * Headings and entries go through padded, which lines up the descriptions, and then through
 * printLine, which ends the line and flushes it.
 */
#include "util/Help.h"

#include <iostream>
#include <string>

#include "util/Options.h"

namespace {

// Column, counted from 0, at which the dash before a description starts. An option text of more
// than 39 characters would push its own dash to the right.
const unsigned LEFT_WIDTH = 39;

struct Section
{
    const char* heading;
    // Held by value, so the heuristics section copies the kind's list; the copied entries still
    // point at the kind's texts.
    std::vector<dorv::HelpEntry> entries;
};

std::string padded(const std::string& text)
{
    std::string line(text);
    // The test keeps the unsigned subtraction from wrapping around: a longer text is left whole,
    // while "--help" with its 6 characters gets 33 spaces.
    if (line.size() < LEFT_WIDTH)
        line.append(LEFT_WIDTH - line.size(), ' ');
    return line;
}

void printLine(const std::string& text)
{
    std::cout << text << '\n' << std::flush;
}

}

void Help::printHelp()
{
    // program is null until Options::parse has run; the guide is then that of the script program.
    printHelp(dorv::Options::program != nullptr ? *dorv::Options::program : dorv::scriptProgram());
}

void Help::printHelp(const dorv::ProgramKind& kind)
{
    const Section sections[] = {
        {"Output options",
         {{"--printprogram", "Print the input program and exit"},
          {"--printdimacs", "Print the input program in the dimacs format and exit"},
          {"--silent", "Print models with no spaces and lines"},
          {"--third-competition-output", "Print models according to the third competition output"},
          {"--competition-output", "Print models according to the fourth competition output"},
          {"--printlatestmodel", "Print the latest computed model"}}},
        {"Heuristics options", kind.heuristicHelp},
        {"Model Checker options",
         {{"--exchange-clauses", "Exchange clauses from checker to generator"},
          {"--forward-partialchecks", "Enable forward partial checks"},
          {"--backward-partialchecks", "Enable backward partial checks"},
          {"--bump-activity-partialchecks", "Bump activity after partial checks"}}},
        {"Weak Constraints options",
         {{"--weakconstraints-algorithm", "Compute optimization problems using the specified algorithm"},
          {"       =basic", "Model-guided algorithm basic"},
          {"       =mgd", "Model-guided algorithm mgd"},
          {"       =opt", "Model-guided algorithm opt"},
          {"       =oll", "Core-guided algorithm oll"},
          {"       =pmres", "Core-guided algorithm pmres"},
          {"       =interleaving-restarts", "Mixed approach between oll and basic - restarts based"},
          {"       =interleaving-choices", "Mixed approach between oll and basic - choices based"},
          {"--enable-disjcores", "Enable disjoint cores preprocessing (only for core-guided)"},
          {"--minimize-unsatcore", "Enable minimization of unsat cores (only for core-guided)"},
          {"--disable-stratification", "Disable stratification (only for core-guided)"},
          {"--compute-firstmodel=budget",
           "Compute a model before starting the algorithm. In addition, budget may specify the maximum "
           "number of seconds allowed."}}},
        {"Query options",
         {{"--query-algorithm", "Compute cautious consequences according to the specified algorithm"},
          {"       =ict", "Enable iterative coherence testing"},
          {"       =or", "Enable overestimate reduction"},
          {"--query-verbosity=(0,1,2)", "Enable verbosity of queries algorithms"}}},
        {"General options",
         {{"--dimacs", "Enable dimacs format as input and outputs"},
          {"--help", "Print this guide and exit"}}},
    };

    printLine(std::string(kind.banner) + "\n");
    const std::string separator = "\n" + std::string(27, '-') + "\n";
    for (const Section& section : sections) {
        printLine(separator);
        // The added newline leaves an empty line under the heading, since printLine already ends
        // the line itself.
        printLine(padded(section.heading) + "\n");
        for (const dorv::HelpEntry& entry : section.entries)
            printLine(padded(entry.left) + "- " + entry.description);
    }
}
