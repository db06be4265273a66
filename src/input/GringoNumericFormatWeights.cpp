// Cardinality rules, weight rules and minimize statements of the
// ground-program reader: reading, registration and the level-0 hooks.
#include "input/GringoNumericFormat.h"

#include "Solver.h"
#include "util/ErrorMessage.h"
#include "util/Istream.h"

namespace
{
const char* SIZE_MESSAGE = "Size must be greater than or equal to negative size.";
}

// lit is a signed atom as the rules store it: a negative number stands for the negated atom.
bool GringoNumericFormat::isTrue(int lit) const
{
    return solver.isTrue(Literal::createLiteralFromInt(lit));
}

bool GringoNumericFormat::isFalse(int lit) const
{
    return solver.isFalse(Literal::createLiteralFromInt(lit));
}

// Reads head, size, negative size and bound, then the body atoms, of which the first negativeSize
// are the negated ones. With size 3, negative size 1, bound 2 and atoms 4 5 6, the rule holds -4,
// 5, 6 with weight 1 each.
void GringoNumericFormat::readCount(Istream& input)
{
    unsigned head = readAtom(input);
    unsigned size, negativeSize;
    readBodySize(input, size, negativeSize, SIZE_MESSAGE);
    unsigned bound = readNumber(input, "a bound");
    createStructures(head);
    if(size < bound) {
        // The rule can never fire.  Its head may have other rules, so it is
        // not made false here: without support it becomes false at the end.
        for(unsigned i = 0; i < size; ++i)
            createStructures(readAtom(input));
        return;
    }
    WeightConstraintRule* rule = new WeightConstraintRule(head, bound);
    // With bound 0 the weights are 0 too, and add makes the head true at once because the bound is
    // already reached.
    const uint64_t weight = bound == 0 ? 0 : 1;
    for(unsigned i = 0; i < size; ++i) {
        Var a = readAtom(input);
        createStructures(a);
        rule->addLiteral(i < negativeSize ? -static_cast<int>(a) : static_cast<int>(a), weight);
    }
    add(rule);
}

// Unlike in readCount, the bound precedes the sizes, and all weights follow all atoms. literals
// and weights match index by index only after the second loop, so add has to wait for it.
void GringoNumericFormat::readSum(Istream& input)
{
    unsigned head = readAtom(input);
    unsigned bound = readNumber(input, "a bound");
    unsigned size, negativeSize;
    readBodySize(input, size, negativeSize, SIZE_MESSAGE);
    createStructures(head);
    WeightConstraintRule* rule = new WeightConstraintRule(head, bound);
    for(unsigned i = 0; i < size; ++i) {
        Var a = readAtom(input);
        createStructures(a);
        rule->literals.push_back(i < negativeSize ? -static_cast<int>(a) : static_cast<int>(a));
    }
    for(unsigned i = 0; i < size; ++i) {
        // A weight beyond the bound counts as the bound, however large.
        uint64_t weight = readWeight(input);
        // Capping loses nothing, since one such literal reaches the bound alone: with bound 5, a
        // weight of 9 is stored as 5. It also keeps the sum within size times bound, which fits 64
        // bits.
        rule->weights.push_back(weight < bound ? weight : bound);
    }
    add(rule);
}

// Literals are buffered because their weights come later; pairs of weight 0 are dropped. The
// statement bypasses add, so it keeps literals that are already true and gets no occurrence
// entries. Its place in optimizationRules becomes its level in addOptimizationRules.
void GringoNumericFormat::readOptimizationRule(Istream& input)
{
    readNumber(input, "a number");
    unsigned size, negativeSize;
    readBodySize(input, size, negativeSize, SIZE_MESSAGE);
    std::vector<int> literals;
    for(unsigned i = 0; i < size; ++i) {
        Var a = readAtom(input);
        createStructures(a);
        literals.push_back(i < negativeSize ? -static_cast<int>(a) : static_cast<int>(a));
    }
    WeightConstraintRule* rule = new WeightConstraintRule(0, 0);
    for(unsigned i = 0; i < size; ++i) {
        uint64_t weight = readWeight(input);
        if(weight != 0)
            rule->addLiteral(literals[i], weight);
    }
    rule->sort();
    optimizationRules.push_back(rule);
}

