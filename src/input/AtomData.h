#ifndef DORV_ATOMDATA_H
#define DORV_ATOMDATA_H

#include <vector>
#include "stl/Vector.h"

class Clause;
class NormalRule;
class WeightConstraintRule;

// What the ground-program reader knows about one atom: whether it is a fact,
// how many live rules may still support it, and where it occurs.
class AtomData
{
public:
    AtomData()
        : supported(0), numberOfHeadOccurrences(0), readNormalRule_headAtoms(0),
          readNormalRule_negativeLiterals(0), readNormalRule_positiveLiterals(0),
          weightConstraintRule(nullptr), crule(nullptr) {}
    AtomData(const AtomData&) = default;
    AtomData& operator=(const AtomData&) = default;
    // Growing the array of records moves the lists instead of copying them.
    AtomData(AtomData&& other) noexcept
        : supported(other.supported), numberOfHeadOccurrences(other.numberOfHeadOccurrences),
          readNormalRule_headAtoms(other.readNormalRule_headAtoms),
          readNormalRule_negativeLiterals(other.readNormalRule_negativeLiterals),
          readNormalRule_positiveLiterals(other.readNormalRule_positiveLiterals),
          weightConstraintRule(other.weightConstraintRule), crule(other.crule)
    {
        steal(headOccurrences, other.headOccurrences);
        steal(posOccurrences, other.posOccurrences);
        steal(negOccurrences, other.negOccurrences);
        steal(doubleNegOccurrences, other.doubleNegOccurrences);
        steal(negWeightConstraintsOccurrences, other.negWeightConstraintsOccurrences);
        steal(positionsInNegWeightConstraints, other.positionsInNegWeightConstraints);
        steal(posWeightConstraintsOccurrences, other.posWeightConstraintsOccurrences);
        steal(positionsInPosWeightConstraints, other.positionsInPosWeightConstraints);
    }

    void freeLists()
    {
        headOccurrences.freeMemory();
        posOccurrences.freeMemory();
        negOccurrences.freeMemory();
        doubleNegOccurrences.freeMemory();
        negWeightConstraintsOccurrences.freeMemory();
        positionsInNegWeightConstraints.freeMemory();
        posWeightConstraintsOccurrences.freeMemory();
        positionsInPosWeightConstraints.freeMemory();
    }

    unsigned supported : 1;
    unsigned numberOfHeadOccurrences : 31;
    Vector<NormalRule*> headOccurrences;
    Vector<NormalRule*> posOccurrences;
    Vector<NormalRule*> negOccurrences;
    Vector<NormalRule*> doubleNegOccurrences;
    Vector<WeightConstraintRule*> negWeightConstraintsOccurrences;
    Vector<unsigned> positionsInNegWeightConstraints;
    Vector<WeightConstraintRule*> posWeightConstraintsOccurrences;
    Vector<unsigned> positionsInPosWeightConstraints;
    unsigned readNormalRule_headAtoms;
    unsigned readNormalRule_negativeLiterals;
    unsigned readNormalRule_positiveLiterals;
    WeightConstraintRule* weightConstraintRule;
    Clause* crule;

private:
    template<class T>
    static void steal(Vector<T>& to, Vector<T>& from)
    {
        to.vector = from.vector;
        to.size_ = from.size_;
        to.capacity_ = from.capacity_;
        from.vector = nullptr;
        from.size_ = from.capacity_ = 0;
    }
};

// The reader's records by atom number, in chunks of fixed size: the table
// grows without moving or copying records (references stay valid) and
// without the slack of a doubling array.
class AtomDataTable
{
public:
    AtomDataTable() : size_(0) {}
    ~AtomDataTable() { clear(); }
    AtomDataTable(const AtomDataTable&) = delete;
    AtomDataTable& operator=(const AtomDataTable&) = delete;

    unsigned size() const { return size_; }
    // Appends an empty record.
    void push_back()
    {
        if((size_ & (CHUNK - 1)) == 0)
            chunks.push_back(new AtomData[CHUNK]);
        ++size_;
    }
    AtomData& operator[](unsigned i) { return chunks[i >> SHIFT][i & (CHUNK - 1)]; }
    const AtomData& operator[](unsigned i) const { return chunks[i >> SHIFT][i & (CHUNK - 1)]; }
    // Frees every record.
    void clear()
    {
        for(AtomData* chunk : chunks)
            delete[] chunk;
        std::vector<AtomData*>().swap(chunks);
        size_ = 0;
    }

private:
    static const unsigned SHIFT = 12;
    static const unsigned CHUNK = 1u << SHIFT;
    std::vector<AtomData*> chunks;
    unsigned size_;
};

#endif
