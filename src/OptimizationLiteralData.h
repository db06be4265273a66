#ifndef DORV_OPTIMIZATIONLITERALDATA_H
#define DORV_OPTIMIZATIONLITERALDATA_H

#include <cstdint>
#include "Literal.h"

// One weighted literal of a weak constraint.
struct OptimizationLiteralData
{
    Literal lit;
    uint64_t weight;
    unsigned level : 30;
    unsigned removed : 1;
    unsigned aux : 1;
};

#endif
