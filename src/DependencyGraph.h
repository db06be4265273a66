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

    unsigned numberComponents() const { return static_cast<unsigned>(components_.size()); }
    const std::vector<unsigned>& getComponent(unsigned i) const { return components_[i]; }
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
    // The same over successor lists: the successors of v are
    // successors[first[v] .. first[v + 1]).
    static unsigned strongComponents(unsigned n, const std::vector<unsigned>& first, const std::vector<unsigned>& successors,
                                     std::vector<unsigned>& componentOf);

private:

    std::vector<std::vector<unsigned>> components_;
    // The edges as added; turned into successor lists and freed when the
    // components are computed.
    std::vector<Edge> edges;
    Solver& solver;
    unsigned numberOfVertices_;
    bool tight_;
};

#endif
