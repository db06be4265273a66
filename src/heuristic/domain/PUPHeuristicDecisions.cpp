// Partner units heuristic: the decision procedure, its modes, the nogoods
// and the statistics.
#include "heuristic/domain/PUPHeuristic.h"

#include <algorithm>

#include "Solver.h"
#include "heuristic/domain/HeuristicSelection.h"
#include "heuristic/domain/HeuristicUtil.h"

// Entry i of the trail belongs to node i of the order, so null means the node has no recorded
// attempt yet. The pointer is valid only until the trail changes size.
PUPHeuristic::Assignment* PUPHeuristic::entryOf(unsigned nodeIndex)
{
    return nodeIndex < trail.size() ? &trail[nodeIndex] : nullptr;
}

// The static empty vector lets the method return a reference even for a node without an entry.
const std::vector<Var>& PUPHeuristic::getTriedAssignments(unsigned nodeIndex)
{
    static const std::vector<Var> none;
    Assignment* entry = entryOf(nodeIndex);
    return entry != nullptr ? entry->triedUnits : none;
}

// Looks only at units already in use. Those not in use are left to getNewPu, so that the modes can
// decide which kind goes first.
bool PUPHeuristic::getUntriedPu(Node* node, unsigned nodeIndex, Choice& choice)
{
    const std::vector<Var>& tried = getTriedAssignments(nodeIndex);
    for (size_t i = 0; i < node->candidateUnits.size(); ++i) {
        Pu* unit = node->candidateUnits[i];
        if (!unit->used || std::find(tried.begin(), tried.end(), unit->variable) != tried.end())
            continue;
        choice.variable = node->unitAssignments[i]->variable;
        choice.unit = unit;
        choice.isNew = false;
        return true;
    }
    return false;
}

// Takes the first unit not in use and does not look at the tried list. Callers limit the attempts
// through newUnitTried or the missing trail entry.
bool PUPHeuristic::getNewPu(Node* node, Choice& choice)
{
    for (size_t i = 0; i < node->candidateUnits.size(); ++i) {
        Pu* unit = node->candidateUnits[i];
        if (unit->used)
            continue;
        choice.variable = node->unitAssignments[i]->variable;
        choice.unit = unit;
        choice.isNew = true;
        return true;
    }
    return false;
}

// Records an attempt before its outcome is known, so a unit whose atom turns out false counts as
// tried and getUntriedPu does not offer it again. A new entry goes at the end of the trail, so
// nodes must be handled in order for the indices to match.
void PUPHeuristic::searchAndAddAssignment(Node* node, unsigned nodeIndex, const Choice& choice)
{
    node->unit = choice.unit;
    Assignment* entry = entryOf(nodeIndex);
    if (entry == nullptr) {
        Assignment added;
        added.variable = choice.variable;
        added.unit = choice.unit;
        added.triedUnits.push_back(choice.unit->variable);
        added.newUnitTried = choice.isNew;
        trail.push_back(added);
        return;
    }
    entry->variable = choice.variable;
    entry->unit = choice.unit;
    if (choice.isNew)
        entry->newUnitTried = true;
    if (std::find(entry->triedUnits.begin(), entry->triedUnits.end(), choice.unit->variable)
        == entry->triedUnits.end())
        entry->triedUnits.push_back(choice.unit->variable);
}

// Finds the next unit for the node by the active mode and records it. It may be called several
// times for one node: each call uses up an attempt, and false means that nothing is left to try.
bool PUPHeuristic::chooseUnit(Node* node, unsigned nodeIndex, bool& first, Choice& choice)
{
    const Assignment* entry = entryOf(nodeIndex);
    bool newUnitAllowed = entry == nullptr || !entry->newUnitTried;
    bool found = false;
    if (quickPup) {
        if (entry == nullptr)
            found = getNewPu(node, choice) || getUntriedPu(node, nodeIndex, choice);
        else
            found = getUntriedPu(node, nodeIndex, choice);
    }
    else if (quickPupStar) {
        found = getUntriedPu(node, nodeIndex, choice) || (newUnitAllowed && getNewPu(node, choice));
    }
    else if (pred) {
        // The predecessor list is built once per node and then used up by repeated calls. Building
        // it again on each call would offer the same units forever, so the caller sets first back
        // to true only when it moves on to another node.
        if (first) {
            getPredecessorUnits(node);
            first = false;
        }
        if (!node->predecessorUnits.empty()) {
            Pu* unit = node->predecessorUnits.back();
            node->predecessorUnits.pop_back();
            auto it = std::find(node->candidateUnits.begin(), node->candidateUnits.end(), unit);
            if (it != node->candidateUnits.end()) {
                choice.variable = node->unitAssignments[it - node->candidateUnits.begin()]->variable;
                choice.unit = unit;
                choice.isNew = false;
                found = true;
            }
        }
        // A node whose new unit is not available still tries the other used
        // units, so that the nogood of a failed node covers every unit.
        if (!found)
            found = (newUnitAllowed && getNewPu(node, choice)) || getUntriedPu(node, nodeIndex, choice);
    }
    // The modes try one new unit only, as all units not in use are alike.
    // Once an answer set has been blocked they are not alike any more: a
    // node then gives up only when every unit atom of it is false, so that
    // the nogood of a failed node is never wrong.
    if (!found && answerSetFound)
        found = getOpenPu(node, choice);
    if (found)
        searchAndAddAssignment(node, nodeIndex, choice);
    return found;
}

