#ifndef DORV_DIMACS_H
#define DORV_DIMACS_H

#include <cstdint>
#include <vector>
#include "Literal.h"

class Clause;
class Istream;
class Solver;

// Reads a formula in DIMACS CNF, or a weighted formula in WCNF, into the
// engine.  Each soft clause of a WCNF gets a hidden relaxation variable r:
// the clause becomes (literals v ~r) and ~r an optimization literal of level
// 0 with the clause's weight.
class Dimacs
{
public:
    // Variables are literals' 29-bit variable numbers.
    static constexpr unsigned MAX_VARIABLE = (1u << 29) - 1;

    explicit Dimacs(Solver& solver);

    void parse();
    void parse(Istream& in);

    bool isMaxsat() const { return maxsat; }
    unsigned getNumberOfVariables() const { return numberOfVariables; }
    unsigned getNumberOfClauses() const { return numberOfClauses; }
    uint64_t getMaxWeight() const { return maxWeight; }

private:
    void readAllClauses(Istream& in);
    void readClauses(Istream& in);
    // Both: true to go on reading, false to stop (end of input or a contradiction).
    bool readClause(Istream& in);
    bool readWeightedClause(Istream& in);
    // The clause whose first literal has been read.
    bool addHardClause(Istream& in, int first);
    // The literals up to the terminating 0 into literals; true when the
    // clause is satisfied at level 0 or a tautology.
    bool readLiterals(Istream& in, int first);
    // A clause of the literals read, with room for extra more.
    Clause* clauseOfLiterals(unsigned extra) const;
    int readNextLiteral(Istream& in);
    void addNewVariable();
    // The variable of literal l, created if the format and the input's size
    // allow it.
    void checkVariable(Istream& in, int64_t l);

    Solver& solver;
    unsigned numberOfClauses;
    unsigned numberOfVariables;
    // The top weight; 0 when the wcnf header gives none (no clause is hard).
    uint64_t maxWeight;
    // A wcnf header was read.
    bool maxsat;

    // Per literal index: the number of the last clause that contained it.
    std::vector<unsigned> seenInClause;
    unsigned clauseStamp;
    // The undefined literals of the clause being read, without repetitions.
    std::vector<Literal> literals;
};

#endif
