#ifndef DORV_GRINGONUMERICFORMAT_H
#define DORV_GRINGONUMERICFORMAT_H

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "Literal.h"
#include "input/AtomData.h"
#include "input/NormalRule.h"
#include "input/WeightConstraintRule.h"
#include "stl/Trie.h"
#include "stl/Vector.h"

class Aggregate;
class Clause;
class Istream;
class Component;
class PostPropagator;
class Solver;

// Reader of the numeric ground-program format written by `gringo -o smodels`.
// It simplifies the program while reading it (normalised rules, a level-0
// fixpoint after every rule, support-based simplification at the end) and
// hands what is left to the engine: clauses of the completion, dependency
// graph and components, aggregates and optimization levels.
class GringoNumericFormat
{
public:
    explicit GringoNumericFormat(Solver& solver);
    ~GringoNumericFormat();
    GringoNumericFormat(const GringoNumericFormat&) = delete;
    GringoNumericFormat& operator=(const GringoNumericFormat&) = delete;

    // Reads standard input.
    void parse();
    // The whole pipeline: the steps below in this order.
    void parse(Istream& input);

    // The rule section up to its closing 0, with propagation after every
    // rule; false when a contradiction stopped it.
    bool readRuleSection(Istream& input);
    // Symbol table, true and false atoms, the tail.
    void readTrailingSections(Istream& input);
    // Final propagation and the support-based simplification; false on a
    // contradiction.
    bool closeReading();
    // Completion, components, weight constraints, optimization levels.
    void translate();

    // Largest atom number the reader accepts: it must fit a literal, with
    // room left for the auxiliary variables of the completion.
    static const unsigned MAX_ATOM = (1u << 28) - 1;
    // Rule records are compacted after this many more rules.
    static const unsigned CLEAN_DATA_THRESHOLD = 10000000;
    // Above this many rules plus clauses, preprocessing and the rule
    // dictionary are given up.
    static const unsigned SIMPLIFICATIONS_THRESHOLD = 1000000;
    // Most counter atoms that rewriting weight constraints on positive
    // cycles into normal rules may create.
    static const unsigned MAX_REWRITTEN_COUNTER_ATOMS = 100000;

    // Read access for tests.
    unsigned numberOfNormalRules() const { return normalRules.size(); }
    const NormalRule& getNormalRule(unsigned i) const { return *normalRules[i]; }
    unsigned numberOfAtomData() const { return static_cast<unsigned>(atomData.size()); }
    const AtomData& getAtomData(Var v) const { return atomData[v]; }
    unsigned numberOfWeightConstraintRules() const { return weightConstraintRules.size(); }
    const WeightConstraintRule& getWeightConstraintRule(unsigned i) const { return *weightConstraintRules[i]; }
    unsigned numberOfOptimizationRules() const { return optimizationRules.size(); }
    const WeightConstraintRule& getOptimizationRule(unsigned i) const { return *optimizationRules[i]; }
    bool hasUsedDictionary() const { return usedDictionary; }
    bool isDictionaryDisabled() const { return bodiesDictionary.isDisabled(); }
    unsigned getNumberOfCleanData() const { return numberOfCleanData; }
    void setCleanDataThreshold(unsigned n) { cleanDataThreshold = nextCleanData = n; }
    unsigned numberOfCrules() const { return crules.size(); }

private:
    // ---- reading ----------------------------------------------------------
    uint64_t readUnsigned(Istream& input, const char* what);
    unsigned readNumber(Istream& input, const char* what);
    Var checkAtom(Istream& input, uint64_t id);
    uint64_t readWeight(Istream& input);
    Var readAtom(Istream& input);
    void readBodySize(Istream& input, unsigned& bodySize, unsigned& negativeSize, const char* message);
    void skipLiterals(Istream& input, unsigned n);
    void createStructures(unsigned id);

