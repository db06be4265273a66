#include "input/GringoNumericFormat.h"
#include <algorithm>

#include <iostream>
#include <string>
#include "Clause.h"
#include "DependencyGraph.h"
#include "ExternalPropagator.h"
#include "Solver.h"
#include "util/ErrorMessage.h"
#include "util/Istream.h"
#include "util/Options.h"
#include "util/VariableNames.h"

namespace
{
// Longest atom name kept from the symbol table.
const unsigned MAX_NAME_LENGTH = 1024;
// Room reserved up front for a clause read from the input: the sizes in the
// input are not trusted for allocations.
const unsigned MAX_RESERVE = 64;

unsigned reserveFor(unsigned n) { return n < MAX_RESERVE ? n : MAX_RESERVE; }
}

// Record 0 belongs to no atom, since 0 ends lists in the input, but it keeps record numbers equal
// to variable numbers. Atom 1 is created and made false before any rule is read, so a rule with
// head 1 is read as a constraint. The loops over atoms that look for support or build the
// completion therefore start at 2.
GringoNumericFormat::GringoNumericFormat(Solver& s)
    : solver(s), propagatedLiterals(0), readNormalRule_numberOfCalls(0), usedDictionary(false), programIsTight(true),
      cleanDataThreshold(CLEAN_DATA_THRESHOLD), nextCleanData(CLEAN_DATA_THRESHOLD), numberOfCleanData(0)
{
    atomData.push_back();
    createStructures(1);
    solver.addClause(Literal(1, NEGATIVE));
}

GringoNumericFormat::~GringoNumericFormat()
{
    clearDataStructures();
    // Completion clauses that never reached the engine (reading stopped at a
    // contradiction) are still ours.
    for(Clause* c : crules) Clause::destroy(c);
    crules.clear();
}

// ---------------------------------------------------------------------------
// Reading numbers
// ---------------------------------------------------------------------------

uint64_t GringoNumericFormat::readUnsigned(Istream& input, const char* what)
{
    uint64_t value = 0;
    if(!input.read(value)) {
        if(input.eof())
            ErrorMessage::errorDuringParsing(std::string("Unexpected end of input: expected ") + what + ".");
        ErrorMessage::errorDuringParsing(std::string("Unexpected symbol: expected ") + what + ".");
    }
    return value;
}

// The value is read with 64 bits and then checked, so that 4294967296 is reported as too large
// instead of wrapping to 0.
unsigned GringoNumericFormat::readNumber(Istream& input, const char* what)
{
    uint64_t value = readUnsigned(input, what);
    if(value > UINT_MAX)
        ErrorMessage::errorDuringParsing(std::string("Number too large: expected ") + what + ".");
    return static_cast<unsigned>(value);
}

uint64_t GringoNumericFormat::readWeight(Istream& input)
{
    return readUnsigned(input, "a weight");
}

// Lets 0 through, because the symbol table and the atom lists end with it; readAtom is the variant
// for rules, where 0 is an error. The input's size is consulted just for atoms that have no record
// yet.
Var GringoNumericFormat::checkAtom(Istream& input, uint64_t id)
{
    if(id > MAX_ATOM)
        ErrorMessage::errorDuringParsing("Atom number too large.");
    // Reading an atom creates every atom up to it.
    if(id >= atomData.size() && !input.justifies(id))
        input.unjustified("Atom", id);
    return static_cast<Var>(id);
}

Var GringoNumericFormat::readAtom(Istream& input)
{
    uint64_t id = readUnsigned(input, "an atom");
    if(id == 0)
        ErrorMessage::errorDuringParsing("Atom 0 in a rule: atoms are numbered from 1.");
    return checkAtom(input, id);
}

// The first number counts the whole body and the second its negative literals, which come first:
// "3 1" announces one negative literal followed by two positive ones.
void GringoNumericFormat::readBodySize(Istream& input, unsigned& bodySize, unsigned& negativeSize, const char* message)
{
    bodySize = readNumber(input, "a size");
    negativeSize = readNumber(input, "a size");
    if(bodySize < negativeSize)
        ErrorMessage::errorDuringParsing(message);
}

static const char* BODY_SIZE_MESSAGE = "Body size must be greater than or equal to negative size.";

// Keeps the stream in step when a rule is given up midway. The atoms are still checked, but no
// records are created for them, so an atom may first get its record later, for instance from the
// symbol table.
void GringoNumericFormat::skipLiterals(Istream& input, unsigned n)
{
    for(unsigned i = 0; i < n; ++i)
        readAtom(input);
}

// Creates one solver variable per record, so that an atom's number is also its variable number.
// Jumping from atom 4 to atom 7 creates 5 and 6 as well. References to existing records stay
// valid, as the table does not move them.
void GringoNumericFormat::createStructures(unsigned id)
{
    while(id >= atomData.size()) {
        solver.addVariable();
        unsigned v = static_cast<unsigned>(atomData.size());
        solver.addEdgeInDependencyGraph(v, 0);
        atomData.push_back();
    }
}

// ---------------------------------------------------------------------------
// The pipeline
// ---------------------------------------------------------------------------

void GringoNumericFormat::parse()
{
    Istream input(std::cin);
    parse(input);
}

void GringoNumericFormat::parse(Istream& input)
{
    addExternalPropagators();
    if(!readRuleSection(input))
        return;
    readTrailingSections(input);
    if(!closeReading())
        return;
    translate();
    // The event is raised either here, after the completion clauses exist, or in closeReading
    // before simplification, depending on the same flag.
    if(solver.lateHeuristicEvents())
        solver.onFinishedParsing();
}

// Returns true when rule type 0 ends the section without a contradiction. Propagating after each
// rule means that the next one is read against current truth values, which lets the readers drop
// decided literals at once.
bool GringoNumericFormat::readRuleSection(Istream& input)
{
    while(true) {
        unsigned type = readNumber(input, "a rule type");

        unsigned r = normalRules.size();
        if(r >= nextCleanData) {
            // Compact, then wait for the next batch of rules: with the count
            // still at the threshold this must not run again.
            cleanData();
            // With a threshold of 100, for example, if 40 of the first 100 records survive, the
            // next compaction waits until there are 140.
            nextCleanData = normalRules.size() + cleanDataThreshold;
        }
        // The sum is taken in 64 bits so that two large counts cannot wrap below the threshold.
        if(solver.callSimplifications() && uint64_t(r) + solver.numberOfClauses() > SIMPLIFICATIONS_THRESHOLD) {
            solver.turnOffSimplifications();
            // usedDictionary tells that a repeated rule has been found; a dictionary without any
            // success so far is given up along with the simplifications.
            if(!usedDictionary)
                bodiesDictionary.disable();
        }

        switch(type) {
            case 0: break;
            case 1: readNormalRule(input); break;
            case 2: readCount(input); break;
            case 3: readChoiceRule(input); break;
            case 5: readSum(input); break;
            case 6: readOptimizationRule(input); break;
            case 8: readDisjunctiveRule(input); break;
            default: ErrorMessage::errorDuringParsing("Unsupported rule type.");
        }

        if(solver.conflictDetected())
            return false;
        propagate();
        if(solver.conflictDetected())
            return false;
        if(type == 0)
            return true;
    }
}

void GringoNumericFormat::readTrailingSections(Istream& input)
{
    readAtomsTable(input);
    readTrueAtoms(input);
    readFalseAtoms(input);
    readErrorNumber(input);
}

