/*
 * Stores sequences as paths of hashed edges, creating the nodes that are missing. The position
 * reached is kept in current between calls, so startInsertion comes first and endInsertion closes
 * the path.
 */
#include "stl/Trie.h"

namespace
{
const std::size_t INITIAL_EDGES = 16;
}

Trie::Trie() : current(NONE), numberOfLabels(0), disabled(false)
{
    clear();
}

void Trie::rehash(std::size_t capacity)
{
    std::vector<Edge> old(capacity, Edge{0, 0, 0});
    old.swap(edges);
    mask = capacity - 1;
    for(const Edge& e : old) {
        if(e.child == 0)
            continue;
        // A slot depends on the mask, so every edge is placed anew.
        std::size_t slot = hash(e.parent, e.element) & mask;
        while(edges[slot].child != 0)
            slot = (slot + 1) & mask;
        edges[slot] = e;
    }
}

void Trie::addElement(int element)
{
    if(disabled || current == NONE)
        return;
    std::size_t slot = hash(current, element) & mask;
    while(edges[slot].child != 0) {
        const Edge& e = edges[slot];
        if(e.parent == current && e.element == element) {
            current = e.child;
            return;
        }
        slot = (slot + 1) & mask;
    }
    const unsigned child = static_cast<unsigned>(labels.size());
    labels.push_back(NONE);
    edges[slot] = Edge{current, element, child};
    current = child;
    // Keep the table at most three quarters full: the node count is the
    // edge count plus the root.
    if(4 * (labels.size() - 1) > 3 * edges.size())
        rehash(edges.size() * 2);
}

unsigned Trie::endInsertion()
{
    if(disabled || current == NONE)
        return UINT_MAX;
    unsigned previous = labels[current];
    // Only a new sequence takes a number; a repeat keeps its label.
    if(previous == NONE)
        labels[current] = ++numberOfLabels;
    current = NONE;
    return previous;
}

void Trie::markCurrent()
{
    endInsertion();
}

void Trie::clear()
{
    // Swapping releases the storage; numberOfLabels is kept, so numbering continues.
    std::vector<unsigned>(1, NONE).swap(labels);
    std::vector<Edge>(INITIAL_EDGES, Edge{0, 0, 0}).swap(edges);
    mask = INITIAL_EDGES - 1;
    current = NONE;
}
