#ifndef DORV_ATOMDATA_H
#define DORV_ATOMDATA_H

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
};

#endif
