#ifndef DORV_CLAUSE_H
#define DORV_CLAUSE_H

#include <cstdint>
#include "Reason.h"
#include "stl/Vector.h"

// A disjunction of literals.  Once attached, positions 0 and 1 are the
// watched literals; as a reason the clause explains its literal at position
// 0.  Input clauses keep a 64-bit signature of their variables, learned ones
// an activity in the same storage.
class Clause : public Reason
{
public:
    Clause() : lbd_(0), canBeDeleted_(1) { signature_act.signature = 0; clauseData.inQueue = 0; clauseData.learned = 0; clauseData.positionInSolver = 0; }
    // An empty clause with room for reserve literals (rounded up to even).
    explicit Clause(unsigned reserve) : Clause()
    {
        if(reserve & 1) ++reserve;
        if(reserve > 0) literals.reserve(reserve);
    }
    ~Clause() override {}

    unsigned size() const { return literals.size(); }
    Literal& operator[](unsigned i) { return literals[i]; }
    const Literal& operator[](unsigned i) const { return literals[i]; }
    Literal getAt(unsigned i) const { return literals[i]; }

    void addLiteral(Literal lit)
    {
        literals.push_back(lit);
        if(!clauseData.learned) signature_act.signature |= signatureBit(lit);
    }
    // Drops literal i: the last literal takes its place.
    void removeLiteral(unsigned i) { literals[i] = literals.back(); literals.pop_back(); }
    void removeLastLiteral() { literals.pop_back(); }
    void swapLiterals(unsigned i, unsigned j) { literals.swap(i, j); }
    void shrink(unsigned n) { literals.shrink(n); }
    bool contains(Literal lit) const { return literals.existElement(lit); }

    bool isLearned() const override { return clauseData.learned; }
    // A learned clause keeps an activity, never signature bits: it starts at 0.
    void setLearned() { clauseData.learned = 1; signature_act.act = 0.0; }
    void setOriginal() { clauseData.learned = 0; }

    unsigned lbd() const { return lbd_; }
    void setLbd(unsigned n) { lbd_ = n; }
    bool canBeDeleted() const { return canBeDeleted_; }
    void setCanBeDeleted(bool b) { canBeDeleted_ = b; }

    Activity activity() const { return signature_act.act; }
    Activity& activity() { return signature_act.act; }
    void setActivity(Activity a) { signature_act.act = a; }

    unsigned getPositionInSolver() const { return clauseData.positionInSolver; }
    void setPositionInSolver(unsigned i) { clauseData.positionInSolver = i; }

    static uint64_t signatureBit(Literal lit) { return uint64_t(1) << ((lit.getVariable() - 1) & 63); }
    void recomputeSignature()
    {
        if(clauseData.learned) return;
        signature_act.signature = 0;
        for(unsigned i = 0; i < literals.size(); ++i) signature_act.signature |= signatureBit(literals[i]);
    }
    uint64_t getSignature() const { return signature_act.signature; }

    bool isInQueue() const { return clauseData.inQueue; }
    void setInQueue() { clauseData.inQueue = 1; }
    void resetInQueue() { clauseData.inQueue = 0; }

    // The first literal moves to the end and position 0 becomes null.
    void markAsDeleted() { literals.push_back(literals[0]); literals[0] = Literal::null; }
    bool hasBeenDeleted() const { return literals.size() > 0 && literals[0] == Literal::null; }

    // Sorts by variable, drops false and repeated literals; true when the
    // clause is satisfied or a tautology (then it is left as it was, apart
    // from the order).  An emptied clause returns false and is empty.  With
    // levelZeroOnly, only what is assigned at level 0 counts as true or false.
    bool removeDuplicatesAndFalseAndCheckIfTautological(const Solver& solver, bool levelZeroOnly = false);

    void onLearning(const Solver& solver, Learning* learning, Literal lit) override;
    bool onNavigatingLiteralForAllMarked(const Solver& solver, Learning* learning, Literal lit) override;
    std::ostream& print(std::ostream& out) const override;
    void onNavigatingForUnsatCore(const Solver& solver, std::vector<unsigned>& visited, unsigned numberOfCalls, Literal lit) override;

    Vector<Literal> literals;
    union SignatureAct { uint64_t signature; Activity act; } signature_act;
    struct { unsigned inQueue : 1; unsigned learned : 1; unsigned positionInSolver : 30; } clauseData;
    unsigned lbd_ : 31;
    unsigned canBeDeleted_ : 1;
};

inline std::ostream& operator<<(std::ostream& out, const Clause& c) { return c.print(out); }

#endif