bool GringoNumericFormat::closeReading()
{
    settleWeightConstraints();
    // The trailing sections may have assigned atoms and added rules since the last call, and
    // simplify relies on support counts that reflect them.
    propagate();
    if(!solver.lateHeuristicEvents())
        solver.onFinishedParsing();
    if(!solver.conflictDetected())
        simplify();
    bodiesDictionary.clear();
    return !solver.conflictDetected();
}

void GringoNumericFormat::translate()
{
    // The body and weight-constraint occurrences served the propagation of
    // the reader, which is over: from here on only the head occurrences are
    // read.
    for(unsigned a = 0; a < atomData.size(); ++a) {
        AtomData& data = atomData[a];
        data.posOccurrences.freeMemory();
        data.negOccurrences.freeMemory();
        data.doubleNegOccurrences.freeMemory();
        data.freeWeightConstraints();
    }
    atomsWithSupportInference.freeMemory();
    facts.freeMemory();

    // Tested again because the simplification may have changed the number of clauses, and the last
    // rules were not covered by the test in readRuleSection.
    if(uint64_t(solver.numberOfClauses()) + normalRules.size() > SIMPLIFICATIONS_THRESHOLD)
        solver.turnOffSimplifications();

    computeSCCs();
    if(!programIsTight)
        computeGusStructures();
    addWeightConstraints();
    addOptimizationRules();
    // The completion clauses in crules hold copies of the literals, so the rules and atom records
    // can be freed before computeCompletion adds its binary clauses. Anything that reads rules or
    // atomData has to run above this line.
    clearDataStructures();
    computeCompletion();
    solver.endPreprocessing();
}

void GringoNumericFormat::addExternalPropagators()
{
    for(unsigned i = 0; i < dorv::Options::pluginsFilenames.size(); ++i)
        solver.addExternalPropagator(
            new ExternalPropagator(dorv::Options::pluginsFilenames[i], dorv::Options::plugins_interpreter));
}

// ---------------------------------------------------------------------------
// Trailing sections
// ---------------------------------------------------------------------------

void GringoNumericFormat::readAtomsTable(Istream& input)
{
    char name[MAX_NAME_LENGTH + 1];
    // The names are of atoms read so far, as a rule.
    VariableNames::reserveUpTo(static_cast<Var>(atomData.size()) - 1);
    Var id = checkAtom(input, readUnsigned(input, "an atom of the symbol table"));
    while(id != 0) {
        createStructures(id);
        // The name is the rest of the entry's own line.
        bool lineEnded = Istream::isLineEnd(input.terminator()) || input.eof();
        if(!lineEnded)
            input.getline(name, MAX_NAME_LENGTH);
        if(lineEnded || name[0] == 0)
            ErrorMessage::errorDuringParsing("Missing name of atom " + std::to_string(id) + " in the symbol table.");
        VariableNames::setName(id, name);
        solver.addedVarName(id, VariableNames::getName(id));
        if(dorv::Options::queryAlgorithm != 0)
            solver.setFrozen(id);
        id = checkAtom(input, readUnsigned(input, "an atom of the symbol table"));
    }
}

// sign is true for the list of false atoms. An atom listed as true gets a unit clause and not
// addFact: it becomes true without becoming supported, so some rule still has to derive it, just
// as if a constraint had demanded it.
void GringoNumericFormat::readAtomsList(Istream& input, bool sign)
{
    std::string marker;
    if(!input.read(marker))
        ErrorMessage::errorDuringParsing("Unexpected end of input: expected the list of true or false atoms.");
    const char* expected = sign ? "B-" : "B+";
    if(marker != expected)
        ErrorMessage::errorDuringParsing(std::string("Unexpected symbol: expected the marker ") + expected + ".");
    Var id = checkAtom(input, readUnsigned(input, "an atom"));
    while(id != 0) {
        createStructures(id);
        solver.addClause(Literal(id, sign ? NEGATIVE : POSITIVE));
        id = checkAtom(input, readUnsigned(input, "an atom"));
    }
}

void GringoNumericFormat::readTrueAtoms(Istream& input) { readAtomsList(input, false); }

void GringoNumericFormat::readFalseAtoms(Istream& input) { readAtomsList(input, true); }

// Reads an optional E section and then the number of models, which has to be 1 and the last thing
// in the input.
void GringoNumericFormat::readErrorNumber(Istream& input)
{
    input.skipBlanks();
    unsigned number;
    if(input.peek() == 'E') {
        std::string marker;
        input.read(marker);
        if(marker != "E")
            ErrorMessage::errorDuringParsing("Unexpected symbol: expected E or the number of models.");
        Var id = checkAtom(input, readUnsigned(input, "an atom"));
        while(id != 0) {
            createStructures(id);
            // The rule a :- not not a lets the atom be true or false freely. Without it an atom
            // with no other rule would have no support, and simplify would make it false.
            NormalRule* rule = NormalRule::create(id, 2);
            rule->addDoubleNegLiteral(id);
            add(rule, 0);
            id = checkAtom(input, readUnsigned(input, "an atom"));
        }
        number = readNumber(input, "the number of models");
    }
    else
        number = readNumber(input, "the number of models");
    if(number != 1)
        ErrorMessage::errorDuringParsing("read error message number " + std::to_string(number));
    input.skipBlanks();
    if(!input.eof())
        ErrorMessage::errorDuringParsing("Unexpected symbol: expected the end of input after the number of models.");
}

// ---------------------------------------------------------------------------
// Rule readers
// ---------------------------------------------------------------------------

// The body of a basic, choice or disjunctive rule, read into the record by
// these rules: a repeated literal is ignored; "not a" with a true, or a with
// a false, a head of the rule or also in the negative body, gives the rule
// up (false, the rest of the body is skipped); decided literals that hold are
// left out.  firing is cleared by every literal that is not yet true.
template<class IsHead>
bool GringoNumericFormat::readBody(Istream& input, NormalRule* rule, unsigned bodySize, unsigned negativeSize,
                                   unsigned stamp, bool dictionary, bool& firing, IsHead isHead)
{
    for(unsigned read = 0; read < bodySize; ++read) {
        Var a = readAtom(input);
        const bool negative = read < negativeSize;
        // Entered before any test, with the sign telling negative literals apart, so that the
        // dictionary compares the body as written and not what the current truth values leave of
        // it.
        if(dictionary)
            bodiesDictionary.addElement(negative ? -static_cast<int>(a) : static_cast<int>(a));
        createStructures(a);
        AtomData& data = atomData[a];
        bool abort;
        if(negative) {
            if(data.readNormalRule_negativeLiterals == stamp)
                continue;
            abort = solver.isTrue(a);
            if(!abort && !solver.isFalse(a)) {
                rule->addNegativeLiteral(a);
                data.readNormalRule_negativeLiterals = stamp;
                firing = false;
            }
        }
        else {
            if(data.readNormalRule_positiveLiterals == stamp)
                continue;
            // The negative literals come first in the input, so their stamps are complete by now
            // and one test finds both a and not a. A positive body atom that is also a head makes
            // the rule a tautology, such as a :- a, b.
            abort = solver.isFalse(a) || isHead(a, data) || data.readNormalRule_negativeLiterals == stamp;
            if(!abort) {
                data.readNormalRule_positiveLiterals = stamp;
                // A true atom that is not yet a fact stays in the record, flagged as true: the
                // head's support still depends on it, and positive cycles through it must remain
                // visible. For a :- b, c with b a fact and c true but unsupported, b is left out,
                // c is kept and firing stays true.
                if(!solver.isTrue(a)) {
                    rule->addPositiveLiteral(a);
                    firing = false;
                }
                else if(!data.supported)
                    rule->addPositiveTrueLiteral(a);
            }
        }
        if(abort) {
            skipLiterals(input, bodySize - read - 1);
            return false;
        }
    }
    return true;
}

