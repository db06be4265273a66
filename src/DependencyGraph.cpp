#include "DependencyGraph.h"

#include <algorithm>

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/strong_components.hpp>

DependencyGraph::DependencyGraph(Solver& s) : solver(s), numberOfVertices_(0), tight_(true)
{
}

DependencyGraph::~DependencyGraph()
{
}

void DependencyGraph::addEdge(unsigned from, unsigned to)
{
    // The vertex set grows to cover both end points.
    numberOfVertices_ = std::max(numberOfVertices_, std::max(from, to) + 1);
    // Vertex 0 is where the search for components starts, and nothing leaves
    // it: an edge into it never closes a cycle nor changes the order in which
    // the components are found, so it is not kept.
    if(to != 0)
        edges.push_back(Edge{from, to});
}

unsigned DependencyGraph::strongComponents(unsigned n, std::vector<Edge>& edges, std::vector<unsigned>& componentOf)
{
    // Boost's Tarjan over a compressed graph: two flat arrays instead of one
    // edge vector per vertex.  The edges are sorted by their source with a
    // stable counting sort, so the depth-first search meets the successors
    // of a vertex in the order their edges were added.
    std::vector<unsigned> first(n + 1, 0);
    for(const Edge& e : edges)
        ++first[e.from + 1];
    for(unsigned v = 0; v < n; ++v)
        first[v + 1] += first[v];
    std::vector<std::pair<unsigned, unsigned>> sorted(edges.size());
    for(const Edge& e : edges)
        sorted[first[e.from]++] = std::make_pair(e.from, e.to);
    std::vector<Edge>().swap(edges);
    std::vector<unsigned>().swap(first);
    using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, boost::no_property,
                                                     boost::no_property, unsigned, unsigned>;
    Graph g(boost::edges_are_sorted, sorted.begin(), sorted.end(), n);
    std::vector<std::pair<unsigned, unsigned>>().swap(sorted);
    componentOf.assign(n, 0);
    return static_cast<unsigned>(boost::strong_components(
        g, boost::make_iterator_property_map(componentOf.begin(), boost::get(boost::vertex_index, g))));
}

void DependencyGraph::computeStrongConnectedComponents()
{
    const unsigned n = numberOfVertices_;
    // Components are numbered in the order the depth-first search (started at
    // vertex 0, then at each unvisited vertex in increasing order, successors
    // in the order of their edges) completes them.
    std::vector<unsigned> componentOf;
    const unsigned count = strongComponents(n, edges, componentOf);

    componentStart.assign(count + 1, 0);
    for(unsigned v = 0; v < n; ++v)
        ++componentStart[componentOf[v] + 1];
    for(unsigned c = 0; c < count; ++c) {
        if(componentStart[c + 1] >= 2)
            tight_ = false;
        componentStart[c + 1] += componentStart[c];
    }
    componentMembers.assign(n, 0);
    std::vector<unsigned> fill(componentStart.begin(), componentStart.end() - 1);
    for(unsigned v = 0; v < n; ++v)
        componentMembers[fill[componentOf[v]]++] = v;
}