// Leaves only undefined literals in the rule. False ones go without effect, true ones take their
// weight off the bound, and those with an unsupported positive atom are also recorded as
// dependencies. With bound 5, a supported true literal of weight 2 and an unsupported one of
// weight 1, boundBeforeDependencies is 3 and bound is 2. Run it once per rule, as maxPossibleValue
// is added to and not reset.
void GringoNumericFormat::removeSatisfiedLiterals(WeightConstraintRule* rule)
{
    unsigned kept = 0;
    uint64_t satisfied = 0, dependencies = 0;
    for(unsigned i = 0; i < rule->size(); ++i) {
        const int lit = rule->literals[i];
        const uint64_t weight = rule->weights[i];
        if(isTrue(lit)) {
            if(lit > 0 && !atomData[lit].supported) {
                rule->trueDependencies.push_back(lit);
                rule->trueDependencyWeights.push_back(weight);
                dependencies += weight;
            }
            else
                satisfied += weight;
        }
        else if(!isFalse(lit)) {
            // Compacts in place: kept is never ahead of i, so no unread pair is overwritten.
            rule->literals[kept] = lit;
            rule->weights[kept] = weight;
            ++kept;
            rule->maxPossibleValue += weight;
        }
    }
    rule->literals.resize(kept);
    rule->weights.resize(kept);
    // The values are unsigned, so a bound that is already exceeded is set to 0 here instead of
    // wrapping around.
    rule->boundBeforeDependencies = rule->bound > satisfied ? rule->bound - satisfied : 0;
    rule->bound = rule->boundBeforeDependencies > dependencies ? rule->boundBeforeDependencies - dependencies : 0;
}

// Registers a fully read rule. The occurrence lists store indexes into literals, so removing and
// sorting must come first, and the pairs must not be reordered afterwards.
void GringoNumericFormat::add(WeightConstraintRule* rule)
{
    removeSatisfiedLiterals(rule);
    rule->sort();
    weightConstraintRules.push_back(rule);
    atomData[rule->id].weightConstraintRule = rule;
    for(unsigned i = 0; i < rule->size(); ++i) {
        const int lit = rule->literals[i];
        if(lit < 0) {
            WeightConstraintOccurrences& occurrences = atomData[-lit].weightConstraints();
            occurrences.negWeightConstraintsOccurrences.push_back(rule);
            occurrences.positionsInNegWeightConstraints.push_back(i);
        }
        else {
            WeightConstraintOccurrences& occurrences = atomData[lit].weightConstraints();
            occurrences.posWeightConstraintsOccurrences.push_back(rule);
            occurrences.positionsInPosWeightConstraints.push_back(i);
        }
    }
    // currentValue is still 0 here, so this holds when the true literals removed above covered the
    // whole bound.
    if(rule->bound <= rule->currentValue)
        solver.addClause(Literal(rule->id, POSITIVE));
    else if(rule->bound > rule->maxPossibleValue && weightConstraintsSettled)
        solver.addClause(Literal(rule->id, NEGATIVE));
}

// rules and positions run in parallel: entry i says where the decided literal stands in rules[i].
// The lists are given up after the pass, because a second update would count the same weight
// twice.
void GringoNumericFormat::updateWeightConstraints(Vector<WeightConstraintRule*>& rules, Vector<unsigned>& positions,
                                                  void (GringoNumericFormat::*update)(WeightConstraintRule*, unsigned))
{
    for(unsigned i = 0; i < rules.size(); ++i)
        (this->*update)(rules[i], positions[i]);
    rules.freeMemory();
    positions.freeMemory();
}

// A true head may owe its truth to another rule, so it waits until the constraints are settled. A
// false head needs no waiting: none of its rules may have a true body.
void GringoNumericFormat::onDecidedWeightConstraintHead(WeightConstraintRule* rule)
{
    if(solver.isTrue(rule->id)) {
        if(weightConstraintsSettled)
            weightConstraintIsTrue(rule);
    }
    else if(solver.isFalse(rule->id))
        weightConstraintIsFalse(rule);
}

// The literal at position became true. Once a rule is decided or replaced by a clause its counters
// stand still, so don't rely on them being exact after that.
void GringoNumericFormat::updateCurrentValueWeightConstraint(WeightConstraintRule* rule, unsigned position)
{
    if(rule->isReplacedByClause() || rule->isDecided())
        return;
    rule->currentValue += rule->weights[position];
    if(rule->bound <= rule->currentValue) {
        solver.addClause(Literal(rule->id, POSITIVE));
        return;
    }
    onDecidedWeightConstraintHead(rule);
}

