// Weight constraints of the ground-program reader once every rule is known:
// fresh heads for heads with other rules, rewriting of weight constraints on
// positive cycles into normal rules, and the translation into aggregates.
#include "input/GringoNumericFormat.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <unordered_map>
#include "Aggregate.h"
#include "DependencyGraph.h"
#include "Solver.h"
#include "util/ErrorMessage.h"

Var GringoNumericFormat::newAtom()
{
    Var atom = static_cast<Var>(atomData.size());
    if(atom > MAX_ATOM)
        ErrorMessage::errorGeneric("Too many atoms.");
    createStructures(atom);
    return atom;
}

// A head that has other rules, heads another weight constraint or occurs in
// the body cannot take its value from this constraint's aggregate alone.
bool GringoNumericFormat::needsOwnHead(const WeightConstraintRule* rule, const std::vector<unsigned>& weightHeads) const
{
    const Var head = rule->id;
    if(weightHeads[head] > 1 || atomData[head].numberOfHeadOccurrences > 0)
        return true;
    for(int lit : rule->literals)
        if(static_cast<Var>(std::abs(lit)) == head)
            return true;
    for(int atom : rule->trueDependencies)
        if(static_cast<Var>(atom) == head)
            return true;
    return false;
}

// head :- aux, with aux the constraint's new head: every rule of head then
// supports it in the usual way.
void GringoNumericFormat::giveOwnHead(WeightConstraintRule* rule)
{
    const Var head = rule->id;
    const Var aux = newAtom();
    rule->id = aux;
    atomData[aux].weightConstraintRule = rule;
    if(atomData[head].weightConstraintRule == rule)
        atomData[head].weightConstraintRule = nullptr;

    NormalRule* support = new NormalRule(head);
    support->addPositiveLiteral(aux);
    add(support, solver.isTrue(head) ? 1 : 0);

    if(rule->bound <= rule->currentValue)
        solver.addClause(Literal(aux, POSITIVE));
    else if(solver.isFalse(head))
        solver.addClause(Literal(aux, NEGATIVE));
}

void GringoNumericFormat::settleWeightConstraints()
{
    if(!solver.conflictDetected() && !weightConstraintRules.empty()) {
        std::vector<unsigned> weightHeads(atomData.size(), 0);
        for(unsigned i = 0; i < weightConstraintRules.size(); ++i)
            if(!weightConstraintRules[i]->isReplacedByClause())
                ++weightHeads[weightConstraintRules[i]->id];
        for(unsigned i = 0; i < weightConstraintRules.size() && !solver.conflictDetected(); ++i) {
            WeightConstraintRule* rule = weightConstraintRules[i];
            if(rule->isReplacedByClause())
                continue;
            if(atomData[rule->id].supported) {
                // A fact needs no support: the constraint says nothing more.
                rule->umax = UINT_MAX;
                continue;
            }
            if(needsOwnHead(rule, weightHeads))
                giveOwnHead(rule);
        }
        if(!solver.conflictDetected())
            rewriteRecursiveWeightConstraints();
    }

    weightConstraintsSettled = true;
    // What could not be concluded while other rules for a head might follow.
    for(unsigned i = 0; i < weightConstraintRules.size() && !solver.conflictDetected(); ++i) {
        WeightConstraintRule* rule = weightConstraintRules[i];
        if(rule->isReplacedByClause())
            continue;
        if(rule->bound <= rule->currentValue)
            continue;
        if(rule->bound > rule->maxPossibleValue)
            solver.addClause(Literal(rule->id, NEGATIVE));
        else if(solver.isTrue(rule->id))
            onTrueWeightConstraintHead(rule);
        else if(solver.isFalse(rule->id))
            weightConstraintIsFalse(rule);
    }
}

