#include "stl/Trie.h"

#include <vector>

// A rule body of a million literals is a path of a million nodes, so the
// subtree is freed with an explicit stack: each node's children are moved to
// the stack before the node goes, and no destructor deletes another node.
Trie::Node::~Node()
{
    std::vector<Node*> pending;
    for(auto& child : childrenMap)
        pending.push_back(child.second);
    childrenMap.clear();
    while(!pending.empty())
    {
        Node* node = pending.back();
        pending.pop_back();
        for(auto& child : node->childrenMap)
            pending.push_back(child.second);
        node->childrenMap.clear();
        delete node;
    }
}

Trie::Trie() : root(new Node(-1)), current(nullptr), numberOfLabels(0), disabled(false)
{
    root->childrenMap.reserve(10);
}

Trie::~Trie()
{
    delete root;
}

void Trie::addElement(int element)
{
    if(disabled || current == nullptr)
        return;
    auto it = current->childrenMap.find(element);
    if(it != current->childrenMap.end()) {
        current = it->second;
        return;
    }
    Node* child = new Node(element);
    current->childrenMap.emplace(element, child);
    current = child;
}

unsigned Trie::endInsertion()
{
    if(disabled || current == nullptr)
        return UINT_MAX;
    unsigned previous = current->label;
    if(previous == UINT_MAX)
        current->label = ++numberOfLabels;
    current = nullptr;
    return previous;
}

void Trie::markCurrent()
{
    endInsertion();
}

void Trie::clear()
{
    delete root;
    root = new Node(-1);
    current = nullptr;
}
