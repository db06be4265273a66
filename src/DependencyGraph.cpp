#include "DependencyGraph.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/strong_components.hpp>

struct DependencyGraph::Graph
{
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS> g;
};

DependencyGraph::DependencyGraph(Solver& s) : graph(new Graph), solver(s), tight_(true)
{
}

DependencyGraph::~DependencyGraph()
{
    delete graph;
}

unsigned DependencyGraph::numberOfVertices() const
{
    return static_cast<unsigned>(boost::num_vertices(graph->g));
}

void DependencyGraph::addEdge(unsigned from, unsigned to)
{
    // With vector storage the vertex set grows to cover both end points.
    boost::add_edge(from, to, graph->g);
}

void DependencyGraph::computeStrongConnectedComponents()
{
    const auto n = boost::num_vertices(graph->g);
    std::vector<unsigned> componentOf(n);
    // Tarjan's algorithm: components are numbered in the order the depth-first
    // search (started at vertex 0, then at each unvisited vertex in increasing
    // order) completes them.
    unsigned count = static_cast<unsigned>(boost::strong_components(
        graph->g, boost::make_iterator_property_map(componentOf.begin(),
                                                    boost::get(boost::vertex_index, graph->g))));
    components_.clear();
    components_.resize(count);
    for(unsigned v = 0; v < n; ++v) {
        std::vector<unsigned>& component = components_[componentOf[v]];
        component.push_back(v);
        if(component.size() == 2)
            tight_ = false;
    }
}