// Sorts out the cases that need no record: a false head leaves a constraint, a supported head
// makes the rule redundant, and an empty body makes the head a fact. readConstraint is called
// before the sizes are read because it reads them itself.
void GringoNumericFormat::readNormalRule(Istream& input)
{
    unsigned head = readAtom(input);
    createStructures(head);
    if(solver.isFalse(head)) {
        readConstraint(input);
        return;
    }
    unsigned bodySize, negativeSize;
    readBodySize(input, bodySize, negativeSize, BODY_SIZE_MESSAGE);
    if(atomData[head].supported)
        skipLiterals(input, bodySize);
    else if(bodySize == 0)
        addFact(head);
    else
        readNormalRule(input, head, bodySize, negativeSize);
}

void GringoNumericFormat::readNormalRule(Istream& input, unsigned head, unsigned bodySize, unsigned negativeSize)
{
    // A fresh number marks the atoms of this rule in their records, so no marks have to be reset
    // between rules.
    const unsigned stamp = ++readNormalRule_numberOfCalls;
    const bool dictionary = !bodiesDictionary.isDisabled();
    if(dictionary) {
        bodiesDictionary.startInsertion();
        bodiesDictionary.addElement(static_cast<int>(head));
    }
    NormalRule* rule = NormalRule::create(head, 1 + reserveFor(bodySize));
    bool firing = true;
    bool complete = readBody(input, rule, bodySize, negativeSize, stamp, dictionary, firing,
                             [head](Var b, const AtomData&) { return b == head; });
    if(!complete) {
        if(dictionary)
            bodiesDictionary.markCurrent();
        delete rule;
        return;
    }

    // Any result but UINT_MAX means that the same head and body were entered before, so this copy
    // adds nothing.
    if(dictionary && bodiesDictionary.endInsertion() != UINT_MAX) {
        usedDictionary = true;
        delete rule;
        return;
    }

    // In a :- not a, b the body can hold only if a is false, yet it would then derive a. The rule
    // thus amounts to the constraint :- not a, b, which becomes the clause (a v ~b).
    if(atomData[head].readNormalRule_negativeLiterals == stamp) {
        bodyToConstraint(rule);
        delete rule;
        return;
    }
    addRule(rule, head, firing);
}

void GringoNumericFormat::addRule(NormalRule* rule, unsigned head, bool firing)
{
    if(rule->isFact()) {
        delete rule;
        addFact(head);
        return;
    }
    add(rule, solver.isTrue(head) ? 1 : 0);
    // What is left of a firing body is true atoms that still wait for support. The head must be
    // true, but it is not made a fact, as its support rests on theirs; onShrinkingBody does that
    // once they have become facts.
    if(firing)
        solver.addClause(Literal(head, POSITIVE));
}

void GringoNumericFormat::readChoiceRule(Istream& input)
{
    unsigned headsSize = readNumber(input, "a number of heads");
    std::vector<Var> heads;
    for(unsigned i = 0; i < headsSize; ++i) {
        Var h = readAtom(input);
        createStructures(h);
        if(!solver.isFalse(h))
            heads.push_back(h);
    }
    unsigned bodySize, negativeSize;
    readBodySize(input, bodySize, negativeSize, BODY_SIZE_MESSAGE);
    // With all heads false nothing is left to choose and the rule holds whatever its body does.
    // This differs from a disjunctive rule, which then becomes a constraint.
    if(heads.empty()) {
        skipLiterals(input, bodySize);
        return;
    }

    const unsigned stamp = ++readNormalRule_numberOfCalls;
    NormalRule* rule = NormalRule::create(heads[0], 2 + reserveFor(bodySize));
    bool firing = true;
    // A head in the positive body stays a body literal like any other.
    if(!readBody(input, rule, bodySize, negativeSize, stamp, false, firing,
                 [](Var, const AtomData&) { return false; })) {
        delete rule;
        return;
    }

    // Splits the choice into one rule per head: {a; b} :- c gives a :- c, not not a and b :- c,
    // not not b. The record read serves as the template, with the head at index 0 and the doubly
    // negated literal at index last. The copies are made first, because the template itself is
    // added or deleted at the end. firing is not used, since a choice does not force its heads.
    rule->addDoubleNegLiteral(heads[0]);
    const unsigned last = rule->size() - 1;
    for(unsigned j = 1; j < heads.size(); ++j) {
        const AtomData& data = atomData[heads[j]];
        // A head that is also in the body gives no useful rule: with h positive it would need
        // itself, and with not h the body would contradict not not h.
        if(data.readNormalRule_negativeLiterals == stamp || data.readNormalRule_positiveLiterals == stamp)
            continue;
        NormalRule* copy = NormalRule::copy(*rule);
        (*copy)[0] = NormalRule::headLiteral(heads[j]);
        (*copy)[last] = NormalRule::doubleNegBodyLiteral(heads[j]);
        add(copy, 0);
    }
    const AtomData& first = atomData[heads[0]];
    if(first.readNormalRule_negativeLiterals == stamp || first.readNormalRule_positiveLiterals == stamp)
        delete rule;
    else
        add(rule, 0);
}

void GringoNumericFormat::readDisjunctiveRule(Istream& input)
{
    unsigned headsSize = readNumber(input, "a number of heads");
    const unsigned stamp = ++readNormalRule_numberOfCalls;
    std::vector<Var> heads;
    for(unsigned i = 0; i < headsSize; ++i) {
        Var h = readAtom(input);
        createStructures(h);
        // A repeated head atom counts once; a false one not at all.
        if(solver.isFalse(h) || atomData[h].readNormalRule_headAtoms == stamp)
            continue;
        if(atomData[h].supported) {
            // A fact among the heads satisfies the rule.
            skipLiterals(input, headsSize - i - 1);
            unsigned bodySize, negativeSize;
            readBodySize(input, bodySize, negativeSize, BODY_SIZE_MESSAGE);
            skipLiterals(input, bodySize);
            return;
        }
        heads.push_back(h);
        atomData[h].readNormalRule_headAtoms = stamp;
    }
    // Has to come before the sizes are read, because readConstraint reads them itself.
    if(heads.empty()) {
        readConstraint(input);
        return;
    }
    unsigned bodySize, negativeSize;
    readBodySize(input, bodySize, negativeSize, BODY_SIZE_MESSAGE);
    // Created without heads: which of them remain is known just after the body has been read.
    NormalRule* rule = NormalRule::create(reserveFor(bodySize + static_cast<unsigned>(heads.size())));
    bool firing = true;
    if(!readBody(input, rule, bodySize, negativeSize, stamp, false, firing,
                 [stamp](Var, const AtomData& data) { return data.readNormalRule_headAtoms == stamp; })) {
        delete rule;
        return;
    }

    unsigned numberOfTrueHeadAtoms = 0;
    unsigned kept = 0;
    for(unsigned j = 0; j < heads.size(); ++j) {
        // A head that is also in the negative body cannot be true when the body holds, so it is
        // dropped: a | b :- not a, c becomes b :- not a, c.
        if(atomData[heads[j]].readNormalRule_negativeLiterals == stamp)
            continue;
        heads[kept++] = heads[j];
        if(solver.isTrue(heads[j]))
            ++numberOfTrueHeadAtoms;
    }
    heads.resize(kept);

    if(heads.empty()) {
        bodyToConstraint(rule);
        delete rule;
    }
    else if(heads.size() == 1 && rule->size() == 0) {
        delete rule;
        addFact(heads[0]);
    }
    else {
        for(Var h : heads)
            rule->addHeadAtom(h);
        add(rule, numberOfTrueHeadAtoms);
    }
}

