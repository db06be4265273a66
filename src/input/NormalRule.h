#ifndef DORV_NORMALRULE_H
#define DORV_NORMALRULE_H

#include "Literal.h"
#include "stl/Vector.h"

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
    explicit NormalRule(Var head, unsigned room = 2) { literals.reserve(room); addHeadAtom(head); }
    NormalRule() {}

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

    void addHeadAtom(Var v) { literals.push_back(headLiteral(v)); }
    void addNegativeLiteral(Var v) { literals.push_back(negBodyLiteral(v)); }
    void addPositiveLiteral(Var v) { literals.push_back(posBodyLiteral(v)); }
    void addPositiveTrueLiteral(Var v) { literals.push_back(posBodyTrueLiteral(v)); }
    void addDoubleNegLiteral(Var v) { literals.push_back(doubleNegBodyLiteral(v)); }

    unsigned size() const { return literals.size(); }
    Literal& operator[](unsigned i) { return literals[i]; }
    const Literal& operator[](unsigned i) const { return literals[i]; }
    bool isFact() const { return literals.size() == 1 && isPossiblySupportedHead(literals[0]); }
    // Frees the literals; the record then counts as removed.
    void remove() { literals.freeMemory(); }
    bool isRemoved() const { return literals.empty(); }
    // Drops literal i: the last literal takes its place.
    void removeLiteral(unsigned i) { literals[i] = literals.back(); literals.pop_back(); }

    Vector<Literal> literals;

private:
    static Literal flagged(Literal l, bool relevant, bool toBeRemoved)
    {
        l.setRelevantForDependencyGraph(relevant);
        l.setToBeRemoved(toBeRemoved);
        return l;
    }
};

#endif
