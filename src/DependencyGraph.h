#ifndef DORV_DEPENDENCYGRAPH_H
#define DORV_DEPENDENCYGRAPH_H

#include <cstdint>
#include <vector>

class Solver;

// Positive dependency graph over engine variables.  Vertex 0 is the dummy
// variable; every atom is a vertex.  The strongly connected components with
// two or more vertices are the cyclic parts of the program.
class DependencyGraph
{
public:
    explicit DependencyGraph(Solver& solver);
    ~DependencyGraph();
    DependencyGraph(const DependencyGraph&) = delete;
    DependencyGraph& operator=(const DependencyGraph&) = delete;

    void addEdge(unsigned from, unsigned to);
    void computeStrongConnectedComponents();

    unsigned numberComponents() const { return componentStart.empty() ? 0 : static_cast<unsigned>(componentStart.size()) - 1; }
    unsigned componentSize(unsigned i) const { return componentStart[i + 1] - componentStart[i]; }
    // The vertices of component i in increasing order.
    std::vector<unsigned> getComponent(unsigned i) const
    {
        return std::vector<unsigned>(componentMembers.begin() + componentStart[i], componentMembers.begin() + componentStart[i + 1]);
    }
    bool tight() const { return tight_; }
    unsigned numberOfVertices() const { return numberOfVertices_; }

    struct Edge
    {
        unsigned from;
        unsigned to;
    };
    // Strongly connected components of the graph over the vertices 0 .. n-1
    // (the edges are consumed): componentOf gets each vertex's component,
    // numbered in the order a depth-first search (from vertex 0, then from
    // each unvisited vertex in increasing order, successors in edge order)
    // completes them; returns their number.
    static unsigned strongComponents(unsigned n, std::vector<Edge>& edges, std::vector<unsigned>& componentOf);

private:

    // The components one after the other: component i is
    // componentMembers[componentStart[i] .. componentStart[i + 1]).
    std::vector<unsigned> componentStart;
    std::vector<unsigned> componentMembers;
    // The edges as added; turned into successor lists and freed when the
    // components are computed.
    std::vector<Edge> edges;
    Solver& solver;
    unsigned numberOfVertices_;
    bool tight_;
};

#endif
