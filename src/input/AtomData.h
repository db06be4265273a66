#ifndef DORV_ATOMDATA_H
#define DORV_ATOMDATA_H

#include <vector>
#include "stl/CompactVector.h"
#include "stl/Vector.h"

class Clause;
class NormalRule;
class WeightConstraintRule;

// Where an atom occurs in weight constraints: the constraints that contain
// not a (neg) or a (pos), each with the position of the literal in it.
struct WeightConstraintOccurrences
{
    Vector<WeightConstraintRule*> negWeightConstraintsOccurrences;
    Vector<unsigned> positionsInNegWeightConstraints;
    Vector<WeightConstraintRule*> posWeightConstraintsOccurrences;
    Vector<unsigned> positionsInPosWeightConstraints;
};

// The rules in which an atom occurs in one role.
typedef CompactVector<NormalRule*> RuleList;

// What the ground-program reader knows about one atom: whether it is a fact,
// how many live rules may still support it, and where it occurs.  Its lists
// cost one pointer each while they are empty, as most of them stay.
class AtomData
{
public:
    AtomData()
        : supported(0), numberOfHeadOccurrences(0), readNormalRule_headAtoms(0),
          readNormalRule_negativeLiterals(0), readNormalRule_positiveLiterals(0),
          weightConstraintRule(nullptr), crule(nullptr), weightOccurrences(nullptr) {}
    ~AtomData() { delete weightOccurrences; }
    AtomData(const AtomData&) = delete;
    AtomData& operator=(const AtomData&) = delete;

    // The weight-constraint occurrences, created at the first one: most
    // atoms of a large program occur in none.
    WeightConstraintOccurrences& weightConstraints()
    {
        if(weightOccurrences == nullptr)
            weightOccurrences = new WeightConstraintOccurrences();
        return *weightOccurrences;
    }
    bool hasWeightConstraints() const { return weightOccurrences != nullptr; }
    void freeWeightConstraints()
    {
        delete weightOccurrences;
        weightOccurrences = nullptr;
    }

    unsigned supported : 1;
    unsigned numberOfHeadOccurrences : 31;
    unsigned readNormalRule_headAtoms;
    unsigned readNormalRule_negativeLiterals;
    unsigned readNormalRule_positiveLiterals;
    RuleList headOccurrences;
    RuleList posOccurrences;
    RuleList negOccurrences;
    RuleList doubleNegOccurrences;
    WeightConstraintRule* weightConstraintRule;
    Clause* crule;
    WeightConstraintOccurrences* weightOccurrences;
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