    template<class IsHead>
    bool readBody(Istream& input, NormalRule* rule, unsigned bodySize, unsigned negativeSize, unsigned stamp,
                  bool dictionary, bool& firing, IsHead isHead);
    void readNormalRule(Istream& input);
    void readNormalRule(Istream& input, unsigned head, unsigned bodySize, unsigned negativeSize);
    void readChoiceRule(Istream& input);
    void readDisjunctiveRule(Istream& input);
    void readConstraint(Istream& input);
    void readCount(Istream& input);
    void readSum(Istream& input);
    void readOptimizationRule(Istream& input);

    void readAtomsTable(Istream& input);
    void readTrueAtoms(Istream& input);
    void readFalseAtoms(Istream& input);
    void readAtomsList(Istream& input, bool sign);
    void readErrorNumber(Istream& input);

    void add(NormalRule* rule, unsigned numberOfTrueHeadAtoms);
    // A rule read with its body simplified: a fact, or a rule added (its head
    // also asserted when the body is already true).
    void addRule(NormalRule* rule, unsigned head, bool firing);
    void bodyToConstraint(NormalRule* rule);
    bool addUndefinedLiteral(Clause* clause, Literal lit);
    void addExternalPropagators();

    // ---- simplification ---------------------------------------------------
    void addFact(unsigned head);
    void propagate();
    void propagateTrue(unsigned var);
    void propagateFalse(unsigned var);
    void propagateFact(unsigned var);
    bool shrinkPos(NormalRule* rule, unsigned var);
    void shrinkNeg(NormalRule* rule, unsigned var);
    void shrinkDoubleNeg(NormalRule* rule, unsigned var);
    void shrinkHead(NormalRule* rule, unsigned var);
    void onShrinkingBody(NormalRule* rule);
    void onShrinkingHead(NormalRule* rule);
    void removeAndCheckSupport(NormalRule* rule);
    // The same for every rule of the list not removed yet.
    void removeAndCheckSupport(const RuleList& rules);
    void onTrueHeadAtom(NormalRule* rule, unsigned var);
    // Where each atom of a long record stands and how many heads and open
    // body literals it has, so that satisfying or dropping one of its
    // literals costs no pass over the record. Records shorter than
    // LONG_RULE are scanned instead.
    struct LongRuleIndex
    {
        // (atom, position) sorted by atom, apart for heads and body
        // literals; a dropped literal keeps its entry with position NONE.
        std::vector<std::pair<Var, unsigned>> head, body;
        unsigned heads = 0;
        unsigned possiblySupportedHeads = 0;
        // negBody, posBody and doubleNegBody literals.
        unsigned openBody = 0;
        // The exclusive or of the atoms of the heads and of the possibly
        // supported heads: the atom itself when only one is left.
        Var headsXor = 0;
        Var possiblySupportedHeadsXor = 0;
        // An atom stands twice in the heads or twice in the body: the index
        // cannot name the first one, and the record is scanned.
        bool usable = true;
        static const unsigned NONE = ~0u;
        static unsigned* find(std::vector<std::pair<Var, unsigned>>& entries, Var v);
    };
    static const unsigned LONG_RULE = 32;
    // The index of rule, built on first use; null for short records and
    // those the index cannot serve.
    LongRuleIndex* indexOf(NormalRule* rule);
    void forgetIndex(const NormalRule* rule);
    // Position of the literal of atom v that matches role (the first one, as
    // a scan finds it), or rule->size() when there is none.
    unsigned findLiteral(NormalRule* rule, LongRuleIndex* index, Var v, bool (*role)(Literal));
    // Drops literal i of rule, the last literal taking its place.
    void removeLiteral(NormalRule* rule, LongRuleIndex* index, unsigned i);
    // The one head of a record that has exactly one.
    Literal onlyHead(NormalRule* rule, LongRuleIndex* index);
    // Whether a body literal other than posBodyTrue is left in rule; heads
    // is set to the number of its heads (either role), and head to the head
    // when there is exactly one.
    bool hasOpenBody(NormalRule* rule, unsigned& heads, Literal& head);
    bool isSupporting(const NormalRule* rule, unsigned var) const;
    void decrementSupport(unsigned var);
    void assertLiteral(Literal lit);
    void simplify();
    void cleanData();
    void clearDataStructures();