void GringoNumericFormat::readConstraint(Istream& input)
{
    unsigned bodySize, negativeSize;
    readBodySize(input, bodySize, negativeSize, BODY_SIZE_MESSAGE);
    Clause* clause = solver.newClause(reserveFor(bodySize));
    for(unsigned read = 0; read < bodySize; ++read) {
        Var a = readAtom(input);
        createStructures(a);
        Literal lit = read < negativeSize ? Literal(a, POSITIVE) : Literal(a, NEGATIVE);
        if(!addUndefinedLiteral(clause, lit)) {
            Clause::destroy(clause);
            skipLiterals(input, bodySize - read - 1);
            return;
        }
    }
    if(clause->size() >= 3 && clause->size() <= 5 && solver.isSubsumed(clause)) {
        Clause::destroy(clause);
        return;
    }
    solver.cleanAndAddClause(clause);
}

bool GringoNumericFormat::addUndefinedLiteral(Clause* clause, Literal lit)
{
    if(solver.isTrue(lit))
        return false;
    if(!solver.isFalse(lit))
        clause->addLiteral(lit);
    return true;
}

// Records keep their literals in clause form, that is, not a is stored as a and a body atom b as
// ~b, so copying the body gives the constraint directly. Literals flagged as true are left out, as
// they are false in the clause. The rule itself stays with the caller.
void GringoNumericFormat::bodyToConstraint(NormalRule* rule)
{
    Clause* clause = solver.newClause(rule->size());
    for(unsigned i = 0; i < rule->size(); ++i) {
        Literal lit = (*rule)[i];
        if(NormalRule::isHead(lit) || NormalRule::isPosBodyTrue(lit))
            continue;
        clause->addLiteral(NormalRule::plain(lit));
    }
    solver.cleanAndAddClause(clause);
}

// From here on normalRules owns the record. A disjunctive rule can support a head only if its
// other heads are false, and numberOfHeadOccurrences counts just the rules that still can. For a |
// b :- c with a already true, a is counted while b is flagged as unsupported; with both true,
// neither is counted. Flagged heads stay in headOccurrences, because the rule must still follow
// their truth values.
void GringoNumericFormat::add(NormalRule* rule, unsigned numberOfTrueHeadAtoms)
{
    normalRules.push_back(rule);
    for(unsigned i = 0; i < rule->size(); ++i) {
        Literal& lit = (*rule)[i];
        Var v = lit.getVariable();
        AtomData& data = atomData[v];
        if(NormalRule::isPossiblySupportedHead(lit)) {
            data.headOccurrences.push_back(rule);
            if(numberOfTrueHeadAtoms == 0 || (numberOfTrueHeadAtoms == 1 && solver.isTrue(v)))
                ++data.numberOfHeadOccurrences;
            else
                lit.setToBeRemoved(true);
        }
        else if(NormalRule::isPositiveBody(lit))
            data.posOccurrences.push_back(rule);
        else if(NormalRule::isNegBody(lit))
            data.negOccurrences.push_back(rule);
        else if(NormalRule::isDoubleNegBody(lit))
            data.doubleNegOccurrences.push_back(rule);
    }
}

// ---------------------------------------------------------------------------
// Simplification
// ---------------------------------------------------------------------------

void GringoNumericFormat::assertLiteral(Literal lit)
{
    // The role flags are part of the stored literal and mean nothing to the solver, so they are
    // stripped first.
    solver.addClause(NormalRule::plain(lit));
}

// A fact is more than a true atom: it needs no further support. The supported bit keeps an atom
// from being queued twice. The unit clause makes the atom true for propagateTrue, and the queue
// brings it to propagateFact.
void GringoNumericFormat::addFact(unsigned head)
{
    AtomData& data = atomData[head];
    if(data.supported)
        return;
    data.supported = 1;
    solver.addClause(Literal(head, POSITIVE));
    facts.push_back(head);
}

// Works off two queues, the solver's assignments from propagatedLiterals on and then facts, until
// both are empty or a contradiction appears. The handlers may add to either queue but do not call
// propagate themselves, so the occurrence list they walk through is not changed by a nested run. A
// fact is taken only when no assignment is waiting, which propagateFact relies on.
void GringoNumericFormat::propagate()
{
    while(!solver.conflictDetected()) {
        if(propagatedLiterals < solver.numberOfAssignedLiterals()) {
            Var v = solver.getAssignedVariable(propagatedLiterals++);
            if(solver.isTrue(v))
                propagateTrue(v);
            else
                propagateFalse(v);
            continue;
        }
        if(facts.empty())
            break;
        unsigned v = facts.back();
        facts.pop_back();
        propagateFact(v);
    }
}

void GringoNumericFormat::propagateTrue(unsigned var)
{
    // Auxiliary variables created after reading have no record.
    if(var >= atomData.size())
        return;
    AtomData& data = atomData[var];
    // Just one rule is left that can derive this true atom, so its body will have to hold;
    // simplify draws that conclusion.
    if(data.numberOfHeadOccurrences == 1)
        atomsWithSupportInference.push_back(var);

    // Compacts the list in place. A rule stays in it while the literal is merely true, so that
    // propagateFact can find it and remove the literal when the atom becomes a fact.
    unsigned kept = 0;
    for(unsigned i = 0; i < data.posOccurrences.size(); ++i) {
        NormalRule* rule = data.posOccurrences[i];
        if(!shrinkPos(rule, var))
            data.posOccurrences[kept++] = rule;
    }
    data.posOccurrences.shrink(kept);

    removeAndCheckSupport(data.negOccurrences);
    data.negOccurrences.freeMemory();

    for(unsigned i = 0; i < data.doubleNegOccurrences.size(); ++i)
        shrinkDoubleNeg(data.doubleNegOccurrences[i], var);
    data.doubleNegOccurrences.freeMemory();

    for(unsigned i = 0; i < data.headOccurrences.size(); ++i)
        onTrueHeadAtom(data.headOccurrences[i], var);

    // A negated literal of the atom is now false, which lowers the maximum its constraint can
    // still reach, while a positive one adds to the current value. propagateFalse swaps the two
    // updates.
    if(data.hasWeightConstraints()) {
        WeightConstraintOccurrences& occurrences = data.weightConstraints();
        updateWeightConstraints(occurrences.negWeightConstraintsOccurrences, occurrences.positionsInNegWeightConstraints,
                                &GringoNumericFormat::updateMaxPossibleValueWeightConstraint);
        updateWeightConstraints(occurrences.posWeightConstraintsOccurrences, occurrences.positionsInPosWeightConstraints,
                                &GringoNumericFormat::updateCurrentValueWeightConstraint);
        data.freeWeightConstraints();
    }

    if(data.weightConstraintRule != nullptr)
        onTrueWeightConstraintHead(data.weightConstraintRule);
}

