#ifndef DORV_DOMAIN_PUPHEURISTIC_H
#define DORV_DOMAIN_PUPHEURISTIC_H

#include <chrono>
#include <string>
#include <vector>
#include "heuristic/domain/Heuristic.h"
#include "heuristic/domain/HeuristicUtil.h"

// Decision heuristic for the partner units problem: zones and sensors, joined
// by zone-to-sensor edges, are placed on units; a unit holds at most
// maxElements zones and maxElements sensors and has at most maxPU partner
// units.
//
// Atoms read from the symbol table once parsing ends (names without blanks,
// numbers in C notation):
//   zone(Z)  sensor(S)  zone2sensor(Z,S)  comUnit(U)
//   unit2zone(U,Z)  unit2sensor(U,S)  partnerunits(U1,U2)
//   maxElements(N)  maxPU(N)  lower(N)
// Names of zones, sensors and units are decimal integers.
//
// The zones and sensors are put in breadth-first order from a start zone;
// decisions place the nodes of that order on units one by one, deciding one
// unit atom true at a time.  A node that fits no unit makes the heuristic
// add a nogood over the placements so far and replay them; a failure at the
// start of the order builds a new order from the next zone.  Once every node
// is placed, the remaining variables are decided false.
//
// Modes (flags of the constructor):
//   quickPup      a node without a trail entry tries a new unit first
//   quickPupStar  used units first, then one new unit
//   pred          units of already placed neighbours (and their neighbours)
//                 first, in ascending order of name, then one new unit, then
//                 the other used units
//   pred+predStar as pred, with a check on the partner units before each node
class PUPHeuristic : public ProblemHeuristic
{
public:
    struct Pu;
    struct ZoneAssignment;

    // A zone (type 1) or a sensor (type 2).
    struct Node
    {
        std::string name;
        Var variable = 0;
        std::vector<Node*> neighbours;
        unsigned type = 0;
        // Number of the order that last reached the node.
        unsigned visitMark = 0;
        // One of its unit atoms was true when the order was built.
        bool alreadyAssigned = false;
        unsigned orderPosition = 0;
        // Entry i of both lists belongs to one unit atom.
        std::vector<ZoneAssignment*> unitAssignments;
        std::vector<Pu*> candidateUnits;
        std::vector<Pu*> predecessorUnits;
        // The unit last recorded for the node.
        Pu* unit = nullptr;
    };

    struct Pu
    {
        std::string name;
        // The comUnit atom; it also identifies the unit in tried lists.
        Var variable = 0;
        // The unit holds a node in the current partial placement.
        bool used = false;
    };

    struct Connection
    {
        std::string zone;
        std::string sensor;
        Var variable = 0;
    };

    // A unit2zone (type 1) or unit2sensor (type 2) atom.
    struct ZoneAssignment
    {
        std::string unit;
        std::string node;
        Var variable = 0;
        unsigned type = 0;
    };

    struct PartnerUnitConnection
    {
        Var variable = 0;
        std::string firstName;
        Pu* first = nullptr;
        std::string secondName;
        Pu* second = nullptr;
    };

    // One handled node of the order.
    struct Assignment
    {
        // The unit atom chosen or found for the node.
        Var variable = 0;
        Pu* unit = nullptr;
        // Unit variables tried for the node, no repeats.
        std::vector<Var> triedUnits;
        // A unit that was not in use was tried for the node.
        bool newUnitTried = false;
    };

    PUPHeuristic(Solver& s, bool quickPup, bool quickPupStar, bool pred, bool predStar);

    void onFinishedParsing() override;
    void conflictOccurred() override { trailConsistent = false; }
    unsigned getTreshold() override { return resumes; }
    void onFinishedSolving(bool fromSolver) override;
    bool isInputCorrect() override { return inputCorrect; }
    bool isCoherent() override { return coherent; }
    void reset() override;

    // ---- input, relations and order -------------------------------------
    bool checkValues();
    void processVariable(Var v);
    void initUnitAssignments(const ZoneAssignment& record, unsigned type);
    void initRelation();
    // The next order of all zones and sensors, breadth first from the zone
    // at orderStart; false when there is none.
    bool createOrder();
    // Empties the trail, goes back to the assumption level, frees every
    // unit; with buildOrder also builds the next order (its result).
    bool resetHeuristic(bool buildOrder);
    void getPredecessorUnits(Node* node);
    static bool compareNodes(const Node* a, const Node* b);
    static bool comparePuDesc(const Pu* a, const Pu* b);

    // ---- decisions -------------------------------------------------------
    // With maxPU 2: false when every used unit has its two partners but
    // fewer units are in use than the lower bound.
    bool checkPartialAssignment();
    void printStatistics();

    // Read-only views for callers that inspect the state.
    const std::vector<Node*>& getOrder() const { return order; }
    const std::vector<Assignment>& getTrail() const { return trail; }

    unsigned orderStart;
    unsigned position;
    unsigned maxPU;
    unsigned maxElements;
    unsigned lower;
    bool coherent;
    bool trailConsistent;
    bool replaying;
    bool inputCorrect;
    InputCheck check{"PuP heuristic"};
    bool maxPUGiven = false;
    bool maxElementsGiven = false;
    bool lowerGiven = false;
    bool modelFound;
    unsigned resumes;
    unsigned ordersCreated;
    unsigned decisions;
    unsigned orderEndsReached;
    unsigned fallbackState;
    double falseSuggestions;
    double trueSuggestions;
    bool quickPup;
    bool quickPupStar;
    bool pred;
    bool predStar;
    double preprocessingTime;
    double decisionTime;
    std::vector<Node> zones;
    std::vector<Node> sensors;
    std::vector<Pu> units;
    std::vector<Connection> zoneSensorConnections;
    std::vector<ZoneAssignment> unitZoneAssignments;
    std::vector<ZoneAssignment> unitSensorAssignments;
    std::vector<PartnerUnitConnection> partnerUnitConnections;
    std::vector<Node*> order;
    std::vector<Assignment> trail;

protected:
    Literal makeAChoiceProtected() override;

private:
    // A unit atom picked for a node: its variable, its unit and whether the
    // unit was not in use.
    struct Choice
    {
        Var variable = 0;
        Pu* unit = nullptr;
        bool isNew = false;
    };

    Assignment* entryOf(unsigned nodeIndex);
    const std::vector<Var>& getTriedAssignments(unsigned nodeIndex);
    bool getUntriedPu(Node* node, unsigned nodeIndex, Choice& choice);
    bool getNewPu(Node* node, Choice& choice);
    // The first unit atom of the node that is still undefined.
    bool getOpenPu(Node* node, Choice& choice);
    void searchAndAddAssignment(Node* node, unsigned nodeIndex, const Choice& choice);
    // Records the true unit atom `atom` of the node and marks its unit used.
    void takeOver(Node* node, unsigned nodeIndex, size_t atom);
    bool chooseUnit(Node* node, unsigned nodeIndex, bool& first, Choice& choice);
    unsigned leadingTrueEntries() const;
    // Steps 1 to 4 of a backjump: the nogood over the leading true entries.
    void backjumpNogood(std::vector<Literal>& nogood);
    Literal firstUndefinedTrailLiteral() const;
    void resume(bool& first);
    // The end-of-order step: false when the placement is complete.
    bool handleEndOfOrder();
    Literal finishingLiteral() const;
    void resetAfterModel();
    unsigned usedUnits() const;

    // An answer set has been found (and is blocked from now on).
    bool answerSetFound = false;
    static double secondsSince(std::chrono::system_clock::time_point start);
};

#endif
