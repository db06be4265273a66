#ifndef DORV_COLOURINGHEURISTIC_H
#define DORV_COLOURINGHEURISTIC_H

#include <string>
#include <vector>
#include "heuristic/domain/Heuristic.h"
#include "heuristic/domain/HeuristicUtil.h"

// Decisions for graph-colouring encodings: chosenColour(V,C) gives vertex V
// colour C, degree(V,D) its degree, nrofcolors(N) the number of colours and
// link(A,B) the edges.  The vertices are coloured by groups of equal degree,
// highest first; inside a group the vertex with the fewest open colours goes
// first, with the colours scanned from a rotating start.  The heuristic never
// takes a colour back itself: after a conflict it forgets the colours that
// the engine's backjump undid.
class ColouringHeuristic : public ProblemHeuristic
{
public:
    struct ColourAssignment
    {
        Var variable;
        std::string vertex;
        std::string colour;
    };

    struct Vertex
    {
        std::string name;
        unsigned degree = 0;
        std::vector<ColourAssignment> colourAssignments;  // index k: colour index k
        Var assignedVariable = 0;                         // colour atom recorded last, 0 = none
        std::vector<Var> triedVariables;                  // recorded since the last reset
    };

    struct Link
    {
        std::string from;
        std::string to;
    };

    struct VertexDegree
    {
        unsigned degree;
        std::vector<Vertex*> vertices;
    };

    explicit ColouringHeuristic(Solver& s);

    void onFinishedParsing() override;
    void conflictOccurred() override { backtrackRequested = true; }
    unsigned int getTreshold() override { return backtracks; }
    void onFinishedSolving(bool) override {}
    bool isInputCorrect() override { return inputCorrect; }
    bool isCoherent() override { return coherent; }
    void reset() override {}

    // Read access for tests.
    const std::vector<Vertex>& getVertices() const { return vertices; }
    const std::vector<VertexDegree>& getDegreeGroups() const { return degreeGroups; }
    unsigned getCurrentGroup() const { return currentGroup; }

protected:
    Literal makeAChoiceProtected() override;

private:
    void processVariable(Var v);
    Vertex& vertexNamed(const std::string& name);
    bool getVertexMRV(const VertexDegree& group, unsigned* position);
    void addAssignment(Vertex* vertex, Var variable);
    bool hasOpenColour(const Vertex& vertex) const;
    void backtrackingPass();

    unsigned currentGroup;
    unsigned nrOfColours;
    unsigned backtracks;
    bool backtrackRequested;
    bool inputCorrect;
    InputCheck check{"colouring heuristic"};
    bool coloursGiven = false;
    bool coherent;
    unsigned colourOffset;
    std::vector<Link> links;
    std::vector<Vertex> vertices;
    std::vector<ColourAssignment> colourAssignments;
    std::vector<VertexDegree> degreeGroups;
};

#endif