// If atom 4 becomes false, x :- 4, y is removed and x loses a possible support; x :- not 4, y
// shrinks to x :- y; and 4 | x :- y shrinks to x :- y. Rules with not not 4 in the body are
// removed like those with 4.
void GringoNumericFormat::propagateFalse(unsigned var)
{
    if(var >= atomData.size())
        return;
    AtomData& data = atomData[var];

    removeAndCheckSupport(data.doubleNegOccurrences);
    data.doubleNegOccurrences.freeMemory();

    removeAndCheckSupport(data.posOccurrences);
    data.posOccurrences.clear();

    for(unsigned i = 0; i < data.negOccurrences.size(); ++i)
        shrinkNeg(data.negOccurrences[i], var);
    data.negOccurrences.freeMemory();

    for(unsigned i = 0; i < data.headOccurrences.size(); ++i)
        if(!data.headOccurrences[i]->isRemoved())
            shrinkHead(data.headOccurrences[i], var);
    data.numberOfHeadOccurrences = 0;
    data.headOccurrences.freeMemory();

    if(data.hasWeightConstraints()) {
        WeightConstraintOccurrences& occurrences = data.weightConstraints();
        updateWeightConstraints(occurrences.negWeightConstraintsOccurrences, occurrences.positionsInNegWeightConstraints,
                                &GringoNumericFormat::updateCurrentValueWeightConstraint);
        updateWeightConstraints(occurrences.posWeightConstraintsOccurrences, occurrences.positionsInPosWeightConstraints,
                                &GringoNumericFormat::updateMaxPossibleValueWeightConstraint);
        data.freeWeightConstraints();
    }

    if(data.weightConstraintRule != nullptr)
        weightConstraintIsFalse(data.weightConstraintRule);
}

// Rules with the fact as a head are satisfied and dropped. The support counts of their other heads
// are left alone, because those heads were already discounted when the atom became true, by
// onTrueHeadAtom or by add. The second loop then removes the atom from bodies altogether, since
// its supported bit is set by now.
void GringoNumericFormat::propagateFact(unsigned var)
{
    AtomData& data = atomData[var];
    for(unsigned i = 0; i < data.headOccurrences.size(); ++i)
        if(!data.headOccurrences[i]->isRemoved()) {
            data.headOccurrences[i]->remove();
            forgetIndex(data.headOccurrences[i]);
        }
    data.numberOfHeadOccurrences = 0;
    data.headOccurrences.freeMemory();

    for(unsigned i = 0; i < data.posOccurrences.size(); ++i)
        shrinkPos(data.posOccurrences[i], var);
    data.posOccurrences.freeMemory();
}

// Binary search in entries sorted by atom. The result points at the stored position so that
// callers can update it; the order is not disturbed, because the atoms themselves do not change.
unsigned* GringoNumericFormat::LongRuleIndex::find(std::vector<std::pair<Var, unsigned>>& entries, Var v)
{
    auto it = std::lower_bound(entries.begin(), entries.end(), v,
                               [](const std::pair<Var, unsigned>& entry, Var atom) { return entry.first < atom; });
    return it != entries.end() && it->first == v ? &it->second : nullptr;
}

// Builds the index of a long rule at the first request and returns nullptr when the rule has to be
// scanned instead: it is short, or an atom occurs twice among the heads or twice in the body. An
// unusable index stays in the table, so that the attempt is not repeated.
GringoNumericFormat::LongRuleIndex* GringoNumericFormat::indexOf(NormalRule* rule)
{
    // Records only shrink: one that is short now stays short.
    if(rule->size() < LONG_RULE)
        return nullptr;
    auto found = longRuleIndexes.find(rule);
    if(found != longRuleIndexes.end())
        return found->second.usable ? &found->second : nullptr;
    LongRuleIndex& index = longRuleIndexes[rule];
    for(unsigned i = 0; i < rule->size(); ++i) {
        Literal lit = (*rule)[i];
        Var v = lit.getVariable();
        if(NormalRule::isHead(lit)) {
            index.head.emplace_back(v, i);
            ++index.heads;
            // The XOR of the remaining heads names the last one without a search: heads 5, 9 and 3
            // give 15, removing 5 gives 10, and removing 3 gives 9.
            index.headsXor ^= v;
            if(NormalRule::isPossiblySupportedHead(lit)) {
                ++index.possiblySupportedHeads;
                index.possiblySupportedHeadsXor ^= v;
            }
        }
        else {
            index.body.emplace_back(v, i);
            if(!NormalRule::isPosBodyTrue(lit))
                ++index.openBody;
        }
    }
    for(std::vector<std::pair<Var, unsigned>>* entries : {&index.head, &index.body}) {
        // Sorting puts repeated atoms next to each other, where the loop finds them, and prepares
        // the binary search of find.
        std::sort(entries->begin(), entries->end());
        for(unsigned i = 1; i < entries->size(); ++i)
            if((*entries)[i - 1].first == (*entries)[i].first)
                index.usable = false;
    }
    if(!index.usable) {
        std::vector<std::pair<Var, unsigned>>().swap(index.head);
        std::vector<std::pair<Var, unsigned>>().swap(index.body);
        return nullptr;
    }
    return &index;
}

// The table is keyed by the record's address, so an entry has to go before its record is deleted;
// a new rule at the same address would otherwise inherit it.
void GringoNumericFormat::forgetIndex(const NormalRule* rule)
{
    if(!longRuleIndexes.empty())
        longRuleIndexes.erase(rule);
}

// Returns the position of v in the given role, or rule->size() when there is none. Short and
// unindexed rules are scanned.
unsigned GringoNumericFormat::findLiteral(NormalRule* rule, LongRuleIndex* index, Var v, bool (*role)(Literal))
{
    if(index == nullptr) {
        for(unsigned i = 0; i < rule->size(); ++i)
            if((*rule)[i].getVariable() == v && role((*rule)[i]))
                return i;
        return rule->size();
    }
    // A role is either a head role or a body role, and the atom stands at
    // most once among the heads and once in the body.
    const bool head = role(NormalRule::headLiteral(v)) || role(NormalRule::unsupportedHeadLiteral(v));
    const unsigned* position = LongRuleIndex::find(head ? index->head : index->body, v);
    // The role is checked again on the stored literal: the atom may stand in the body with another
    // role, for example negated when a positive literal is sought.
    if(position == nullptr || *position == LongRuleIndex::NONE || !role((*rule)[*position]))
        return rule->size();
    return *position;
}

