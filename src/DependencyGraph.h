#ifndef DORV_DEPENDENCYGRAPH_H
#define DORV_DEPENDENCYGRAPH_H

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
    unsigned numberOfVertices() const;

private:
    struct Graph;

    std::vector<std::vector<unsigned>> components_;
    Graph* graph;
    Solver& solver;
    bool tight_;
};

#endif
