#ifndef DORV_TRIE_H
#define DORV_TRIE_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// Dictionary of integer sequences (the signed atoms of the basic rules read
// so far).  A sequence is inserted element by element; the node reached at
// the end carries a label, so inserting a sequence that ended there before is
// recognised as a repeat.
//
// Nodes are numbers (the root is 0) in one array, each with its parent, the
// element of the edge that leads to it and its label; the edges of all nodes
// are found through one open-addressing hash table of node numbers keyed by
// the parent and the element.  Millions of rules thus cost two arrays instead
// of a heap object and a hash map per node, growing the table moves only
// node numbers, and freeing the trie is freeing those arrays.
class Trie
{
public:
    Trie();
    Trie(const Trie&) = delete;
    Trie& operator=(const Trie&) = delete;

    void startInsertion() { if(!disabled) current = 0; }
    void addElement(int element);
    // Ends the sequence.  Returns the label the sequence had before this
    // insertion (UINT_MAX when the sequence is new; it then gets a label).
    unsigned endInsertion();
    // Gives the node reached so far a label (if it has none) without asking
    // whether it was there before, then closes the insertion.
    void markCurrent();

    // Frees every node; the trie is then empty but usable.
    void clear();
    // Frees every node and ignores all later insertions.
    void disable() { clear(); disabled = true; }
    bool isDisabled() const { return disabled; }
    bool isInserting() const { return current != NONE; }
    unsigned getNumberOfLabels() const { return numberOfLabels; }
    unsigned numberOfNodes() const { return static_cast<unsigned>(nodes.size()); }

private:
    static constexpr unsigned NONE = UINT_MAX;

    // A node and the edge parent --element--> node that leads to it (unused
    // for the root).
    struct Node
    {
        unsigned parent;
        int element;
        unsigned label;
    };

    static uint64_t hash(unsigned parent, int element)
    {
        uint64_t key = (static_cast<uint64_t>(parent) << 32) | static_cast<uint32_t>(element);
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return key;
    }
    void rehash(std::size_t capacity);

    std::vector<Node> nodes;
    // Node numbers by hash of their edge, 0 marking a free slot (the root is
    // nobody's child); size a power of two.
    std::vector<unsigned> slots;
    std::size_t mask;
    unsigned current;
    unsigned numberOfLabels;
    bool disabled;
};

#endif