// The gap is filled by the last literal, so the index has to follow: removing position 3 of ten
// literals gives the one at position 9 the new position 3. The index is updated first because it
// needs both literals as they were. A rule that becomes short loses its index, so callers must not
// use their index pointer after this call.
void GringoNumericFormat::removeLiteral(NormalRule* rule, LongRuleIndex* index, unsigned i)
{
    if(index != nullptr) {
        const Literal lit = (*rule)[i];
        const Var v = lit.getVariable();
        if(NormalRule::isHead(lit)) {
            *LongRuleIndex::find(index->head, v) = LongRuleIndex::NONE;
            --index->heads;
            index->headsXor ^= v;
            if(NormalRule::isPossiblySupportedHead(lit)) {
                --index->possiblySupportedHeads;
                index->possiblySupportedHeadsXor ^= v;
            }
        }
        else {
            *LongRuleIndex::find(index->body, v) = LongRuleIndex::NONE;
            if(!NormalRule::isPosBodyTrue(lit))
                --index->openBody;
        }
        const unsigned last = rule->size() - 1;
        if(i != last) {
            const Literal moved = (*rule)[last];
            *LongRuleIndex::find(NormalRule::isHead(moved) ? index->head : index->body, moved.getVariable()) = i;
        }
    }
    rule->removeLiteral(i);
    if(index != nullptr && rule->size() < LONG_RULE)
        forgetIndex(rule);
}

// Valid just when index->heads is 1; with several heads left the XOR is not the number of a head.
Literal GringoNumericFormat::onlyHead(NormalRule* rule, LongRuleIndex* index)
{
    return (*rule)[*LongRuleIndex::find(index->head, index->headsXor)];
}

// Tells propagateTrue whether the rule can leave the atom's occurrence list: true when the rule is
// gone or the literal has been removed, false when the literal is merely flagged as true.
bool GringoNumericFormat::shrinkPos(NormalRule* rule, unsigned var)
{
    if(rule->isRemoved())
        return true;
    LongRuleIndex* index = indexOf(rule);
    const unsigned i = findLiteral(rule, index, var, NormalRule::isPositiveBody);
    if(i == rule->size())
        return false;
    Literal& lit = (*rule)[i];
    // True, but not a fact: the literal is kept and flagged, for the same reason as in readBody.
    // It no longer counts as open, so the head may now follow.
    if(NormalRule::isPosBody(lit) && !atomData[var].supported) {
        lit.setToBeRemoved(true);
        if(index != nullptr)
            --index->openBody;
        onShrinkingBody(rule);
        return false;
    }
    removeLiteral(rule, index, i);
    onShrinkingBody(rule);
    return true;
}

void GringoNumericFormat::shrinkNeg(NormalRule* rule, unsigned var)
{
    if(rule->isRemoved())
        return;
    LongRuleIndex* index = indexOf(rule);
    const unsigned i = findLiteral(rule, index, var, NormalRule::isNegBody);
    if(i == rule->size())
        return;
    removeLiteral(rule, index, i);
    onShrinkingBody(rule);
}

void GringoNumericFormat::shrinkDoubleNeg(NormalRule* rule, unsigned var)
{
    LongRuleIndex* index = indexOf(rule);
    const unsigned i = findLiteral(rule, index, var, NormalRule::isDoubleNegBody);
    if(i == rule->size())
        return;
    removeLiteral(rule, index, i);
    onShrinkingBody(rule);
}

void GringoNumericFormat::shrinkHead(NormalRule* rule, unsigned var)
{
    if(rule->isRemoved())
        return;
    LongRuleIndex* index = indexOf(rule);
    const unsigned i = findLiteral(rule, index, var, NormalRule::isHead);
    if(i == rule->size())
        return;
    removeLiteral(rule, index, i);
    onShrinkingHead(rule);
}

// Draws the conclusions after a body literal was removed or flagged. Take a :- b, c: when c
// becomes a fact and b is true but unsupported, a and the flagged b remain, and a is asserted as
// true. When b becomes a fact too, a stands alone and becomes a fact itself, and the rule is
// dropped.
void GringoNumericFormat::onShrinkingBody(NormalRule* rule)
{
    if(rule->size() == 1 && NormalRule::isPossiblySupportedHead((*rule)[0])) {
        Var h = (*rule)[0].getVariable();
        addFact(h);
        rule->remove();
        forgetIndex(rule);
        return;
    }
    if(rule->isRemoved())
        return;
    unsigned heads = 0;
    Literal head = Literal::null;
    if(!hasOpenBody(rule, heads, head) && heads == 1)
        assertLiteral(head);
}

// A body literal is open unless it is flagged as true. head can be used only if heads comes back
// as 1: with an index it is not set otherwise, and the scan leaves the last head seen.
bool GringoNumericFormat::hasOpenBody(NormalRule* rule, unsigned& heads, Literal& head)
{
    if(LongRuleIndex* index = indexOf(rule)) {
        heads = index->heads;
        if(heads == 1)
            head = onlyHead(rule, index);
        return index->openBody > 0;
    }
    bool openBody = false;
    heads = 0;
    for(unsigned i = 0; i < rule->size(); ++i) {
        Literal lit = (*rule)[i];
        if(NormalRule::isHead(lit)) {
            ++heads;
            head = lit;
        }
        else if(!NormalRule::isPosBodyTrue(lit))
            openBody = true;
    }
    return openBody;
}

// Handles a rule that has lost a false head. If 4 :- 6 loses 4, the stored ~6 stands alone and is
// asserted, which is the constraint :- 6; a lone head that can still be supported becomes a fact
// instead.
void GringoNumericFormat::onShrinkingHead(NormalRule* rule)
{
    if(rule->size() == 1) {
        Literal lit = (*rule)[0];
        if(NormalRule::isPossiblySupportedHead(lit)) {
            addFact(lit.getVariable());
            rule->remove();
        }
        else
            assertLiteral(lit);
        return;
    }
    if(rule->isRemoved()) {
        bodyToConstraint(rule);
        return;
    }
    unsigned heads = 0;
    Literal head = Literal::null;
    const bool openBody = hasOpenBody(rule, heads, head);
    // Without heads the body must not hold, so the rule gives way to a constraint.
    if(heads == 0) {
        bodyToConstraint(rule);
        removeAndCheckSupport(rule);
    }
    else if(heads == 1 && !openBody)
        assertLiteral(head);
}

// An atom without possible support must be false, and a true atom with one supporting rule left
// forces that rule. Both cases are just queued here for simplify. The test for 0 keeps the
// unsigned counter from wrapping, for example after propagateFalse has reset it.
void GringoNumericFormat::decrementSupport(unsigned var)
{
    AtomData& data = atomData[var];
    if(data.numberOfHeadOccurrences == 0)
        return;
    --data.numberOfHeadOccurrences;
    if(data.numberOfHeadOccurrences == 0 || (data.numberOfHeadOccurrences == 1 && solver.isTrue(var)))
        atomsWithSupportInference.push_back(var);
}

void GringoNumericFormat::removeAndCheckSupport(const RuleList& rules)
{
    for(unsigned i = 0; i < rules.size(); ++i)
        if(!rules[i]->isRemoved())
            removeAndCheckSupport(rules[i]);
}

// The record is only marked as removed, since occurrence lists may still point to it; cleanData or
// clearDataStructures frees it later.
void GringoNumericFormat::removeAndCheckSupport(NormalRule* rule)
{
    for(unsigned i = 0; i < rule->size(); ++i)
        if(NormalRule::isPossiblySupportedHead((*rule)[i]))
            decrementSupport((*rule)[i].getVariable());
    rule->remove();
    forgetIndex(rule);
}

