#ifndef DORV_CLAUSE_H
#define DORV_CLAUSE_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include "Reason.h"
#include "stl/Vector.h"

// The literals of a clause: a growable array (with Vector's growth step,
// capacity / 4 * 2 + 2) that may start in storage lent by its owner, the
// bytes allocated right after the clause object.  Growing past that storage
// moves the literals to the heap.  Sixteen bytes, like a Vector.
class ClauseLiterals
{
public:
    ClauseLiterals() : vector(nullptr), size_(0), capacity_(0), lent_(0) {}
    ClauseLiterals(const ClauseLiterals& other) : ClauseLiterals() { *this = other; }
    ClauseLiterals& operator=(const ClauseLiterals& other)
    {
        if(this == &other) return *this;
        size_ = 0;
        reserve(other.size_);
        std::copy(other.begin(), other.end(), vector);
        size_ = other.size_;
        return *this;
    }
    ~ClauseLiterals() { if(!lent_) delete[] vector; }

    // Takes capacity literals of storage the owner keeps alive (the array must be empty).
    void lend(Literal* storage, unsigned capacity)
    {
        assert(size_ == 0);
        if(!lent_) delete[] vector;
        vector = storage;
        capacity_ = capacity;
        lent_ = 1;
    }

    void push_back(Literal x)
    {
        if(size_ == capacity_) grow(capacity_ / 4 * 2 + 2);
        vector[size_++] = x;
    }
    void reserve(unsigned n) { if(capacity_ < n) grow(n - capacity_); }
    void pop_back() { assert(size_ > 0); --size_; }
    void shrink(unsigned n) { assert(n <= size_); size_ = n; }
    Literal& back() { return (*this)[size_ - 1]; }
    Literal& operator[](unsigned i) { assert(i < size_); return vector[i]; }
    const Literal& operator[](unsigned i) const { assert(i < size_); return vector[i]; }
    unsigned size() const { return size_; }
    unsigned capacity() const { return capacity_; }
    void swap(unsigned i, unsigned j) { std::swap(vector[i], vector[j]); }
    // Position of the first occurrence of x, or size() when absent.
    unsigned findElement(Literal x) const { return std::find(begin(), end(), x) - begin(); }
    bool existElement(Literal x) const { return findElement(x) < size_; }

    Literal* begin() { return vector; }
    Literal* end() { return vector + size_; }
    const Literal* begin() const { return vector; }
    const Literal* end() const { return vector + size_; }

    Literal* vector;
    unsigned size_;

private:
    void grow(unsigned by)
    {
        Literal* fresh = new Literal[capacity_ + by];
        std::copy(begin(), end(), fresh);
        if(!lent_) delete[] vector;
        vector = fresh;
        capacity_ += by;
        lent_ = 0;
    }

    unsigned capacity_ : 31;
    unsigned lent_ : 1;
};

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
    Clause(const Clause&) = default;
    Clause& operator=(const Clause&) = default;

    // A clause on the heap whose first reserve literals (rounded up to even)
    // live in the same allocation, right after the object: the watch walk
    // then finds the clause and its literals together.  Release with delete.
    static Clause* create(unsigned reserve)
    {
        if(reserve & 1) ++reserve;
        void* memory = ::operator new(sizeof(Clause) + reserve * sizeof(Literal));
        Clause* c = ::new(memory) Clause();
        if(reserve > 0) c->literals.lend(reinterpret_cast<Literal*>(static_cast<char*>(memory) + sizeof(Clause)), reserve);
        return c;
    }
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p) { ::operator delete(p); }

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

    ClauseLiterals literals;
    union SignatureAct { uint64_t signature; Activity act; } signature_act;
    struct { unsigned inQueue : 1; unsigned learned : 1; unsigned positionInSolver : 30; } clauseData;
    unsigned lbd_ : 31;
    unsigned canBeDeleted_ : 1;
};

inline std::ostream& operator<<(std::ostream& out, const Clause& c) { return c.print(out); }

#endif