// A weight constraint whose head reaches one of its positive body atoms in
// the positive dependency graph becomes normal rules, so that the checks of
// the cyclic components see the cycle.
void GringoNumericFormat::rewriteRecursiveWeightConstraints()
{
    auto candidate = [this](const WeightConstraintRule* rule) {
        return !rule->isReplacedByClause() && !solver.isFalse(rule->id) && rule->bound <= rule->maxPossibleValue;
    };
    bool anyPositiveBody = false;
    for(unsigned i = 0; i < weightConstraintRules.size() && !anyPositiveBody; ++i) {
        const WeightConstraintRule* rule = weightConstraintRules[i];
        if(!candidate(rule))
            continue;
        anyPositiveBody = !rule->trueDependencies.empty();
        for(unsigned j = 0; j < rule->size() && !anyPositiveBody; ++j)
            anyPositiveBody = rule->literals[j] > 0;
    }
    if(!anyPositiveBody)
        return;

    // The positive body atoms of a weight constraint that can still matter.
    std::vector<Var> bodies;
    auto positiveBody = [this](const WeightConstraintRule* rule, std::vector<Var>& atoms) {
        atoms.clear();
        for(unsigned j = 0; j < rule->size(); ++j)
            if(rule->literals[j] > 0 && rule->weights[j] > 0 && !isFalse(rule->literals[j]))
                atoms.push_back(rule->literals[j]);
        for(unsigned j = 0; j < rule->trueDependencies.size(); ++j)
            if(rule->trueDependencyWeights[j] > 0)
                atoms.push_back(rule->trueDependencies[j]);
    };

    // The positive dependency graph: an edge from each head of a rule to
    // each of its positive body atoms, and from the head of a candidate
    // weight constraint to its positive body atoms.  The edges of the rules
    // are read from the head occurrences as the search goes, and only what
    // the heads of the weight constraints reach is searched: the components
    // of those vertices are the components of the whole graph.
    std::unordered_map<Var, std::vector<Var>> weightSuccessors;
    for(unsigned i = 0; i < weightConstraintRules.size(); ++i) {
        const WeightConstraintRule* rule = weightConstraintRules[i];
        if(!candidate(rule))
            continue;
        positiveBody(rule, bodies);
        std::vector<Var>& successors = weightSuccessors[rule->id];
        successors.insert(successors.end(), bodies.begin(), bodies.end());
    }
    const unsigned UNVISITED = UINT_MAX;
    std::vector<unsigned> index(atomData.size(), UNVISITED), low(atomData.size(), 0), component(atomData.size(), UNVISITED);
    // A vertex of the search and where its successors stand: rule r of its
    // head occurrences, literal k of that rule, then successor w of its
    // weight constraints.
    struct Frame { Var v; unsigned r; unsigned k; unsigned w; };
    std::vector<Frame> path;
    std::vector<Var> stack;
    unsigned counter = 0, count = 0;
    auto next = [&](Frame& f) -> Var {
        const RuleList& rules = atomData[f.v].headOccurrences;
        for(; f.r < rules.size(); ++f.r, f.k = 0) {
            const NormalRule& rule = *rules[f.r];
            if(f.k == 0) {
                bool head = false;
                for(unsigned j = 0; j < rule.size() && !head; ++j)
                    head = NormalRule::isHead(rule[j]) && rule[j].getVariable() == f.v;
                if(!head)
                    continue;
            }
            while(f.k < rule.size()) {
                Literal lit = rule[f.k++];
                if(NormalRule::isPositiveBody(lit))
                    return lit.getVariable();
            }
        }
        auto it = weightSuccessors.find(f.v);
        if(it != weightSuccessors.end() && f.w < it->second.size())
            return it->second[f.w++];
        return 0;
    };
    auto visit = [&](Var v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        path.push_back(Frame{v, 0, 0, 0});
    };
    for(const auto& root : weightSuccessors) {
        if(index[root.first] != UNVISITED)
            continue;
        visit(root.first);
        while(!path.empty()) {
            const Var v = path.back().v;
            const Var w = next(path.back());
            if(w != 0) {
                if(index[w] == UNVISITED)
                    visit(w);
                else if(component[w] == UNVISITED)
                    low[v] = std::min(low[v], index[w]);
                continue;
            }
            path.pop_back();
            if(!path.empty())
                low[path.back().v] = std::min(low[path.back().v], low[v]);
            if(low[v] == index[v]) {
                Var u;
                do {
                    u = stack.back();
                    stack.pop_back();
                    component[u] = count;
                } while(u != v);
                ++count;
            }
        }
    }
    std::vector<unsigned>().swap(index);
    std::vector<unsigned>().swap(low);

    for(unsigned i = 0; i < weightConstraintRules.size() && !solver.conflictDetected(); ++i) {
        WeightConstraintRule* rule = weightConstraintRules[i];
        if(!candidate(rule))
            continue;
        positiveBody(rule, bodies);
        bool recursive = false;
        for(Var b : bodies)
            recursive = recursive || component[b] == component[rule->id];
        if(recursive)
            rewriteIntoNormalRules(rule);
    }
}

