// Partner units heuristic: reading the atoms, linking them, building orders.
#include "heuristic/domain/PUPHeuristic.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "Solver.h"
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/HeuristicUtil.h"
#include "util/VariableNames.h"

Heuristic* createPUPHeuristic(Solver& solver, bool quickPup, bool quickPupStar, bool pred, bool predStar)
{
    return new PUPHeuristic(solver, quickPup, quickPupStar, pred, predStar);
}

namespace {

// A name shorter than the prefix compares unequal, so it is simply no match.
bool startsWith(const std::string& name, const char* prefix)
{
    return name.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// A decimal integer of the signed 32-bit range, with nothing else.
bool decimalName(const std::string& name)
{
    // With a leading minus the digits start at index 1. Both the empty name (0 == 0) and a lone
    // "-" (1 == 1) are then refused for having no digits.
    size_t digits = !name.empty() && name[0] == '-' ? 1 : 0;
    if (digits == name.size())
        return false;
    for (size_t i = digits; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old value has to go
    // first. A 30-digit name fails through errno, while 2147483648 parses well and fails the
    // INT32_MAX test.
    errno = 0;
    long long value = std::strtoll(name.c_str(), nullptr, 10);
    return errno == 0 && value >= INT32_MIN && value <= INT32_MAX;
}

// Names of zones, sensors and units are compared as decimal integers.
int32_t nameValue(const std::string& name)
{
    // Does no checking of its own. The sorts that use it run after checkValues has accepted the
    // names, so the narrowing cast loses nothing.
    return static_cast<int32_t>(std::strtol(name.c_str(), nullptr, 10));
}

// Linear search that returns a pointer into the vector, or null when no item matches. The pointer
// is good only as long as the vector does not grow.
template<class T>
T* findByName(std::vector<T>& items, const std::string& name)
{
    for (T& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

}

// Counts whole nanoseconds and divides by a double, so fractions of a second are kept.
double PUPHeuristic::secondsSince(std::chrono::system_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now() - start).count()
           / 1e9;
}

// maxPU, maxElements and lower start at 2, which holds for an instance that has no atom for them.
PUPHeuristic::PUPHeuristic(Solver& s, bool quickPup_, bool quickPupStar_, bool pred_, bool predStar_)
    : ProblemHeuristic(s), orderStart(0), position(0), maxPU(2), maxElements(2), lower(2), coherent(true),
      trailConsistent(true), replaying(false), inputCorrect(true), modelFound(false), resumes(0),
      ordersCreated(0), decisions(0), orderEndsReached(0), fallbackState(0), falseSuggestions(0.0),
      trueSuggestions(0.0), quickPup(quickPup_), quickPupStar(quickPupStar_), pred(pred_), predStar(predStar_),
      preprocessingTime(0.0), decisionTime(0.0)
{
}

// Works in two phases. All atoms are first copied into the vectors, and only then does
// initRelation take pointers between their elements, because a later push_back could move the
// elements and leave those pointers dangling.
void PUPHeuristic::onFinishedParsing()
{
    auto start = std::chrono::system_clock::now();
    for (Var v : variables)
        if (!VariableNames::isHidden(v))
            processVariable(v);

    // The cheap tests for missing kinds of atoms come first, so checkValues runs only when each
    // required kind is present. Edges between zones and sensors are not required here.
    if (inputCorrect && !zones.empty() && !sensors.empty() && !units.empty() && !unitZoneAssignments.empty()
        && !unitSensorAssignments.empty() && !partnerUnitConnections.empty() && checkValues()) {
        initRelation();
        // Zones and sensors are counted separately, as a unit has room for maxElements of each.
        // With 3 units and maxElements 2 there are 6 places, so 7 zones make the instance
        // incoherent before any order is built. The product is taken in 64 bits to keep it from
        // wrapping.
        uint64_t capacity = static_cast<uint64_t>(units.size()) * maxElements;
        if (capacity < zones.size() || capacity < sensors.size())
            coherent = false;
        else
            coherent = resetHeuristic(true);
    }
    else
        inputCorrect = false;
    preprocessingTime += secondsSince(start);
}

// Sorts one atom into the list of its kind by the text before the bracket; names that match no
// prefix are ignored. Relations are stored by name only, since the zone, sensor or unit they
// mention may not have been read yet.
void PUPHeuristic::processVariable(Var v)
{
    std::string name = HeuristicUtil::removeBlanks(VariableNames::getName(v));
    std::string a;
    std::string b;
    if (startsWith(name, "zone(")) {
        HeuristicUtil::getName(name, &a);
        Node node;
        node.name = a;
        node.variable = v;
        node.type = 1;
        zones.push_back(node);
    }
    else if (startsWith(name, "sensor(")) {
        HeuristicUtil::getName(name, &a);
        Node node;
        node.name = a;
        node.variable = v;
        node.type = 2;
        sensors.push_back(node);
    }
    else if (startsWith(name, "zone2sensor(")) {
        HeuristicUtil::getName(name, &a, &b);
        Connection connection;
        connection.zone = a;
        connection.sensor = b;
        connection.variable = v;
        zoneSensorConnections.push_back(connection);
    }
    else if (startsWith(name, "comUnit(")) {
        HeuristicUtil::getName(name, &a);
        Pu unit;
        unit.name = a;
        unit.variable = v;
        units.push_back(unit);
    }
    else if (startsWith(name, "unit2zone(") || startsWith(name, "unit2sensor(")) {
        unsigned type = startsWith(name, "unit2zone(") ? 1 : 2;
        HeuristicUtil::getName(name, &a, &b);
        ZoneAssignment record;
        record.unit = a;
        record.node = b;
        record.variable = v;
        record.type = type;
        initUnitAssignments(record, type);
    }
    else if (startsWith(name, "maxElements(")) {
        HeuristicUtil::getName(name, &a);
        check.readCount(name, a, 0, &maxElements, &maxElementsGiven);
    }
    else if (startsWith(name, "maxPU(")) {
        HeuristicUtil::getName(name, &a);
        check.readCount(name, a, 0, &maxPU, &maxPUGiven);
    }
    else if (startsWith(name, "partnerunits(")) {
        HeuristicUtil::getName(name, &a, &b);
        PartnerUnitConnection connection;
        connection.variable = v;
        connection.firstName = a;
        connection.secondName = b;
        partnerUnitConnections.push_back(connection);
    }
    else if (startsWith(name, "lower(")) {
        HeuristicUtil::getName(name, &a);
        check.readCount(name, a, 0, &lower, &lowerGiven);
    }
}

// Names the heuristic cannot use: zones, sensors and units are compared as
// decimal integers, each is given once, and every relation names existing
// ones.  Reported once; the heuristic then builds nothing.
bool PUPHeuristic::checkValues()
{
    // The name sets must be complete before the relations are tested against them, so all zones,
    // sensors and units are collected first.
    std::set<std::string> zoneNames, sensorNames, unitNames;
    auto collect = [this](const std::string& kind, const std::string& name, std::set<std::string>& names) {
        if (!decimalName(name))
            check.reject(kind + "(" + name + "): the name is not a decimal integer of 32 bits");
        else if (!names.insert(name).second)
            check.reject(kind + "(" + name + ") is given twice");
    };
    for (const Node& zone : zones)
        collect("zone", zone.name, zoneNames);
    for (const Node& sensor : sensors)
        collect("sensor", sensor.name, sensorNames);
    for (const Pu& unit : units)
        collect("comUnit", unit.name, unitNames);
    // A relation atom kind(first,second) whose ends must be known names.
    auto relation = [this](const char* kind, const std::string& first, const std::set<std::string>& firstNames,
                           const std::string& second, const std::set<std::string>& secondNames) {
        // The loop runs over addresses, so comparing end with &first tells which of the two sets
        // applies, even when both names are equal. It stops at the first unknown name, which gives
        // at most one message per atom.
        for (const std::string* end : {&first, &second})
            if ((end == &first ? firstNames : secondNames).count(*end) == 0) {
                check.reject(std::string(kind) + "(" + first + "," + second + ") names the unknown " + *end);
                return;
            }
    };
    for (const Connection& c : zoneSensorConnections)
        relation("zone2sensor", c.zone, zoneNames, c.sensor, sensorNames);
    for (const ZoneAssignment& z : unitZoneAssignments)
        relation("unit2zone", z.unit, unitNames, z.node, zoneNames);
    for (const ZoneAssignment& z : unitSensorAssignments)
        relation("unit2sensor", z.unit, unitNames, z.node, sensorNames);
    for (const PartnerUnitConnection& p : partnerUnitConnections)
        relation("partnerunits", p.firstName, unitNames, p.secondName, unitNames);
    return !check.report();
}

// Keeps one entry for each pair of unit and node. A repeated pair only replaces the variable, so
// the later atom wins and the node does not get the same unit twice as a candidate.
void PUPHeuristic::initUnitAssignments(const ZoneAssignment& record, unsigned type)
{
    std::vector<ZoneAssignment>& list = type == 1 ? unitZoneAssignments : unitSensorAssignments;
    for (ZoneAssignment& entry : list) {
        if (entry.unit == record.unit && entry.node == record.node) {
            entry.variable = record.variable;
            return;
        }
    }
    list.push_back(record);
}

void PUPHeuristic::initRelation()
{
    // A relation atom naming a zone, sensor or unit without an atom of its
    // own links nothing.
    for (const Connection& connection : zoneSensorConnections) {
        Node* zone = findByName(zones, connection.zone);
        Node* sensor = findByName(sensors, connection.sensor);
        if (zone == nullptr || sensor == nullptr)
            continue;
        // The edge is entered on both sides, so the breadth-first walk can go from zones to
        // sensors and back.
        zone->neighbours.push_back(sensor);
        sensor->neighbours.push_back(zone);
    }
    // Neighbours are sorted by numeric value, so 9 comes before 10, and the order built from them
    // does not depend on the order in which the edges were read.
    for (Node& zone : zones)
        std::stable_sort(zone.neighbours.begin(), zone.neighbours.end(), compareNodes);
    for (Node& sensor : sensors)
        std::stable_sort(sensor.neighbours.begin(), sensor.neighbours.end(), compareNodes);

    auto link = [this](std::vector<ZoneAssignment>& assignments, std::vector<Node>& nodes) {
        for (ZoneAssignment& entry : assignments) {
            Pu* unit = findByName(units, entry.unit);
            Node* node = findByName(nodes, entry.node);
            if (unit == nullptr || node == nullptr)
                continue;
            // Both lists grow together, which keeps index i of unitAssignments and candidateUnits
            // on the same atom; the choice methods rely on that. The stored address points into
            // the assignment vector, which must not grow from here on.
            node->unitAssignments.push_back(&entry);
            node->candidateUnits.push_back(unit);
        }
    };
    link(unitZoneAssignments, zones);
    link(unitSensorAssignments, sensors);

    // One pass over the units fills both ends. A unit takes one end at most, so partnerunits(3,3)
    // leaves second null, and checkPartialAssignment tests for that before using it.
    for (PartnerUnitConnection& connection : partnerUnitConnections) {
        for (Pu& unit : units) {
            if (connection.first != nullptr && connection.second != nullptr)
                break;
            if (unit.name == connection.firstName && connection.first == nullptr)
                connection.first = &unit;
            else if (unit.name == connection.secondName && connection.second == nullptr)
                connection.second = &unit;
        }
    }
}

// Builds the order by a breadth-first walk in which the order vector is also the queue. orderStart
// moves on only when the order holds every zone and sensor, so a failed attempt leaves it where it
// was.
bool PUPHeuristic::createOrder()
{
    if (orderStart >= zones.size())
        return false;
    ++ordersCreated;
    // Each start zone has its own mark, larger than those before it. Nodes reached by earlier
    // orders carry smaller marks and count as unvisited, so no marks need clearing between orders.
    const unsigned mark = orderStart + 1;
    const size_t total = zones.size() + sensors.size();
    // The neighbours of a node must sit on its own unit or on one of that unit's partners, each
    // with room for maxElements of them. With maxPU 2 and maxElements 2 the limit is 3 * 2 = 6, so
    // a node with 7 neighbours cannot be placed and no order is built.
    const uint64_t limit = (static_cast<uint64_t>(maxPU) + 1) * maxElements;
    order.clear();
    Node* start = &zones[orderStart];
    start->visitMark = mark;
    start->orderPosition = 0;
    order.push_back(start);

    auto expand = [&]() -> bool {
        if (order.size() == total) {
            ++orderStart;
            return true;
        }
        if (start->neighbours.size() > limit)
            return false;
        size_t k = 1;
        Node* current = start;
        while (true) {
            for (Node* neighbour : current->neighbours) {
                if (neighbour->visitMark >= mark)
                    continue;
                // Marking on entry to the queue, not on leaving it, keeps a node that is reached
                // along two edges from being added twice.
                neighbour->visitMark = mark;
                neighbour->orderPosition = static_cast<unsigned>(order.size());
                order.push_back(neighbour);
            }
            // The queue has run dry while nodes are still missing, so some zone or sensor cannot
            // be reached from the start zone.
            if (k >= order.size())
                return false;
            current = order[k++];
            if (order.size() == total) {
                ++orderStart;
                return true;
            }
            if (current->neighbours.size() > limit)
                return false;
        }
    };
    bool result = expand();

    // Runs after the walk because it needs the collected nodes. resetHeuristic has unrolled the
    // search by then, so a unit atom that is true here does not come from a decision of the
    // abandoned placement.
    for (Node* node : order) {
        node->alreadyAssigned = false;
        for (const ZoneAssignment* assignment : node->unitAssignments) {
            if (solver.isTrue(assignment->variable)) {
                node->alreadyAssigned = true;
                break;
            }
        }
    }
    return result;
}

// The unrolling has to come before createOrder, which reads truth values to set alreadyAssigned.
// The return value is meant for coherent: false says that no further order could be built.
bool PUPHeuristic::resetHeuristic(bool buildOrder)
{
    trail.clear();
    position = 0;
    unrollHeuristic();
    solver.clearConflictStatus();
    for (Pu& unit : units)
        unit.used = false;
    if (!buildOrder)
        return true;
    return createOrder();
}

// Collects the units of nodes up to two edges away that come earlier in the order. The second step
// matters because neighbours of a zone are sensors, so other zones are found only through them.
// The node is also its own second neighbour, but the strict position test leaves it out.
void PUPHeuristic::getPredecessorUnits(Node* node)
{
    node->predecessorUnits.clear();
    auto consider = [node](Node* other) {
        // A node keeps its last recorded unit even after the placement is undone, so the used flag
        // is needed to filter out units no longer in the placement.
        if (other->orderPosition < node->orderPosition && other->unit != nullptr && other->unit->used
            && std::find(node->predecessorUnits.begin(), node->predecessorUnits.end(), other->unit)
                   == node->predecessorUnits.end())
            node->predecessorUnits.push_back(other->unit);
    };
    for (Node* neighbour : node->neighbours) {
        consider(neighbour);
        for (Node* second : neighbour->neighbours)
            consider(second);
    }
    // Sorted downwards because chooseUnit takes units from the back: 3, 1 and 7 become 7, 3, 1,
    // and unit 1 is tried first.
    std::stable_sort(node->predecessorUnits.begin(), node->predecessorUnits.end(), comparePuDesc);
}

bool PUPHeuristic::compareNodes(const Node* a, const Node* b)
{
    return nameValue(a->name) < nameValue(b->name);
}

bool PUPHeuristic::comparePuDesc(const Pu* a, const Pu* b)
{
    return nameValue(a->name) > nameValue(b->name);
}
