#include "stl/Trie.h"

namespace
{
const std::size_t INITIAL_SLOTS = 16;
}

Trie::Trie() : current(NONE), numberOfLabels(0), disabled(false)
{
    clear();
}

void Trie::rehash(std::size_t capacity)
{
    std::vector<unsigned>(capacity, 0).swap(slots);
    mask = capacity - 1;
    for(unsigned child = 1; child < nodes.size(); ++child) {
        std::size_t slot = hash(nodes[child].parent, nodes[child].element) & mask;
        while(slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = child;
    }
}

void Trie::addElement(int element)
{
    if(disabled || current == NONE)
        return;
    std::size_t slot = hash(current, element) & mask;
    while(slots[slot] != 0) {
        const Node& n = nodes[slots[slot]];
        if(n.parent == current && n.element == element) {
            current = slots[slot];
            return;
        }
        slot = (slot + 1) & mask;
    }
    const unsigned child = static_cast<unsigned>(nodes.size());
    nodes.push_back(Node{current, element, NONE});
    slots[slot] = child;
    current = child;
    // Keep the table at most three quarters full: the node count is the
    // edge count plus the root.
    if(4 * (nodes.size() - 1) > 3 * slots.size())
        rehash(slots.size() * 2);
}

unsigned Trie::endInsertion()
{
    if(disabled || current == NONE)
        return UINT_MAX;
    unsigned previous = nodes[current].label;
    if(previous == NONE)
        nodes[current].label = ++numberOfLabels;
    current = NONE;
    return previous;
}

void Trie::markCurrent()
{
    endInsertion();
}

void Trie::clear()
{
    std::vector<Node>(1, Node{0, 0, NONE}).swap(nodes);
    std::vector<unsigned>(INITIAL_SLOTS, 0).swap(slots);
    mask = INITIAL_SLOTS - 1;
    current = NONE;
}
