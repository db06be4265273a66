#include "input/WeightConstraintRule.h"

void WeightConstraintRule::sort()
{
    std::vector<int> litTmp(literals.size());
    std::vector<uint64_t> wTmp(weights.size());
    if(literals.size() > 1)
        mergeSort(0, static_cast<unsigned>(literals.size()), litTmp, wTmp);
}

// Top-down merge sort over [from, to), split at the middle; an element of the
// right half goes first only when its weight is strictly larger.
void WeightConstraintRule::mergeSort(unsigned from, unsigned to, std::vector<int>& litTmp, std::vector<uint64_t>& wTmp)
{
    if(to - from < 2)
        return;
    unsigned middle = from + (to - from) / 2;
    mergeSort(from, middle, litTmp, wTmp);
    mergeSort(middle, to, litTmp, wTmp);
    unsigned i = from, j = middle, k = from;
    while(i < middle && j < to) {
        if(weights[j] > weights[i]) { litTmp[k] = literals[j]; wTmp[k++] = weights[j++]; }
        else { litTmp[k] = literals[i]; wTmp[k++] = weights[i++]; }
    }
    while(i < middle) { litTmp[k] = literals[i]; wTmp[k++] = weights[i++]; }
    while(j < to) { litTmp[k] = literals[j]; wTmp[k++] = weights[j++]; }
    for(k = from; k < to; ++k) { literals[k] = litTmp[k]; weights[k] = wTmp[k]; }
}