// Goes by the truth value alone and ignores the tried list, so a unit tried before is offered
// again while its atom is open.
bool PUPHeuristic::getOpenPu(Node* node, Choice& choice)
{
    for (size_t i = 0; i < node->candidateUnits.size(); ++i) {
        if (!solver.isUndefined(node->unitAssignments[i]->variable))
            continue;
        choice.variable = node->unitAssignments[i]->variable;
        choice.unit = node->candidateUnits[i];
        choice.isNew = !choice.unit->used;
        return true;
    }
    return false;
}

// isNew keeps its default false, so a unit that was given and not chosen here does not use up the
// node's one attempt at a new unit.
void PUPHeuristic::takeOver(Node* node, unsigned nodeIndex, size_t atom)
{
    Choice found;
    found.variable = node->unitAssignments[atom]->variable;
    found.unit = node->candidateUnits[atom];
    searchAndAddAssignment(node, nodeIndex, found);
    found.unit->used = true;
}

unsigned PUPHeuristic::leadingTrueEntries() const
{
    unsigned n = 0;
    while (n < trail.size() && solver.isTrue(trail[n].variable))
        ++n;
    return n;
}

// Turns the current placement into a clause saying that at least one of its atoms must be false.
// With entries A and B true and C false, only A and B are leading, and the result is "not A or not
// B".
void PUPHeuristic::backjumpNogood(std::vector<Literal>& nogood)
{
    unsigned n = leadingTrueEntries();
    // The variables are copied now because the unrolling below undoes the truth values they were
    // selected by.
    std::vector<Var> placed;
    for (unsigned i = 0; i < n; ++i)
        placed.push_back(trail[i].variable);
    if (position > 0)
        --position;
    if (!trail.empty())
        trail.pop_back();
    unrollHeuristic();
    // An atom that still has a value after the unrolling was not undone with the decisions, so it
    // is left out of the clause.
    for (Var v : placed)
        if (solver.isUndefined(v))
            nogood.push_back(Literal::newNegative(v));
}

Literal PUPHeuristic::firstUndefinedTrailLiteral() const
{
    for (const Assignment& entry : trail)
        if (solver.isUndefined(entry.variable))
            return Literal::newPositive(entry.variable);
    return Literal::null;
}

// Brings the walk back in line with the solver after a conflict or replay. The used flags are
// rebuilt from the leading true entries, and the trail is cut at the first entry that is not true.
// With 4 entries and entry 2 not true, position becomes 2 and entries 0 and 1 remain.
void PUPHeuristic::resume(bool& first)
{
    replaying = false;
    for (Pu& unit : units)
        unit.used = false;
    for (unsigned i = 0; i < trail.size(); ++i) {
        if (!solver.isTrue(trail[i].variable)) {
            position = i;
            break;
        }
        if (trail[i].unit != nullptr)
            trail[i].unit->used = true;
    }
    // The walk returns to the node of the last entry, so the rest of its predecessor list is still
    // to be used and must not be built again.
    if (!trail.empty() && position + 1 == trail.size())
        first = false;
    if (trail.size() > position)
        trail.resize(position);
    trailConsistent = true;
    ++resumes;
}

// The first entry that is not true decides. A false one marks the trail inconsistent, so that
// resume cuts it; an undefined one sends the walk back to its node, keeping the entry and with it
// the units already tried.
bool PUPHeuristic::handleEndOfOrder()
{
    ++orderEndsReached;
    for (unsigned i = 0; i < trail.size(); ++i) {
        Var v = trail[i].variable;
        if (solver.isTrue(v))
            continue;
        if (solver.isFalse(v))
            trailConsistent = false;
        else {
            position = i;
            trail.resize(i + 1);
        }
        return true;
    }
    return false;
}

