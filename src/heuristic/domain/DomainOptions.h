#ifndef DORV_DOMAIN_DOMAINOPTIONS_H
#define DORV_DOMAIN_DOMAINOPTIONS_H

#include "util/Options.h"

namespace dorv {

// The program kind of dorv-domain (built-in problem-specific heuristics).
const ProgramKind& domainProgram();

}

#endif