// Once var is true, the rule can no longer support its other heads, so they are flagged and their
// counts lowered. The flagged literals stay in the rule. In a | b | c, a becoming true flags b and
// c; if b becomes true later, a is flagged as well and the rule supports none of them.
void GringoNumericFormat::onTrueHeadAtom(NormalRule* rule, unsigned var)
{
    LongRuleIndex* index = indexOf(rule);
    if(index != nullptr && index->possiblySupportedHeads <= 1) {
        // At most one head is left to mark: no need to look at the others.
        const Var h = index->possiblySupportedHeadsXor;
        if(index->possiblySupportedHeads == 0 || h == var)
            return;
        (*rule)[*LongRuleIndex::find(index->head, h)].setToBeRemoved(true);
        index->possiblySupportedHeads = 0;
        index->possiblySupportedHeadsXor = 0;
        decrementSupport(h);
        return;
    }
    for(unsigned i = 0; i < rule->size(); ++i) {
        Literal& lit = (*rule)[i];
        if(lit.getVariable() == var || !NormalRule::isPossiblySupportedHead(lit))
            continue;
        lit.setToBeRemoved(true);
        if(index != nullptr) {
            --index->possiblySupportedHeads;
            index->possiblySupportedHeadsXor ^= lit.getVariable();
        }
        decrementSupport(lit.getVariable());
    }
}

bool GringoNumericFormat::isSupporting(const NormalRule* rule, unsigned var) const
{
    for(unsigned i = 0; i < rule->size(); ++i)
        if((*rule)[i].getVariable() == var && NormalRule::isPossiblySupportedHead((*rule)[i]))
            return true;
    return false;
}

void GringoNumericFormat::simplify()
{
    // Entries queued while reading may be premature, as a later rule could still have added
    // support. With the rules complete, the list is rebuilt from the counts.
    atomsWithSupportInference.clear();
    for(unsigned a = 2; a < atomData.size(); ++a) {
        const AtomData& data = atomData[a];
        if(data.supported || solver.isFalse(a))
            continue;
        if(data.numberOfHeadOccurrences == 0 || (data.numberOfHeadOccurrences == 1 && solver.isTrue(a)))
            atomsWithSupportInference.push_back(a);
    }

    while(!atomsWithSupportInference.empty()) {
        unsigned v = atomsWithSupportInference.back();
        AtomData& data = atomData[v];
        // The conditions are tested again because an entry may be outdated: the atom can have been
        // decided since it was queued.
        if(data.supported || solver.isFalse(v) || data.weightConstraintRule != nullptr) {
            // decided, or defined by its weight constraint
        }
        else if(data.numberOfHeadOccurrences == 0)
            solver.addClause(Literal(v, NEGATIVE));
        else if(data.numberOfHeadOccurrences == 1 && solver.isTrue(v)) {
            // headOccurrences may also hold removed rules and rules in which v is flagged, so the
            // supporting one has to be looked up.
            for(unsigned i = 0; i < data.headOccurrences.size(); ++i) {
                NormalRule* rule = data.headOccurrences[i];
                if(rule->isRemoved() || !isSupporting(rule, v))
                    continue;
                // Every body literal must hold and every other head be false.
                for(unsigned j = 0; j < rule->size() && !solver.conflictDetected(); ++j)
                    if((*rule)[j].getVariable() != v)
                        assertLiteral((*rule)[j].getOppositeLiteral());
                break;
            }
        }
        // Has to come before propagate, which may queue further atoms; a later pop would discard
        // one of those instead of v.
        atomsWithSupportInference.pop_back();
        propagate();
        if(solver.conflictDetected())
            return;
    }
}

void GringoNumericFormat::cleanData()
{
    ++numberOfCleanData;
    for(unsigned a = 2; a < atomData.size(); ++a) {
        AtomData& data = atomData[a];
        RuleList* lists[] = {&data.headOccurrences, &data.negOccurrences, &data.posOccurrences, &data.doubleNegOccurrences};
        for(RuleList* list : lists) {
            unsigned kept = 0;
            for(unsigned i = 0; i < list->size(); ++i)
                if(!(*list)[i]->isRemoved())
                    (*list)[kept++] = (*list)[i];
            list->shrink(kept);
        }
    }
    unsigned kept = 0;
    for(unsigned i = 0; i < normalRules.size(); ++i) {
        if(normalRules[i]->isRemoved()) {
            forgetIndex(normalRules[i]);
            delete normalRules[i];
        }
        else
            normalRules[kept++] = normalRules[i];
    }
    normalRules.shrink(kept);
}

// Called by translate and again by the destructor, where a second call finds the containers empty.
// crules is left out on purpose, because translate still needs the completion clauses after this
// call.
void GringoNumericFormat::clearDataStructures()
{
    longRuleIndexes.clear();
    while(!normalRules.empty()) {
        delete normalRules.back();
        normalRules.pop_back();
    }
    normalRules.freeMemory();
    weightConstraintRules.clearAndDelete();
    optimizationRules.clearAndDelete();
    atomData.clear();
}

// ---------------------------------------------------------------------------
// Completion
// ---------------------------------------------------------------------------

bool GringoNumericFormat::isCompleted(const AtomData& data, Var a) const
{
    // Facts and false atoms are settled by unit clauses, and an atom with a weight constraint is
    // defined by that constraint.
    return !data.supported && !solver.isFalse(a) && data.weightConstraintRule == nullptr;
}

// A rule of two literals has a single one besides the head, which can stand for the whole body.
// Longer rules need a variable for the conjunction. The test has to match the second loop of
// computeSCCs, which creates the variables counted here.
bool GringoNumericFormat::needsAuxiliaryVariable(const NormalRule* rule, Var a) const
{
    return !rule->isRemoved() && isSupporting(rule, a) && rule->size() != 2;
}

void GringoNumericFormat::computeSCCs()
{
    const unsigned numberOfAtoms = static_cast<unsigned>(atomData.size());
    // The auxiliary variables to come, counted first: the engine's tables
    // then take them without growing by steps.
    unsigned auxiliaries = 0;
    for(unsigned a = 2; a < numberOfAtoms; ++a) {
        const AtomData& data = atomData[a];
        if(!isCompleted(data, a) || data.numberOfHeadOccurrences == 1)
            continue;
        for(unsigned i = 0; i < data.headOccurrences.size(); ++i)
            auxiliaries += needsAuxiliaryVariable(data.headOccurrences[i], a);
    }
    if(uint64_t(solver.numberOfVariables()) + auxiliaries <= MAX_ATOM * 2ull + 1)
        solver.reserveVariables(auxiliaries);

    for(unsigned a = 2; a < numberOfAtoms; ++a) {
        AtomData& data = atomData[a];
        if(!isCompleted(data, a))
            continue;
        const Literal positive(a, POSITIVE);
        // With one supporting rule the atom is equivalent to that rule's body, so the clause is
        // built for the atom itself without an auxiliary variable. The other rules add just edges
        // to the dependency graph.
        if(data.numberOfHeadOccurrences == 1) {
            for(unsigned i = 0; i < data.headOccurrences.size(); ++i) {
                NormalRule* rule = data.headOccurrences[i];
                if(rule->isRemoved())
                    continue;
                if(isSupporting(rule, a))
                    createCrule(positive, a, rule);
                else
                    addDependencies(positive, rule);
            }
            continue;
        }
        // Several rules: the atom implies that one of the bodies holds. For a :- b and a :- c, not
        // d this gives (~a v b v x) with an auxiliary x, and createCrule adds (x v ~c v d). The
        // opposite directions are added by computeCompletion.
        Clause* crule = solver.newClause(data.numberOfHeadOccurrences + 1);
        crule->addLiteral(Literal(a, NEGATIVE));
        for(unsigned i = 0; i < data.headOccurrences.size(); ++i) {
            NormalRule* rule = data.headOccurrences[i];
            if(rule->isRemoved())
                continue;
            if(!isSupporting(rule, a)) {
                addDependencies(positive, rule);
                continue;
            }
            if(rule->size() == 2) {
                // The literal besides the head is stored in clause form, so its opposite is what
                // has to hold for the rule to support a.
                Literal lit = (*rule)[0].getVariable() != a ? (*rule)[0] : (*rule)[1];
                crule->addLiteral(lit.getOppositeLiteral());
                if(NormalRule::isPositiveBody(lit))
                    solver.addEdgeInDependencyGraph(a, lit.getVariable());
                continue;
            }
            if(solver.numberOfVariables() > MAX_ATOM * 2u)
                ErrorMessage::errorGeneric("Too many variables.");
            solver.addVariableInternal();
            Var aux = solver.numberOfVariables() - 1;
            crule->addLiteral(Literal(aux, POSITIVE));
            // The edges lead from the atom to x and, through createCrule, from x to the positive
            // body atoms, so a positive cycle is not interrupted by the auxiliary variable.
            solver.addEdgeInDependencyGraph(a, aux);
            createCrule(Literal(aux, POSITIVE), a, rule);
        }
        data.crule = crule;
        crules.push_back(crule);
    }

    solver.computeStrongConnectedComponents();
    programIsTight = solver.tight();
    if(!programIsTight)
        solver.createCyclicComponents();
    // The components have been taken from the graph, so it can go; the pointer is reset because
    // the solver keeps it as a member.
    delete solver.dependencyGraph;
    solver.dependencyGraph = nullptr;
}

