#ifndef DORV_HELP_H
#define DORV_HELP_H

namespace dorv { struct ProgramKind; }

// The option guide printed by -h and --help.
class Help
{
public:
    // The guide of the program whose command line was parsed.
    static void printHelp();
    static void printHelp(const dorv::ProgramKind& kind);
};

#endif