Literal PUPHeuristic::finishingLiteral() const
{
    // Counts down with the test before the decrement, which ends correctly at index 0 although the
    // type is unsigned.
    for (size_t i = variables.size(); i-- > 0;)
        if (solver.isUndefined(variables[i]))
            return Literal::newNegative(variables[i]);
    // Only variables created during solving are left open.
    for (Var v = solver.numberOfVariables(); v-- > 1;)
        if (solver.isUndefined(v))
            return Literal::newNegative(v);
    return Literal::null;
}

void PUPHeuristic::resetAfterModel()
{
    orderStart = 0;
    position = 0;
    coherent = true;
    trailConsistent = true;
    modelFound = false;
    resumes = 0;
    ordersCreated = 0;
    decisions = 0;
    orderEndsReached = 0;
    for (Pu& unit : units)
        unit.used = false;
    trail.clear();
    // orderStart is back at 0, so marks start again from 1. Without clearing, a mark of 3 from an
    // earlier order would satisfy 3 >= 1, and the node would be skipped as visited.
    for (Node& zone : zones)
        zone.visitMark = 0;
    for (Node& sensor : sensors)
        sensor.visitMark = 0;
    resetHeuristic(true);
    addClause(std::vector<Literal>());
}

// Walks the order until some atom has to be decided. The cases of the switch fall through, so step
// names the first test to run before the next node is handled; later steps skip tests whose result
// cannot have changed.
Literal PUPHeuristic::makeAChoiceProtected()
{
    auto t0 = std::chrono::system_clock::now();
    // After a nogood the kept placements are decided again, one per request. A conflict on the way
    // clears trailConsistent and ends the replay; when nothing is left undefined it is cleared
    // here, so that resume sets the walk up again.
    if (replaying && trailConsistent) {
        Literal lit = firstUndefinedTrailLiteral();
        if (lit != Literal::null)
            return lit;
        trailConsistent = false;
    }
    if (modelFound)
        resetAfterModel();

    bool first = true;
    // Set when a failed partial check had nothing left to replay: the walk
    // then goes on without the check until the next request.
    bool skipPartialCheck = false;
    enum Step { LOOP_TOP, ORDER_END_TEST, PARTIAL_CHECK, NODE };
    Step step = LOOP_TOP;
    while (true) {
        switch (step) {
            case LOOP_TOP:
                if (!coherent) {
                    fallbackState = 2;
                    // Inside a combined heuristic no decision hands over to
                    // the next heuristic; deciding alone, no decision would
                    // end the search as if there were no answer set, so the
                    // remaining atoms are decided false instead.
                    if (domain::installedHeuristic(solver) != this)
                        return Literal::null;
                    return finishingLiteral();
                }
                // fall through
            case ORDER_END_TEST:
                if (position >= order.size() && !handleEndOfOrder())
                    return finishingLiteral();
                // fall through
            case PARTIAL_CHECK:
                if (predStar && !skipPartialCheck && !checkPartialAssignment()) {
                    std::vector<Literal> nogood;
                    backjumpNogood(nogood);
                    addClause(nogood);
                    replaying = true;
                    Literal lit = firstUndefinedTrailLiteral();
                    if (lit != Literal::null)
                        return lit;
                    skipPartialCheck = true;
                    trailConsistent = false;
                }
                if (!trailConsistent) {
                    resume(first);
                    // resume leaves position alone when all entries are true, so it may still lie
                    // past the end and must not be used as an index.
                    if (position >= order.size()) {
                        step = ORDER_END_TEST;
                        continue;
                    }
                }
                // fall through
            case NODE:
                break;
        }

        const unsigned nodeIndex = position;
        // position already points to the next node from here on; nodeIndex keeps the index of this
        // one for the trail.
        Node* node = order[position++];
        if (node->alreadyAssigned) {
            for (size_t i = 0; i < node->unitAssignments.size(); ++i)
                if (solver.isTrue(node->unitAssignments[i]->variable))
                    takeOver(node, nodeIndex, i);
            first = true;
            step = position < order.size() ? NODE : ORDER_END_TEST;
            continue;
        }

        bool placed = false;
        // A unit atom that is already true settles the node, so its unit is taken over without a
        // decision.
        for (size_t i = 0; i < node->unitAssignments.size() && !placed; ++i) {
            if (solver.isTrue(node->unitAssignments[i]->variable)) {
                takeOver(node, nodeIndex, i);
                placed = true;
            }
        }
        if (placed) {
            first = true;
            step = ORDER_END_TEST;
            continue;
        }

        Choice choice;
        if (chooseUnit(node, nodeIndex, first, choice)) {
            if (solver.isFalse(choice.variable)) {
                // Steps back to the same node. The refused unit is on record as tried, so the next
                // round moves on to another one.
                --position;
                falseSuggestions += 1;
            }
            else if (solver.isTrue(choice.variable)) {
                first = true;
                trueSuggestions += 1;
                choice.unit->used = true;
            }
            else {
                ++decisions;
                decisionTime += secondsSince(t0);
                // Set before the solver has accepted the decision. If a conflict undoes it, resume
                // rebuilds the flags from the entries that are true.
                choice.unit->used = true;
                return Literal::newPositive(choice.variable);
            }
            step = LOOP_TOP;
            continue;
        }

        // position was advanced above, so 1 means the first node of the order. There is no earlier
        // placement to exclude, and only an order from another zone can help; coherent turns false
        // when none can be built.
        if (position <= 1) {
            coherent = resetHeuristic(true);
            step = LOOP_TOP;
            continue;
        }
        std::vector<Literal> nogood;
        backjumpNogood(nogood);
        // A single placement that cannot be extended is excluded for good
        // once answer sets are blocked: another order would place the node
        // on the same unit again.
        if (nogood.size() >= 2 || (nogood.size() == 1 && answerSetFound)) {
            addClause(nogood);
            replaying = true;
            Literal lit = firstUndefinedTrailLiteral();
            if (lit != Literal::null)
                return lit;
            trailConsistent = false;
            step = PARTIAL_CHECK;
            continue;
        }
        // Reached with an empty nogood, or with a single literal while no answer set is blocked.
        // The search then starts over with the next order.
        coherent = resetHeuristic(true);
        step = LOOP_TOP;
    }
}

