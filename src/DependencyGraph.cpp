#include "DependencyGraph.h"

#include <algorithm>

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
    // Successors of each vertex, in the order the edges were added.
    std::vector<unsigned> first(n + 1, 0);
    for(const Edge& e : edges)
        ++first[e.from + 1];
    for(unsigned v = 0; v < n; ++v)
        first[v + 1] += first[v];
    std::vector<unsigned> successors(edges.size());
    {
        std::vector<unsigned> fill(first.begin(), first.end() - 1);
        for(const Edge& e : edges)
            successors[fill[e.from]++] = e.to;
    }
    std::vector<Edge>().swap(edges);
    return strongComponents(n, first, successors, componentOf);
}

unsigned DependencyGraph::strongComponents(unsigned n, const std::vector<unsigned>& first,
                                           const std::vector<unsigned>& successors, std::vector<unsigned>& componentOf)
{
    // Tarjan's algorithm, without recursion.
    const unsigned UNVISITED = UINT32_MAX;
    std::vector<unsigned> index(n, UNVISITED);
    std::vector<unsigned> low(n, 0);
    componentOf.assign(n, UNVISITED);
    std::vector<unsigned> stack;
    std::vector<std::pair<unsigned, unsigned>> path;  // vertex, next successor position
    unsigned counter = 0;
    unsigned count = 0;
    for(unsigned start = 0; start < n; ++start) {
        if(index[start] != UNVISITED)
            continue;
        index[start] = low[start] = counter++;
        stack.push_back(start);
        path.emplace_back(start, first[start]);
        while(!path.empty()) {
            const unsigned v = path.back().first;
            unsigned& pos = path.back().second;
            if(pos < first[v + 1]) {
                const unsigned w = successors[pos++];
                if(index[w] == UNVISITED) {
                    index[w] = low[w] = counter++;
                    stack.push_back(w);
                    path.emplace_back(w, first[w]);
                }
                else if(componentOf[w] == UNVISITED)
                    low[v] = std::min(low[v], index[w]);
                continue;
            }
            path.pop_back();
            if(!path.empty()) {
                const unsigned parent = path.back().first;
                low[parent] = std::min(low[parent], low[v]);
            }
            if(low[v] == index[v]) {
                unsigned w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    componentOf[w] = count;
                } while(w != v);
                ++count;
            }
        }
    }
    return count;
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