    // ---- weight constraints and minimize statements ------------------------
    void add(WeightConstraintRule* rule);
    void removeSatisfiedLiterals(WeightConstraintRule* rule);
    // Applies update to every (rule, position) pair of an atom that has been
    // decided, then frees both lists.
    void updateWeightConstraints(Vector<WeightConstraintRule*>& rules, Vector<unsigned>& positions,
                                 void (GringoNumericFormat::*update)(WeightConstraintRule*, unsigned));
    void updateCurrentValueWeightConstraint(WeightConstraintRule* rule, unsigned position);
    void updateMaxPossibleValueWeightConstraint(WeightConstraintRule* rule, unsigned position);
    void weightConstraintIsTrue(WeightConstraintRule* rule);
    void weightConstraintIsFalse(WeightConstraintRule* rule);
    // A still open weight constraint whose head is already assigned.
    void onDecidedWeightConstraintHead(WeightConstraintRule* rule);
    void atLeastOne(WeightConstraintRule* rule);
    void onTrueWeightConstraintHead(WeightConstraintRule* rule);
    void addWeightConstraints();
    void addOptimizationRules();
    // Once every rule is known: fresh heads for weight constraints whose head
    // has other rules, the rewriting of weight constraints on a positive cycle,
    // then the inferences that needed the whole program.
    void settleWeightConstraints();
    bool needsOwnHead(const WeightConstraintRule* rule, const std::vector<unsigned>& weightHeads) const;
    void giveOwnHead(WeightConstraintRule* rule);
    void rewriteRecursiveWeightConstraints();
    bool rewriteIntoNormalRules(WeightConstraintRule* rule);
    void addRewrittenRule(Var head, int lit, Var counter);
    Var newAtom();
    bool cleanWeightConstraint(WeightConstraintRule* rule);
    Aggregate* weightConstraintToAggregate(WeightConstraintRule* rule);
    void propagateEngineAtLevelZero();
    bool isTrue(int lit) const;
    bool isFalse(int lit) const;

    // ---- completion and components ----------------------------------------
    void computeSCCs();
    // Whether the completion covers atom a (computeSCCs skips the others),
    // and whether rule, one of its rules, gets an auxiliary variable there
    // (when a has several rules).
    bool isCompleted(const AtomData& data, Var a) const;
    bool needsAuxiliaryVariable(const NormalRule* rule, Var a) const;
    // Stable-model checks of the cyclic components (GringoNumericFormatComponents.cpp).
    void computeGusStructures();
    bool isHeadCycleFree(const Component* component) const;
    void processRecursivePositiveCrule(Clause* crule);
    void processRecursiveNegativeCrule(Clause* crule);
    void createCrule(Literal head, unsigned varToSkip, NormalRule* rule);
    void addDependencies(Literal head, const NormalRule* rule);
    void computeCompletion();
    Clause* normalRuleToClause(const NormalRule* rule);

    Solver& solver;
    Trie bodiesDictionary;
    unsigned propagatedLiterals;
    Vector<NormalRule*> normalRules;
    Vector<WeightConstraintRule*> weightConstraintRules;
    Vector<WeightConstraintRule*> optimizationRules;
    AtomDataTable atomData;
    Vector<Clause*> crules;
    unsigned readNormalRule_numberOfCalls;
    Vector<unsigned> atomsWithSupportInference;
    Vector<unsigned> facts;
    // The pairs (literal index, component id) on which a component is
    // registered as post-propagator by the support records.
    std::unordered_set<uint64_t> literalsPostPropagator;
    bool usedDictionary;
    // The positive dependency graph has no cycle (known after computeSCCs).
    bool programIsTight;
    // Rules between two compactions, and the size of normalRules at which
    // the next one runs.
    unsigned cleanDataThreshold;
    unsigned nextCleanData;
    unsigned numberOfCleanData;
    // False while rules may still arrive: until then an inference that holds
    // only if a weight constraint is its head's sole rule waits.
    bool weightConstraintsSettled = false;
    // Atoms created so far by rewriting weight constraints into normal rules.
    uint64_t rewrittenCounterAtoms = 0;
    std::unordered_map<const NormalRule*, LongRuleIndex> longRuleIndexes;
};

#endif