// Builds (head v opposites of the body literals). Just the head occurrence of varToSkip is left
// out: in 5 :- 3, not not 5 the body literal stays and the clause is (5 v ~3 v ~5). Other heads of
// a disjunctive rule stay as well, which makes their being false part of the support. The role
// flags are kept for now.
void GringoNumericFormat::createCrule(Literal head, unsigned varToSkip, NormalRule* rule)
{
    Clause* crule = solver.newClause(rule->size());
    crule->addLiteral(head);
    for(unsigned i = 0; i < rule->size(); ++i) {
        Literal lit = (*rule)[i];
        if(lit.getVariable() == varToSkip && NormalRule::isHead(lit))
            continue;
        crule->addLiteral(lit);
        if(NormalRule::isPositiveBody(lit))
            solver.addEdgeInDependencyGraph(head.getVariable(), lit.getVariable());
    }
    crules.push_back(crule);
}

// A rule in which the atom is flagged gives no completion clause for it, yet its positive body
// atoms still enter the dependency graph.
void GringoNumericFormat::addDependencies(Literal head, const NormalRule* rule)
{
    for(unsigned i = 0; i < rule->size(); ++i) {
        Literal lit = (*rule)[i];
        if(lit != head && NormalRule::isPositiveBody(lit))
            solver.addEdgeInDependencyGraph(head.getVariable(), lit.getVariable());
    }
}

void GringoNumericFormat::computeCompletion()
{
    // Each occurrence list gets the room of all the clauses below at once:
    // grown step by step, a list would leave its shorter copies behind.
    // Clauses the loop drops (satisfied, shortened) only leave their room
    // unused.
    std::vector<unsigned> occurrences(2 * solver.numberOfVariables(), 0);
    const bool binariesOccur = solver.callSimplifications();
    // For (a v ~c v d) this counts one occurrence each of a, ~c and d and, if binary clauses are
    // to be listed too, two of ~a and one each of c and ~d, from (~a v c) and (~a v ~d).
    for(unsigned i = 0; i < crules.size(); ++i) {
        const Clause& crule = *crules[i];
        if(crule.size() < 2)
            continue;
        const Literal first = NormalRule::plain(crule[0]);
        for(unsigned j = 0; j < crule.size(); ++j) {
            const Literal lit = NormalRule::plain(crule[j]);
            ++occurrences[lit.getIndex()];
            if(j == 0 || !binariesOccur || lit == first.getOppositeLiteral())
                continue;
            ++occurrences[first.getOppositeLiteral().getIndex()];
            ++occurrences[lit.getOppositeLiteral().getIndex()];
        }
    }
    // Indexes 0 and 1 are the two literals of variable 0, which stands for no atom.
    for(unsigned index = 2; index < occurrences.size(); ++index)
        if(occurrences[index] > 0)
            solver.reserveOccurrences(Literal::createFromIndex(index), occurrences[index]);
    std::vector<unsigned>().swap(occurrences);

    for(unsigned i = 0; i < crules.size(); ++i) {
        Clause* crule = crules[i];
        // The role flags have served the component building: the engine
        // gets plain literals.
        for(unsigned j = 0; j < crule->size(); ++j)
            crule->set(j, NormalRule::plain((*crule)[j]));
        const Literal first = (*crule)[0];
        // The clause (f v l1 v ... v ln) says that f holds if all the others are false. The binary
        // clauses (~f v ~li) add the converse, so f becomes equivalent to the conjunction of the
        // opposites. With f = x from (x v ~c v d), x holds exactly when c is true and d is false.
        if(crule->size() >= 2) {
            // The clauses added here propagate at once: first may become
            // false (the remaining binary clauses are satisfied) or true
            // (each remaining one is unit) on the way.
            for(unsigned j = 1; j < crule->size() && !solver.conflictDetected() && !solver.isFalse(first); ++j) {
                const Literal lit = (*crule)[j];
                // Either the binary clause is already satisfied, or lit is the opposite of first,
                // as with the doubly negated head of a choice, and the binary clause would be a
                // tautology.
                if(solver.isFalse(lit) || lit == first.getOppositeLiteral())
                    continue;
                if(solver.isTrue(lit)) {
                    // The binary clause is unit: first must be false.
                    solver.addClause(first.getOppositeLiteral());
                    continue;
                }
                if(solver.isTrue(first)) {
                    solver.addClause(lit.getOppositeLiteral());
                    continue;
                }
                // With simplifications on, the binary clause is an ordinary clause object.
                // Otherwise it goes straight into the solver's binary clauses, and the heuristic
                // is told of it here.
                if(solver.callSimplifications()) {
                    Clause* binary = solver.newClause(2);
                    binary->addLiteral(first.getOppositeLiteral());
                    binary->addLiteral(lit.getOppositeLiteral());
                    solver.addClause(binary);
                }
                else {
                    solver.getChoiceHeuristic()->onNewBinaryClause(first.getOppositeLiteral(), lit.getOppositeLiteral());
                    solver.addBinaryClause(first.getOppositeLiteral(), lit.getOppositeLiteral());
                }
            }
        }
        // Emptied before the clause is handed over, so that the destructor, which deletes what is
        // left in crules, cannot free a clause that now belongs to the solver.
        crules[i] = nullptr;
        solver.cleanAndAddClause(crule);
    }
    crules.clear();
}

// Unlike bodyToConstraint, this copies the rule as it stands: heads, literals flagged as true and
// role flags included.
Clause* GringoNumericFormat::normalRuleToClause(const NormalRule* rule)
{
    Clause* clause = solver.newClause(rule->size());
    for(unsigned i = 0; i < rule->size(); ++i)
        clause->addLiteral((*rule)[i]);
    return clause;
}

