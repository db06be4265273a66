#include "ExternalPropagator.h"

#include <unordered_set>
#include "Clause.h"
#include "Solver.h"
#include "heuristic/interpreters/Interpreter.h"
#include "util/ErrorMessage.h"

ExternalPropagator::ExternalPropagator(const std::string& scriptName, unsigned interpreterCode)
    : interpreter(nullptr), fn(scriptName), check_addedVarName(false), check_onAtomElimination(false),
      check_onLitAtLevelZero(false)
{
    interpreter = createInterpreter(fn.c_str(), interpreterCode);
    const char* mandatory[] = {"onLiteralTrue", "onLiteralsUndefined", "getLiterals", "getReason", "getAtomsToFreeze"};
    for(const char* name : mandatory)
        if(!interpreter->checkMethod(name))
            ErrorMessage::errorGeneric(std::string("Methods ") + "onLiteralTrue" + ", " + "onLiteralsUndefined" + ", "
                                       + "getLiterals" + ", and " + "getReason" + ", and " + "getAtomsToFreeze"
                                       + " are mandatory.");
    // The optional methods are looked up once, so that a script without them costs no interpreter
    // call per variable or literal.
    check_addedVarName = interpreter->checkMethod("addedVarName");
    check_onAtomElimination = interpreter->checkMethod("onAtomElimination");
    check_onLitAtLevelZero = interpreter->checkMethod("onLitAtLevelZero");
}

ExternalPropagator::~ExternalPropagator()
{
    clearClausesToDelete(nullptr);
    delete interpreter;
}

Var ExternalPropagator::checkedVariable(const Solver& solver, int64_t x) const
{
    // The range is tested on the 64-bit value before the cast, so a huge script integer is refused
    // instead of being cut down to the number of some existing variable.
    uint64_t v = scriptVariable(x);
    if(v == 0 || v >= solver.numberOfVariables())
        ErrorMessage::errorGeneric("Variable " + std::to_string(v) + " does not exist.");
    return static_cast<Var>(v);
}

Var ExternalPropagator::keptVariable(const Solver& solver, int64_t x) const
{
    Var v = checkedVariable(solver, x);
    // Its value is rebuilt from its definition in every model, whatever the
    // script said of it.
    if(solver.hasBeenEliminated(v))
        ErrorMessage::errorGeneric("Variable " + std::to_string(v)
                                   + " has been eliminated: list it in getAtomsToFreeze.");
    return v;
}

// The engine reports literals that become false, so the opposite of each listed literal is
// watched. The index in the script's list travels with the watch: when the literal at index 2
// becomes true, onLiteralFalse gets its opposite and position 2, and the script is told the
// literal itself and 2. Both lists are frozen to keep their variables from being eliminated.
void ExternalPropagator::attachWatches(Solver& solver)
{
    Vector<int64_t> output;
    interpreter->callListMethod("getLiterals", static_cast<int>(solver.numberOfVariables() - 1), output);
    for(unsigned i = 0; i < output.size(); ++i) {
        solver.setFrozen(checkedVariable(solver, output[i]));
        solver.addPropagator(scriptLiteral(output[i]).getOppositeLiteral(), this, static_cast<int>(i));
    }
    output.clear();
    interpreter->callListMethod("getAtomsToFreeze", output);
    for(unsigned i = 0; i < output.size(); ++i) solver.setFrozen(checkedVariable(solver, output[i]));
}

void ExternalPropagator::addedVarName(Var var, const std::string& name)
{
    if(check_addedVarName) interpreter->callVoidMethod("addedVarName", static_cast<int>(var), name);
}

void ExternalPropagator::onAtomElimination(Var var)
{
    if(check_onAtomElimination) interpreter->callVoidMethod("onAtomElimination", static_cast<int>(var));
}

void ExternalPropagator::onLitAtLevelZero(Literal lit)
{
    if(check_onLitAtLevelZero) interpreter->callVoidMethod("onLitAtLevelZero", lit.getId());
}

// Returns false only when the script answers with an empty list. The single answer 0 returns true
// without inferring anything, and 0 is caught here because checkedVariable would treat it as
// fatal.
bool ExternalPropagator::onLiteralFalse(Solver& solver, Literal falseLiteral, int position)
{
    Vector<int64_t> output;
    interpreter->callListMethod("onLiteralTrue", falseLiteral.getOppositeLiteral().getId(), position, output);
    // The literal joins the trail before getReason runs: if the engine backjumps past it,
    // popUndefinedLiterals must find it there to tell the script that it was undone.
    trail.push_back(falseLiteral);
    if(output.empty()) return false;
    if(output.size() == 1 && output[0] == 0) return true;

    bool somethingNew = false;
    for(unsigned i = 0; i < output.size(); ++i) {
        keptVariable(solver, output[i]);
        if(!solver.isTrue(scriptLiteral(output[i]))) somethingNew = true;
    }
    // Going back for literals that are all true already would only repeat
    // the work above them.
    Clause* reason = getReason(solver, somethingNew);
    // Values are read afresh, since a backjump in getReason may have undone literals that were
    // true or false in the loop above. All inferred literals share the one reason clause.
    for(unsigned i = 0; i < output.size(); ++i) {
        Literal lit = scriptLiteral(output[i]);
        if(solver.isTrue(lit)) continue;
        // A false literal records the conflict (a later one replaces it)
        // and stays off the trail: its variable keeps its value below.
        if(!solver.isFalse(lit)) trail.push_back(lit);
        solver.assignLiteral(lit, reason);
    }
    // Kept even if no literal took it as its reason; clearClausesToDelete frees it once it
    // explains no assigned literal on the trail.
    clausesToDelete.push_back(reason);
    if(solver.conflictDetected() && solver.getDecisionLevel(solver.getConflictLiteral()) < solver.getCurrentDecisionLevel())
        explainConflictAtCurrentLevel(solver, *reason);
    return true;
}