// A counter network over the literals l1 .. ln with weights w1 .. wn and the
// bound B: the atom c(i, s) stands for "the true literals among l1 .. li
// weigh at least s", with
//     c(i, s) :- c(i-1, s).        c(i, s) :- li, c(i-1, s - wi).        c(i, s) :- li.  (wi >= s)
// and c(n, B) is the head.  Only the s that can still matter are built:
// s <= min(B, w1 + ... + wi) and s >= B - (w(i+1) + ... + wn).
// Literals already decided at level 0 leave the network (a true one lowers
// the bound) except true positive atoms that are no facts: they stay as true
// body atoms, keeping the cycle visible.
bool GringoNumericFormat::rewriteIntoNormalRules(WeightConstraintRule* rule)
{
    uint64_t bound = rule->boundBeforeDependencies;
    std::vector<std::pair<int, uint64_t> > items;
    auto take = [&](int lit, uint64_t weight) {
        if(weight == 0 || isFalse(lit))
            return;
        if(isTrue(lit) && (lit < 0 || atomData[lit].supported))
            bound = bound > weight ? bound - weight : 0;
        else
            items.push_back(std::make_pair(lit, weight));
    };
    for(unsigned j = 0; j < rule->trueDependencies.size(); ++j)
        take(rule->trueDependencies[j], rule->trueDependencyWeights[j]);
    for(unsigned j = 0; j < rule->size(); ++j)
        take(rule->literals[j], rule->weights[j]);
    if(bound == 0)
        return false;   // the head holds without the cycle

    uint64_t divisor = 0;
    for(auto& item : items) {
        item.second = std::min(item.second, bound);
        divisor = std::gcd(divisor, item.second);
    }
    uint64_t sum = 0;
    for(auto& item : items) {
        item.second /= divisor;
        sum += item.second;
    }
    bound = (bound + divisor - 1) / divisor;
    if(sum < bound)
        return false;   // out of reach: the head will be false
    std::stable_sort(items.begin(), items.end(), [](const std::pair<int, uint64_t>& a, const std::pair<int, uint64_t>& b) { return a.second > b.second; });

    const unsigned n = items.size();
    std::vector<uint64_t> low(n + 1), high(n + 1);
    uint64_t prefix = 0, cells = 0;
    for(unsigned i = 1; i <= n; ++i) {
        prefix += items[i - 1].second;
        high[i] = std::min(bound, prefix);
        uint64_t rest = sum - prefix;
        low[i] = bound > rest ? std::max<uint64_t>(1, bound - rest) : 1;
        cells += high[i] - low[i] + 1;
    }
    rewrittenCounterAtoms += cells - 1;
    if(rewrittenCounterAtoms > MAX_REWRITTEN_COUNTER_ATOMS)
        ErrorMessage::errorGeneric("A weight constraint on a positive cycle is too large to be rewritten into normal rules.");

    const Var head = rule->id;
    std::vector<Var> first(n + 1, 0);
    for(unsigned i = 1; i < n; ++i) {
        first[i] = static_cast<Var>(atomData.size());
        for(uint64_t s = low[i]; s <= high[i]; ++s)
            newAtom();
    }
    auto counter = [&](unsigned i, uint64_t s) { return i == n ? head : first[i] + static_cast<Var>(s - low[i]); };

    rule->umax = UINT_MAX;
    if(atomData[head].weightConstraintRule == rule)
        atomData[head].weightConstraintRule = nullptr;
    for(unsigned i = 1; i <= n && !solver.conflictDetected(); ++i) {
        const int lit = items[i - 1].first;
        const uint64_t weight = items[i - 1].second;
        for(uint64_t s = low[i]; s <= high[i]; ++s) {
            const Var target = counter(i, s);
            if(i > 1 && s <= high[i - 1])
                addRewrittenRule(target, 0, counter(i - 1, s));
            if(weight >= s)
                addRewrittenRule(target, lit, 0);
            else
                addRewrittenRule(target, lit, counter(i - 1, s - weight));
        }
    }
    return true;
}

