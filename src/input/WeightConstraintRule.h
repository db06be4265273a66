#ifndef DORV_WEIGHTCONSTRAINTRULE_H
#define DORV_WEIGHTCONSTRAINTRULE_H

#include <climits>
#include <cstdint>
#include <vector>

// A cardinality or weight rule (id = head atom) or a minimize statement
// (id = 0): literals +a / -a with their weights.
class WeightConstraintRule
{
public:
    explicit WeightConstraintRule(unsigned head = 0, uint64_t bound_ = 0)
        : id(head), bound(bound_), currentValue(0), maxPossibleValue(0), umax(0), boundBeforeDependencies(bound_) {}

    void addLiteral(int lit, uint64_t weight) { literals.push_back(lit); weights.push_back(weight); }
    unsigned size() const { return static_cast<unsigned>(literals.size()); }

    // The bound is reached (true) or out of reach (false).
    bool isDecided() const { return bound <= currentValue || bound > maxPossibleValue; }
    bool isReplacedByClause() const { return umax == UINT_MAX; }
    // All weights equal and not zero (the weights are sorted).
    bool canBeAClause() const { return !weights.empty() && weights.front() == weights.back() && weights.front() != 0; }

    // Orders the pairs by non-increasing weight, keeping the input order
    // among equal weights.
    void sort();

    std::vector<int> literals;
    std::vector<uint64_t> weights;
    unsigned id;
    uint64_t bound;
    uint64_t currentValue;
    uint64_t maxPossibleValue;
    unsigned umax;

    // Positive body atoms that were already true, but not facts, when the
    // rule was registered.  They left the rule (their weights were taken off
    // the bound), yet the head still depends on them positively: a cycle
    // through them must stay visible.  boundBeforeDependencies is the bound
    // before their weights were taken off.
    std::vector<int> trueDependencies;
    std::vector<uint64_t> trueDependencyWeights;
    uint64_t boundBeforeDependencies;

private:
    void mergeSort(unsigned from, unsigned to, std::vector<int>& litTmp, std::vector<uint64_t>& wTmp);
};

#endif