void ExternalPropagator::explainConflictAtCurrentLevel(Solver& solver, const Clause& reason)
{
    // Conflict analysis starts from a literal of the current level: the
    // conflict becomes that of the clause made of the inferred literal and
    // the reason, seen from a false reason literal of the current level.
    Vector<Literal> literals;
    // The conflict literal takes index 0 and reason[i] lands at index i, because position 0 of the
    // reason is only a placeholder. An index found is therefore below reason.size(), which can
    // serve as the mark for none found.
    literals.push_back(solver.getConflictLiteral());
    unsigned current = reason.size();
    for(unsigned i = 1; i < reason.size(); ++i) {
        literals.push_back(reason[i]);
        if(current == reason.size() && solver.isFalse(reason[i])
           && solver.getDecisionLevel(reason[i]) == solver.getCurrentDecisionLevel())
            current = literals.size() - 1;
    }
    if(current == reason.size()) return;
    Clause* conflict = new Clause(literals.size());
    conflict->addLiteral(literals[current]);
    literals[current] = literals.back();
    literals.pop_back();
    // The current-level literal is already first; the others follow from the highest level down.
    // With a conflict literal of level 2, reason literals of levels 5 and 3 and current level 5,
    // the clause has the levels 5, 3, 2.
    literals.stableSort([&solver](Literal a, Literal b) { return solver.getDecisionLevel(a) > solver.getDecisionLevel(b); });
    for(unsigned i = 0; i < literals.size(); ++i) conflict->addLiteral(literals[i]);
    clausesToDelete.push_back(conflict);
    solver.setConflict((*conflict)[0], conflict);
}

Clause* ExternalPropagator::getReason(Solver& solver, bool backtrack)
{
    Vector<int64_t> output;
    interpreter->callListMethod("getReason", output);
    Clause* clause = new Clause(output.size() + 1);
    clause->pushLiteral(Literal::null);
    unsigned level = 0;
    for(unsigned i = 0; i < output.size(); ++i) {
        Var v = keptVariable(solver, output[i]);
        clause->addLiteral(scriptLiteral(output[i]));
        if(solver.getDecisionLevel(v) > level) level = solver.getDecisionLevel(v);
    }
    if(backtrack && level < solver.getCurrentDecisionLevel()) {
        // The inferred literals belong to the level where their reason
        // became complete.  The literal being propagated is undone too, so
        // the checks waiting on it and this script are told.
        solver.clearConflictStatus();
        solver.unroll(level);
        popUndefinedLiterals(solver);
    }
    for(unsigned i = 1; i < clause->size(); ++i)
        if(solver.isUndefined((*clause)[i].getVariable())) ErrorMessage::errorGeneric("Reason is not well-formed");
    return clause;
}

void ExternalPropagator::popUndefinedLiterals(const Solver& solver)
{
    // Returning early spares the script a call with an empty list. Otherwise the undone literals
    // are reported from the latest to the earliest.
    if(trail.empty() || !solver.isUndefined(trail.back().getVariable())) return;
    Vector<int> undefined;
    while(!trail.empty() && solver.isUndefined(trail.back().getVariable())) {
        undefined.push_back(trail.back().getOppositeLiteral().getId());
        trail.pop_back();
    }
    interpreter->callVoidMethod("onLiteralsUndefined", undefined);
}

void ExternalPropagator::reset(const Solver& solver)
{
    // Above level 0 nothing is freed, so reasons pile up until the engine is back at the root.
    // Clearing runs before the trail is popped and therefore tests for undefined variables itself.
    if(solver.getCurrentDecisionLevel() == 0) clearClausesToDelete(&solver);
    popUndefinedLiterals(solver);
}

void ExternalPropagator::clearClausesToDelete(const Solver* solver)
{
    std::unordered_set<const Reason*> inUse;
    if(solver != nullptr)
        for(unsigned i = 0; i < trail.size(); ++i) {
            Var v = trail[i].getVariable();
            if(!solver->isUndefined(v) && solver->getImplicant(v) != nullptr) inUse.insert(solver->getImplicant(v));
        }
    unsigned kept = 0;
    for(unsigned i = 0; i < clausesToDelete.size(); ++i) {
        if(inUse.count(clausesToDelete[i]) != 0) clausesToDelete[kept++] = clausesToDelete[i];
        else Clause::destroy(clausesToDelete[i]);
    }
    clausesToDelete.shrink(kept);
}

bool ExternalPropagator::isProgramIncoherent()
{
    if(!interpreter->checkMethod("isProgramIncoherent")) return true;
    return interpreter->callIntMethod("isProgramIncoherent") != 0;
}
