#include "stl/Trie.h"

Trie::Node::~Node()
{
    for(auto& child : childrenMap)
        delete child.second;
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