// The literal at position became false, so its weight can no longer be gained. With weights 3, 2,
// 1 and bound 4, losing the 3 leaves 3, which is out of reach.
void GringoNumericFormat::updateMaxPossibleValueWeightConstraint(WeightConstraintRule* rule, unsigned position)
{
    if(rule->isReplacedByClause() || rule->isDecided())
        return;
    rule->maxPossibleValue -= rule->weights[position];
    if(rule->bound > rule->maxPossibleValue) {
        // Out of reach: the head is false unless another rule supports it,
        // which is known once every rule has been read.
        if(weightConstraintsSettled)
            solver.addClause(Literal(rule->id, NEGATIVE));
        return;
    }
    onDecidedWeightConstraintHead(rule);
}

// Makes true each undefined literal without which the bound is out of reach. For weights 3, 2, 1,
// bound 5 and maximum 6, losing the 3 or the 2 leaves 3 or 4, so both are forced; losing the 1
// leaves 5, which is enough.
void GringoNumericFormat::weightConstraintIsTrue(WeightConstraintRule* rule)
{
    if(!(rule->currentValue < rule->bound && rule->bound <= rule->maxPossibleValue))
        return;
    for(unsigned i = 0; i < rule->size(); ++i) {
        const Literal lit = Literal::createLiteralFromInt(rule->literals[i]);
        if(!solver.isUndefined(lit))
            continue;
        // The weights don't increase along the rule, so no later literal can be forced either.
        // This relies on sort having run.
        if(rule->maxPossibleValue - rule->weights[i] >= rule->bound)
            return;
        solver.addClause(lit);
    }
}

// Mirror case: makes false each undefined literal that alone would complete the bound. For weights
// 3, 2, 1 with the 2 true and bound 5, the 3 would give 5 and is made false, while the 1 gives
// only 3 and ends the loop.
void GringoNumericFormat::weightConstraintIsFalse(WeightConstraintRule* rule)
{
    if(!(rule->currentValue < rule->bound && rule->bound <= rule->maxPossibleValue))
        return;
    for(unsigned i = 0; i < rule->size(); ++i) {
        const Literal lit = Literal::createLiteralFromInt(rule->literals[i]);
        if(!solver.isUndefined(lit))
            continue;
        if(rule->currentValue + rule->weights[i] < rule->bound)
            return;
        solver.addClause(lit.getOppositeLiteral());
    }
}

void GringoNumericFormat::atLeastOne(WeightConstraintRule* rule)
{
    Clause* clause = solver.newClause(rule->size());
    for(unsigned i = 0; i < rule->size(); ++i) {
        const Literal lit = Literal::createLiteralFromInt(rule->literals[i]);
        // True literals must stay out: one of them would satisfy the clause although their weight
        // together falls short of the bound.
        if(solver.isUndefined(lit))
            clause->addLiteral(lit);
    }
    solver.cleanAndAddClause(clause);
}

void GringoNumericFormat::onTrueWeightConstraintHead(WeightConstraintRule* rule)
{
    // A true head forces the body only when the constraint is its sole rule.
    if(rule->isReplacedByClause() || !weightConstraintsSettled)
        return;
    // One more true literal completes the bound exactly when the missing
    // weight is at most the common weight.  The missing weight is taken from
    // the values now: a literal may be true without having been counted yet.
    if(rule->canBeAClause() && rule->currentValue < rule->bound) {
        uint64_t trueWeight = 0;
        for(unsigned i = 0; i < rule->size(); ++i)
            if(isTrue(rule->literals[i]))
                trueWeight += rule->weights[i];
        // The bound is met by literals that are true already, so the head demands nothing more.
        if(trueWeight >= rule->bound)
            return;
        // With four literals of weight 1, bound 3 and two of them true, the missing weight is 1,
        // so one of the other two suffices and a clause says the same as the rule.
        if(rule->bound - trueWeight <= rule->weights.front()) {
            atLeastOne(rule);
            // Marks the rule as replaced, which makes the counter updates and this method skip it
            // from now on.
            rule->umax = UINT_MAX;
            return;
        }
    }
    weightConstraintIsTrue(rule);
}

void GringoNumericFormat::addOptimizationRules()
{
    if(optimizationRules.empty())
        return;
    // The number of levels is announced before any literal is added with its level.
    solver.setLevels(optimizationRules.size());
    for(unsigned level = 0; level < optimizationRules.size(); ++level) {
        const WeightConstraintRule* rule = optimizationRules[level];
        for(unsigned i = 0; i < rule->size(); ++i) {
            const Literal lit = Literal::createLiteralFromInt(rule->literals[i]);
            // A literal that is already true is not frozen, but is still handed over with its
            // weight below.
            if(!solver.isTrue(lit))
                solver.setFrozen(lit.getVariable());
            solver.addOptimizationLiteral(lit, rule->weights[i], level, false);
        }
    }
}
