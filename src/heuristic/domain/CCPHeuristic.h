#ifndef DORV_CCPHEURISTIC_H
#define DORV_CCPHEURISTIC_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "heuristic/domain/Heuristic.h"
#include "heuristic/domain/HeuristicUtil.h"

// Decisions for the combined configuration problem: every vertex of a graph
// gets a colour (vertex_color(V,K)) and a bin (vertex_bin(V,B)) whose
// capacity (maxbinsize) its size must respect, the bin atoms bin(K,B,V)
// tell the content of each bin of each colour, and every border element is
// joined to an area by one selected edge matching
// (edge_matching_selected(A,E)).
//
// An optional matching phase first selects one edge matching per border
// element; the colouring and bin phase then walks the graph breadth-first
// from the vertices of an order, colour by colour, deciding each vertex's
// colour and then the first bin of that colour with room for it.  The
// heuristic only decides atoms true; when a phase has nothing left it
// answers Literal::null and the combined heuristic around it moves on.
class CCPHeuristic : public ProblemHeuristic
{
public:
    struct VertexColour
    {
        std::string vertex;
        unsigned colour;
        Var variable;
    };

    struct VertexBin
    {
        std::string vertex;
        unsigned bin;
        Var variable;
    };

    struct Vertex
    {
        std::string name;
        unsigned size = 0;
        bool visited = false;
        float orderValue = 0;
        std::vector<Vertex*> neighbours;  // one entry per edge, either direction
        unsigned inDegree = 0;
        unsigned outDegree = 0;
        std::vector<VertexColour*> colours;  // by colour number
        std::vector<VertexBin*> bins;        // by bin number
    };

    struct Edge
    {
        std::string from;
        std::string to;
    };

    struct VertexSize
    {
        std::string vertex;
        unsigned size;
    };

    struct BinAssignment
    {
        std::string vertex;
        unsigned size;
        unsigned colour;
        unsigned bin;
        Var variable;
    };

    struct Bin
    {
        unsigned number;
        std::vector<BinAssignment*> assignments;
    };

    struct Area
    {
        std::string name;
        unsigned trueCount = 0;
    };

    struct EdgeMatching
    {
        std::string area;
        std::string borderelement;
        Var variable;
        Area* areaRecord = nullptr;
    };

    struct Borderelement
    {
        std::string name;
        std::vector<EdgeMatching*> matchings;
    };

    CCPHeuristic(Solver& s, bool orderFromSources, bool matchingFirst);

    void onFinishedParsing() override;
    void conflictOccurred() override;
    unsigned int getTreshold() override { return conflicts; }
    void onFinishedSolving(bool fromSolver) override;
    bool isInputCorrect() override { return inputCorrect; }
    bool isCoherent() override { return true; }
    void reset() override;

    // Read access for tests.
    const std::vector<Vertex*>& getOrder() const { return order; }
    bool isOrderReady() const { return orderReady; }
    const std::vector<Vertex>& getVertices() const { return vertices; }
    unsigned getNrOfColours() const { return nrOfColours; }
    unsigned getNrOfBins() const { return nrOfBins; }

protected:
    Literal makeAChoiceProtected() override;

private:
    void processVariable(Var v);
    bool checkInput() const;
    bool initData();
    bool createOrder();
    Vertex* vertexNamed(const std::string& name);
    void restartWalk();

    Literal greedyMatching();
    Literal greedyCBPC();
    void queueAddNeighbours(Vertex* v);
    void queuePushBack(Vertex* v) { queue.push_back(v); }
    Vertex* queueGetFirst() const { return queue.front(); }
    void queueEraseFirst() { queue.erase(queue.begin()); }
    uint64_t usedCapacity(unsigned colour, unsigned bin) const;
    bool checkValues();

    unsigned nrOfColours;
    unsigned nrOfBins;
    unsigned maxBinSize;
    bool inputCorrect;
    InputCheck check{"ccp heuristic"};
    bool coloursGiven = false;
    bool binsGiven = false;
    bool capacityGiven = false;
    unsigned position;
    unsigned colourIndex;
    unsigned conflicts;
    unsigned choices;
    unsigned iterations;
    bool matchingDone;
    bool orderReady;
    bool orderFromSources;
    bool matchingFirst;
    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
    // The bins that bin atoms fill, by (colour, bin number); a bin no atom
    // names stays empty.
    std::map<std::pair<unsigned, unsigned>, Bin> bins;
    std::vector<BinAssignment> binAssignments;
    std::vector<VertexSize> vertexSizes;
    std::vector<VertexColour> vertexColours;
    std::vector<VertexBin> vertexBins;
    std::vector<Area> areas;
    std::vector<Borderelement> borderelements;
    std::vector<EdgeMatching> edgeMatchings;
    std::vector<Vertex*> startVertices;
    std::vector<Vertex*> order;
    std::vector<Vertex*> queue;
};

#endif
