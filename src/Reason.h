#ifndef DORV_REASON_H
#define DORV_REASON_H

#include <ostream>
#include <vector>
#include "Literal.h"

class Solver;
class Learning;

// Everything that can explain why a literal was assigned.  Conflict analysis
// never looks inside a reason: it only calls these navigation operations.
class Reason
{
public:
    virtual ~Reason() {}
    // Hands to Learning::onNavigatingLiteral each false literal that, with
    // this reason, forced lit.
    virtual void onLearning(const Solver& solver, Learning* learning, Literal lit) = 0;
    // True iff Learning::onNavigatingLiteralForAllMarked is true for every
    // antecedent literal of lit; stops at the first false answer.
    virtual bool onNavigatingLiteralForAllMarked(const Solver& solver, Learning* learning, Literal lit) = 0;
    virtual bool isLearned() const { return false; }
    virtual std::ostream& print(std::ostream& out) const = 0;
    // Stamps every antecedent variable of lit in visited with numberOfCalls.
    virtual void onNavigatingForUnsatCore(const Solver& solver, std::vector<unsigned>& visited, unsigned numberOfCalls, Literal lit) = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Reason& r) { return r.print(out); }

// The reason of every literal made true through a binary clause because
// variable varId was assigned.  One object per variable.
class ReasonForBinaryClauses : public Reason
{
public:
    explicit ReasonForBinaryClauses(Var v) : varId(v) {}
    void onLearning(const Solver& solver, Learning* learning, Literal lit) override;
    bool onNavigatingLiteralForAllMarked(const Solver& solver, Learning* learning, Literal lit) override;
    std::ostream& print(std::ostream& out) const override;
    void onNavigatingForUnsatCore(const Solver& solver, std::vector<unsigned>& visited, unsigned numberOfCalls, Literal lit) override;

    Var varId;
};

#endif
