#ifndef DORV_LITERAL_H
#define DORV_LITERAL_H

#include <cstdint>
#include <cstring>
#include <ostream>
#include "util/VariableNames.h"

// Value word of a variable: the current value in bits 0-1, the last value
// assigned (the saved phase) in bits 3-4.
typedef unsigned TruthValue;
const TruthValue UNDEFINED = 0;
const TruthValue FALSE = 1;
const TruthValue TRUE = 2;

const unsigned POSITIVE = 0;
const unsigned NEGATIVE = 1;

typedef double Activity;

// A literal is one 32-bit word: its table index 2 * variable + sign (bits
// 0-29, sign 1 = negative) and two flags only the ground-program reader
// uses.  The flags never take part in a comparison.
class Literal
{
public:
    constexpr Literal() : index(0), relevantForDependencyGraph(0), toBeRemoved(0) {}
    constexpr explicit Literal(Var v, unsigned s = POSITIVE) : index((v << 1) | (s & 1)), relevantForDependencyGraph(0), toBeRemoved(0) {}

    static const Literal null;
    static const Literal conflict;

    static Literal createLiteralFromInt(int n) { return n > 0 ? Literal(n, POSITIVE) : Literal(-n, NEGATIVE); }
    // The literal with the given table index (2 * variable + sign).
    static Literal createFromIndex(unsigned index) { return Literal(index >> 1, index & 1); }
    static Literal newPositive(Var v) { return Literal(v, POSITIVE); }
    static Literal newNegative(Var v) { return Literal(v, NEGATIVE); }

    Var getVariable() const { return index >> 1; }
    unsigned getSign() const { return index & 1; }
    bool isPositive() const { return getSign() == 0; }
    bool isNegative() const { return getSign() != 0; }
    // From the whole word: one load instead of one per field.
    unsigned getIndex() const { return key(); }
    Literal getOppositeLiteral() const { Literal l(*this); l.index ^= 1; return l; }
    int getId() const { return isNegative() ? -(int)getVariable() : (int)getVariable(); }

    bool isRelevantForDependencyGraph() const { return relevantForDependencyGraph; }
    void setRelevantForDependencyGraph(bool b) { relevantForDependencyGraph = b; }
    bool isToBeRemoved() const { return toBeRemoved; }
    void setToBeRemoved(bool b) { toBeRemoved = b; }

    // The table index (flags masked out).
    uint32_t key() const { uint32_t w; std::memcpy(&w, this, sizeof(w)); return w & 0x3FFFFFFFu; }
    bool operator==(const Literal& l) const { return key() == l.key(); }
    bool operator!=(const Literal& l) const { return key() != l.key(); }

private:
    unsigned index : 30;
    unsigned relevantForDependencyGraph : 1;
    unsigned toBeRemoved : 1;
};

static_assert(sizeof(Literal) == 4, "a literal is one 32-bit word");

// Defined here so that every comparison with them is a comparison with a
// constant.
inline constexpr Literal Literal::null(0, POSITIVE);
inline constexpr Literal Literal::conflict(0, NEGATIVE);

// "~" for a negative literal, then the atom's name unless it is hidden.
std::ostream& operator<<(std::ostream& out, const Literal& lit);

#endif