void PUPHeuristic::onFinishedSolving(bool fromSolver)
{
    // The next request for a decision sees this flag and starts afresh through resetAfterModel,
    // which clears it but leaves answerSetFound set.
    modelFound = true;
    if (fromSolver)
        answerSetFound = true;
    printStatistics();
}

// orderStart and the visit marks are kept, so the new order starts from the zone that is next in
// line, not from the first one.
void PUPHeuristic::reset()
{
    resumes = 0;
    ordersCreated = 0;
    decisions = 0;
    orderEndsReached = 0;
    resetHeuristic(true);
}

// Units that all have two partners form closed groups that no further unit can join. With lower 5
// and three units in a ring, each has 2 partners and 3 < 5, so the placement fails. One used unit
// with a free place for a partner is enough to pass, and so is an empty placement.
bool PUPHeuristic::checkPartialAssignment()
{
    if (maxPU != 2)
        return true;
    unsigned used = 0;
    for (Pu& unit : units) {
        if (!unit.used)
            continue;
        ++used;
        unsigned partners = 0;
        for (const PartnerUnitConnection& connection : partnerUnitConnections) {
            if (partners >= 2)
                break;
            // Only partners in the placement close it: a partner unit that
            // holds no placed node may still take further partners.
            if (connection.first == &unit && connection.second != nullptr && connection.second->used
                && solver.isTrue(connection.variable))
                ++partners;
        }
        if (partners < 2)
            return true;
    }
    return !(used >= 1 && used < lower);
}

unsigned PUPHeuristic::usedUnits() const
{
    unsigned used = 0;
    for (const Pu& unit : units)
        if (unit.used)
            ++used;
    return used;
}

void PUPHeuristic::printStatistics()
{
    StatisticsLine(solver) << "PuP";
    StatisticsLine(solver) << "Heuristic time (preprocessing) " << preprocessingTime << " seconds";
    StatisticsLine(solver) << "Heuristic time (decision making) " << decisionTime << " seconds";
    StatisticsLine(solver) << resumes << " conflicts occured";
    StatisticsLine(solver) << ordersCreated << " orders were created";
    StatisticsLine(solver) << decisions << " heuristic decisions made";
    StatisticsLine(solver) << falseSuggestions << " suggestions where already set to false "
                           << StatisticsLine::average(falseSuggestions, decisions) << " (on average)";
    StatisticsLine(solver) << trueSuggestions << " suggestions where already set to true "
                           << StatisticsLine::average(trueSuggestions, decisions) << " (on average)";
    StatisticsLine(solver) << units.size() << " partnerunits were specified";
    StatisticsLine(solver) << usedUnits() << " partnerunits were used";
    StatisticsLine(solver)
        << orderEndsReached
        << " times the last element in the order was handled without finding a solution (current solution was "
           "checked)";
    StatisticsLine(solver) << "fallback to minisat: " << (fallbackState == 0 ? "no" : "yes (no solution found)");
}
