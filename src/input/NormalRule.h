#ifndef DORV_NORMALRULE_H
#define DORV_NORMALRULE_H

#include "Literal.h"
#include <cstddef>
#include <new>

// A basic, choice or disjunctive rule as the ground-program reader keeps it:
// its literals in clause form (heads positive, body literals negated), each
// carrying its role in the two reader flags of the literal.
//
//   role                       toBeRemoved  relevant  sign   clause literal
//   possibly supported head         0          1       +          h
//   unsupported head                1          1       +          h
//   negBody (not a)                 0          0       +          a
//   doubleNegBody (not not a)       0          0       -         ~a
//   posBody (a)                     0          1       -         ~a
//   posBodyTrue (a true, no fact)   1          1       -         ~a
class NormalRule
{
public:
    // A record with h as possibly supported head and room for room literals
    // in the same allocation as the record (more literals move to an array
    // of their own).  Release with delete.
    static NormalRule* create(Var head, unsigned room)
    {
        NormalRule* rule = create(room);
        rule->addHeadAtom(head);
        return rule;
    }
    // An empty record with room for room literals.
    static NormalRule* create(unsigned room)
    {
        void* memory = ::operator new(sizeof(NormalRule) + room * sizeof(Literal));
        NormalRule* rule = ::new(memory) NormalRule();
        rule->data = reinterpret_cast<Literal*>(static_cast<char*>(memory) + sizeof(NormalRule));
        rule->capacity = room;
        rule->inlineStorage = 1;
        return rule;
    }
    // A record with the literals of other, sized to them.
    static NormalRule* copy(const NormalRule& other)
    {
        NormalRule* rule = create(other.size());
        for(unsigned i = 0; i < other.size(); ++i)
            rule->data[i] = other.data[i];
        rule->size_ = other.size_;
        return rule;
    }
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p) { ::operator delete(p); }

    explicit NormalRule(Var head) : NormalRule() { addHeadAtom(head); }
    NormalRule() : data(nullptr), size_(0), capacity(0), inlineStorage(0) {}
    ~NormalRule() { releaseStorage(); }
    NormalRule(const NormalRule&) = delete;
    NormalRule& operator=(const NormalRule&) = delete;

    static Literal headLiteral(Var v) { return flagged(Literal(v, POSITIVE), true, false); }
    static Literal unsupportedHeadLiteral(Var v) { return flagged(Literal(v, POSITIVE), true, true); }
    static Literal negBodyLiteral(Var v) { return flagged(Literal(v, POSITIVE), false, false); }
    static Literal doubleNegBodyLiteral(Var v) { return flagged(Literal(v, NEGATIVE), false, false); }
    static Literal posBodyLiteral(Var v) { return flagged(Literal(v, NEGATIVE), true, false); }
    static Literal posBodyTrueLiteral(Var v) { return flagged(Literal(v, NEGATIVE), true, true); }

    static bool isHead(Literal l) { return l.isPositive() && l.isRelevantForDependencyGraph(); }
    static bool isPossiblySupportedHead(Literal l) { return isHead(l) && !l.isToBeRemoved(); }
    static bool isUnsupportedHead(Literal l) { return isHead(l) && l.isToBeRemoved(); }
    static bool isNegBody(Literal l) { return l.isPositive() && !l.isRelevantForDependencyGraph(); }
    static bool isDoubleNegBody(Literal l) { return l.isNegative() && !l.isRelevantForDependencyGraph() && !l.isToBeRemoved(); }
    // A positive body atom, true or not.
    static bool isPositiveBody(Literal l) { return l.isNegative() && (l.isRelevantForDependencyGraph() || l.isToBeRemoved()); }
    static bool isPosBody(Literal l) { return isPositiveBody(l) && !l.isToBeRemoved(); }
    static bool isPosBodyTrue(Literal l) { return isPositiveBody(l) && l.isToBeRemoved(); }
    // The literal without its role flags, as the engine takes it.
    static Literal plain(Literal l) { return Literal(l.getVariable(), l.getSign()); }

    void addHeadAtom(Var v) { push_back(headLiteral(v)); }
    void addNegativeLiteral(Var v) { push_back(negBodyLiteral(v)); }
    void addPositiveLiteral(Var v) { push_back(posBodyLiteral(v)); }
    void addPositiveTrueLiteral(Var v) { push_back(posBodyTrueLiteral(v)); }
    void addDoubleNegLiteral(Var v) { push_back(doubleNegBodyLiteral(v)); }

    unsigned size() const { return size_; }
    Literal& operator[](unsigned i) { return data[i]; }
    const Literal& operator[](unsigned i) const { return data[i]; }
    bool isFact() const { return size_ == 1 && isPossiblySupportedHead(data[0]); }
    // Frees the literals; the record then counts as removed.
    void remove()
    {
        releaseStorage();
        data = nullptr;
        size_ = capacity = 0;
        inlineStorage = 0;
    }
    bool isRemoved() const { return size_ == 0; }
    // Drops literal i: the last literal takes its place.
    void removeLiteral(unsigned i) { data[i] = data[size_ - 1]; --size_; }

private:
    void push_back(Literal lit)
    {
        if(size_ == capacity) {
            // Vector's growth step.
            unsigned fresh = capacity + capacity / 4 * 2 + 2;
            Literal* grown = new Literal[fresh];
            for(unsigned i = 0; i < size_; ++i)
                grown[i] = data[i];
            releaseStorage();
            data = grown;
            capacity = fresh;
            inlineStorage = 0;
        }
        data[size_++] = lit;
    }
    void releaseStorage()
    {
        if(!inlineStorage)
            delete[] data;
    }

    static Literal flagged(Literal l, bool relevant, bool toBeRemoved)
    {
        l.setRelevantForDependencyGraph(relevant);
        l.setToBeRemoved(toBeRemoved);
        return l;
    }

    Literal* data;
    unsigned size_;
    unsigned capacity : 31;
    unsigned inlineStorage : 1;
};

#endif
