#ifndef DORV_TRIE_H
#define DORV_TRIE_H

#include <climits>
#include <unordered_map>

// Dictionary of integer sequences (the signed atoms of the basic rules read
// so far).  A sequence is inserted element by element; the node reached at
// the end carries a label, so inserting a sequence that ended there before is
// recognised as a repeat.
class Trie
{
public:
    struct Node
    {
        explicit Node(int c) : content(c), label(UINT_MAX) {}
        ~Node();
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        int content;
        unsigned label;
        std::unordered_map<int, Node*> childrenMap;
    };

    Trie();
    ~Trie();
    Trie(const Trie&) = delete;
    Trie& operator=(const Trie&) = delete;

    void startInsertion() { if(!disabled) current = root; }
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
    bool isInserting() const { return current != nullptr; }
    unsigned getNumberOfLabels() const { return numberOfLabels; }

private:
    Node* root;
    Node* current;
    unsigned numberOfLabels;
    bool disabled;
};

#endif
