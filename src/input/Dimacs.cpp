#include "input/Dimacs.h"

#include <algorithm>
#include <iostream>

#include "Solver.h"
#include "util/ErrorMessage.h"
#include "util/Istream.h"
#include "util/Options.h"
#include "util/VariableNames.h"

Dimacs::Dimacs(Solver& s)
    : solver(s), numberOfClauses(0), numberOfVariables(0), maxWeight(0), maxsat(false), seenInClause(2, 0),
      clauseStamp(0)
{
}

void Dimacs::parse()
{
    Istream in(std::cin);
    parse(in);
}

void Dimacs::parse(Istream& in)
{
    if (!in.readInfoDimacs(numberOfVariables, numberOfClauses, maxWeight, &maxsat))
        ErrorMessage::errorDuringParsing("Unexpected symbol.");
    readAllClauses(in);
}

void Dimacs::addNewVariable()
{
    solver.addVariable();
    Var v = solver.numberOfVariables() - 1;
    VariableNames::setToBePrinted(v);
    // A query reads the value of every input variable after each search,
    // so none may be eliminated.
    if (dorv::Options::queryAlgorithm != 0)
        solver.setFrozen(v);
    // Two stamps per variable, one for each sign. New ones are 0, which differs from the stamp of
    // any clause being read, since readLiterals keeps clauseStamp at 1 or more.
    seenInClause.resize(2 * solver.numberOfVariables(), 0);
}

void Dimacs::readAllClauses(Istream& in)
{
    if (solver.numberOfClauses() == 0)
        solver.deferOccurrenceLists();
    seenInClause.resize(2 * solver.numberOfVariables(), 0);
    readClauses(in);
    // The stamps served the reading only: they go before the lists come.
    std::vector<unsigned>().swap(seenInClause);
    solver.buildDeferredOccurrenceLists();
}

void Dimacs::readClauses(Istream& in)
{
    unsigned read = 0;
    // A header count that the input can use gives the variable tables their
    // exact room at once (no slack and no copies while they grow).
    if (numberOfVariables > 0 && in.justifies(numberOfVariables)) {
        solver.reserveVariables(numberOfVariables);
        VariableNames::reserveUpTo(numberOfVariables);
        seenInClause.reserve(2 * (static_cast<size_t>(numberOfVariables) + 1));
    }
    if (maxsat) {
        // The header's variables are created at once, below the relaxation
        // variables: the count must be one that the input can use.
        if (!in.justifies(numberOfVariables))
            in.unjustified("The header's variable count", numberOfVariables);
        while (solver.numberOfVariables() - 1 < numberOfVariables)
            addNewVariable();
        solver.setLevels(1);
        while (readWeightedClause(in))
            ++read;
    }
    else {
        while (readClause(in))
            ++read;
    }

    if (!in.eof() || solver.conflictDetected())
        return;
    if (read != numberOfClauses)
        std::cerr << "Warning: Read " << read << " clauses, expected " << numberOfClauses << " clauses"
                  << std::endl;
    if (!maxsat && solver.numberOfVariables() - 1 != numberOfVariables)
        std::cerr << "Warning: Read " << solver.numberOfVariables() - 1 << " variables, expected "
                  << numberOfVariables << " variables" << std::endl;
}

int Dimacs::readNextLiteral(Istream& in)
{
    in.skipBlanksAndComments();
    if (in.eof())
        ErrorMessage::errorDuringParsing("Unexpected end of input inside a clause: its terminating 0 is missing.");
    int l;
    if (!in.read(l))
        ErrorMessage::errorDuringParsing("Unexpected symbol.");
    return l;
}

void Dimacs::checkVariable(Istream& in, int64_t l)
{
    // The 64-bit parameter lets the smallest int be negated without overflow: it becomes 2^31 and
    // then fails the range test.
    uint64_t v = l < 0 ? static_cast<uint64_t>(-l) : static_cast<uint64_t>(l);
    if (v > MAX_VARIABLE)
        ErrorMessage::errorDuringParsing("Variable number too large.");
    // A WCNF declares its variables: the ones above are the relaxation
    // variables, which no clause of the input may use.
    if (maxsat) {
        if (v > numberOfVariables)
            ErrorMessage::errorDuringParsing("Wrong number of variables.");
        return;
    }
    if (v >= solver.numberOfVariables() && !in.justifies(v))
        in.unjustified("Variable", v);
    while (solver.numberOfVariables() <= v)
        addNewVariable();
}

// Reads on to the terminating 0 even once the clause is known to be satisfied, so that the next
// reader starts at the next clause. For "1 2 1 -2 0" with both variables undefined, 1 and 2 are
// stored, the second 1 is skipped by its stamp, and -2 finds its opposite stamped, so the result
// is true.
bool Dimacs::readLiterals(Istream& in, int first)
{
    // When the counter wraps to 0, old stamps could match new clauses, so they are wiped.
    if (++clauseStamp == 0) {
        std::fill(seenInClause.begin(), seenInClause.end(), 0);
        clauseStamp = 1;
    }
    literals.clear();
    bool satisfied = false;
    for (int l = first; l != 0; l = readNextLiteral(in)) {
        checkVariable(in, l);
        Literal lit = Literal::createLiteralFromInt(l);
        unsigned& seen = seenInClause[lit.getIndex()];
        if (seenInClause[lit.getOppositeLiteral().getIndex()] == clauseStamp || solver.isTrue(lit))
            satisfied = true;
        else if (seen != clauseStamp && solver.isUndefined(lit))
            literals.push_back(lit);
        seen = clauseStamp;
    }
    return satisfied;
}

Clause* Dimacs::clauseOfLiterals(unsigned extra) const
{
    Clause* clause = Clause::createPooled(static_cast<unsigned>(literals.size()) + extra);
    for (Literal lit : literals)
        clause->addLiteral(lit);
    return clause;
}

bool Dimacs::readClause(Istream& in)
{
    in.skipBlanksAndComments();
    if (in.eof())
        return false;
    int first;
    if (!in.read(first))
        ErrorMessage::errorDuringParsing("Unexpected symbol.");
    return addHardClause(in, first);
}

bool Dimacs::addHardClause(Istream& in, int first)
{
    if (first == 0) {
        solver.conflictLiteral = Literal::conflict;
        return false;
    }
    if (readLiterals(in, first))
        return true;
    return solver.addClause(clauseOfLiterals(0));
}

bool Dimacs::readWeightedClause(Istream& in)
{
    in.skipBlanksAndComments();
    if (in.eof())
        return false;
    uint64_t weight = 0;
    if (!in.read(weight))
        ErrorMessage::errorDuringParsing("Unexpected symbol.");
    // Weights from the top weight up are hard, however far above it.  A
    // header without a top weight (or with 0) has no hard clauses: every
    // clause is soft with its weight, as in the weighted MaxSAT form.
    if (maxWeight != 0 && weight >= maxWeight)
        return addHardClause(in, readNextLiteral(in));

    // A soft clause; without literals it is a constant cost: (~r) alone.
    literals.clear();
    int first = readNextLiteral(in);
    if (first != 0 && readLiterals(in, first))
        return true;
    // The engine's cost of a model may count r although the clause holds
    // by its own literals; the clause is kept for the cost that is printed.
    solver.addSoftClause(literals, weight);
    Clause* clause = clauseOfLiterals(1);
    solver.addVariable();
    Var r = solver.numberOfVariables() - 1;
    solver.setFrozen(r);
    Literal relaxation = Literal::newNegative(r);
    clause->addLiteral(relaxation);
    solver.addOptimizationLiteral(relaxation, weight, 0, false);
    return solver.addClause(clause);
}