// head :- lit, counter (either may be absent), read like a basic rule.
void GringoNumericFormat::addRewrittenRule(Var head, int lit, Var counter)
{
    // A true atom becomes a true body atom only once it has been propagated
    // through the records (otherwise its propagation would take it for a
    // fact's); earlier rules of the network may just have made one true.
    propagate();
    if(solver.conflictDetected())
        return;
    NormalRule* rule = new NormalRule(head);
    bool firing = true;
    auto addPositive = [&](Var atom) {
        if(solver.isTrue(atom)) {
            if(!atomData[atom].supported)
                rule->addPositiveTrueLiteral(atom);
        }
        else {
            rule->addPositiveLiteral(atom);
            firing = false;
        }
    };
    if(lit < 0) {
        const Var atom = -lit;
        if(solver.isTrue(atom)) {
            delete rule;
            return;
        }
        if(!solver.isFalse(atom)) {
            rule->addNegativeLiteral(atom);
            firing = false;
        }
    }
    else if(lit > 0) {
        if(solver.isFalse(lit)) {
            delete rule;
            return;
        }
        addPositive(lit);
    }
    if(counter != 0) {
        if(solver.isFalse(counter)) {
            delete rule;
            return;
        }
        addPositive(counter);
    }
    addRule(rule, head, firing);
}

// Drops the literals decided by now (a true one lowers the bound) and merges
// the occurrences of one variable: the aggregate holds each variable once.
// False when nothing is left to decide: the head has been asserted.
bool GringoNumericFormat::cleanWeightConstraint(WeightConstraintRule* rule)
{
    std::unordered_map<Var, unsigned> position;
    unsigned kept = 0;
    for(unsigned i = 0; i < rule->size(); ++i) {
        const int lit = rule->literals[i];
        const uint64_t weight = rule->weights[i];
        if(isTrue(lit)) {
            rule->bound = rule->bound > weight ? rule->bound - weight : 0;
            continue;
        }
        if(isFalse(lit) || weight == 0)
            continue;
        auto found = position.find(std::abs(lit));
        if(found == position.end()) {
            position[std::abs(lit)] = kept;
            rule->literals[kept] = lit;
            rule->weights[kept] = weight;
            ++kept;
            continue;
        }
        const unsigned j = found->second;
        if(rule->literals[j] == lit) {
            rule->weights[j] += weight;
            continue;
        }
        // a and not a: exactly one holds, so the smaller weight always counts.
        const uint64_t common = std::min(rule->weights[j], weight);
        rule->bound = rule->bound > common ? rule->bound - common : 0;
        if(rule->weights[j] == common) {
            rule->literals[j] = lit;
            rule->weights[j] = weight - common;
        }
        else
            rule->weights[j] -= common;
    }
    unsigned nonZero = 0;
    uint64_t sum = 0;
    for(unsigned i = 0; i < kept; ++i) {
        if(rule->weights[i] == 0)
            continue;
        rule->literals[nonZero] = rule->literals[i];
        rule->weights[nonZero] = std::min(rule->weights[i], rule->bound);
        sum += rule->weights[nonZero];
        ++nonZero;
    }
    rule->literals.resize(nonZero);
    rule->weights.resize(nonZero);
    rule->sort();

    if(rule->bound == 0) {
        solver.addClause(Literal(rule->id, POSITIVE));
        return false;
    }
    if(sum < rule->bound) {
        solver.addClause(Literal(rule->id, NEGATIVE));
        return false;
    }
    return true;
}

Aggregate* GringoNumericFormat::weightConstraintToAggregate(WeightConstraintRule* rule)
{
    const Var head = rule->id;
    solver.setFrozen(head);
    Aggregate* aggregate = new Aggregate();
    aggregate->addLiteral(Literal::null, 0);
    aggregate->addLiteral(Literal(head, NEGATIVE), 0);
    for(unsigned i = 0; i < rule->size(); ++i) {
        const Literal lit = Literal::createLiteralFromInt(rule->literals[i]);
        aggregate->addLiteral(lit, std::min(rule->weights[i], rule->bound));
        solver.setFrozen(lit.getVariable());
    }
    solver.attachAggregate(*aggregate);
    aggregate->updateBound(solver, rule->bound);
    aggregate->replayAggregateLiteral(solver);
    return aggregate;
}

// What an aggregate inferred while it was built reaches the clauses and the
// other aggregates before the next one is built.
void GringoNumericFormat::propagateEngineAtLevelZero()
{
    while(!solver.conflictDetected() && solver.variables.hasNextVariableToPropagate())
        solver.propagateAtLevelZero(solver.variables.getNextVariableToPropagate());
}

void GringoNumericFormat::addWeightConstraints()
{
    for(unsigned i = 0; i < weightConstraintRules.size() && !solver.conflictDetected(); ++i) {
        WeightConstraintRule* rule = weightConstraintRules[i];
        if(rule->isReplacedByClause() || rule->isDecided())
            continue;
        if(!cleanWeightConstraint(rule))
            continue;
        solver.addAggregate(weightConstraintToAggregate(rule));
        propagateEngineAtLevelZero();
    }
}
