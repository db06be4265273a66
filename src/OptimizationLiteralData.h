#ifndef DORV_OPTIMIZATIONLITERALDATA_H
#define DORV_OPTIMIZATIONLITERALDATA_H

#include <cstdint>
#include <string>
#include "Literal.h"

// The cost of a model at one level, and the bounds on it.  A weight fits in
// 64 bits, but the weights of a level may sum to more: a level holds fewer
// than 2^32 literals, so its total always fits in 128 bits and every cost
// and bound is computed exactly.
typedef unsigned __int128 Cost;
// Above every cost a level can have: the bound of a level without a model.
const Cost NO_COST = ~static_cast<Cost>(0);

inline std::string costToString(Cost cost)
{
    char digits[40];
    unsigned n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<unsigned>(cost % 10));
        cost /= 10;
    } while(cost != 0);
    std::string text;
    while(n > 0) text += digits[--n];
    return text;
}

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
