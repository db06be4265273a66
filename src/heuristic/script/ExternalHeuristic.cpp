#include "heuristic/script/ExternalHeuristic.h"

#include <climits>
#include <cstdint>
#include <iostream>
#include <string>
#include "Clause.h"
#include "Solver.h"
#include "heuristic/MinisatHeuristic.h"
#include "heuristic/interpreters/Interpreter.h"
#include "util/ErrorMessage.h"

namespace {

// A script integer read as an unsigned 32-bit number (so -1 is 4294967295);
// false when it has more than 32 bits.
bool unsigned32(int64_t x, uint32_t& value)
{
    // Accepts -2147483648 to 4294967295; 4294967296 is the first number refused at the top.
    if(x < INT32_MIN || x > static_cast<int64_t>(UINT32_MAX)) return false;
    value = static_cast<uint32_t>(x);
    return true;
}

[[noreturn]] void noSuchVariable(const std::string& variable)
{
    ErrorMessage::errorGeneric("Variable " + variable + " does not exist.");
}

}

ExternalHeuristic::ExternalHeuristic(Solver& s, const char* scriptName, unsigned interpreterCode)
    : HeuristicStrategy(s), interpreter(nullptr), minisatHeuristic(nullptr), status(CHOICE), numberOfFallbackSteps(0),
      unrollVariable(0)
{
    if(scriptName == nullptr) ErrorMessage::errorGeneric("Please specify the script file");
    interpreter = createInterpreter(scriptName, interpreterCode);
    // A script may name any variable, and it never sees one that the
    // preprocessor eliminated assigned: asked for again and again, such a
    // choice could never be taken.  So no variable is eliminated while a
    // script decides.
    s.disableVariableElimination();

    // Of the functions tested here, ignorePolarity, fallback and partialInterpretation are
    // switches: their presence matters and they are never called.
    bool choiceVarsExists = interpreter->checkMethod("choiceVars");
    bool onChoiceContradictoryExists = interpreter->checkMethod("onChoiceContradictory");
    ignorePolarity = interpreter->checkMethod("ignorePolarity");
    if(!choiceVarsExists) ErrorMessage::errorGeneric(std::string("Method ") + "choiceVars" + " is mandatory.");
    // The two flags are equal when the script defines both functions or neither. Past this test,
    // ignorePolarity being false guarantees that onChoiceContradictory exists, which is why later
    // calls to it need no check of their own.
    if(onChoiceContradictoryExists == ignorePolarity)
        ErrorMessage::errorGeneric(std::string("Please select exactly one method between ") + "onChoiceContradictory"
                                   + " and " + "ignorePolarity" + ".");

    // Without "fallback" the pointer stays null, and initFallback, factorFallback and signFallback
    // are not asked even if the script defines them.
    if(interpreter->checkMethod("fallback")) minisatHeuristic = new MinisatHeuristic(s);

    // The answers are kept for the whole run, so an event the script does not handle costs one
    // test of a flag instead of a lookup in the module.
    check_addedVarName = interpreter->checkMethod("addedVarName");
    check_onConflict = interpreter->checkMethod("onConflict");
    check_onDeletion = interpreter->checkMethod("onDeletion");
    check_onFinishedParsing = interpreter->checkMethod("onFinishedParsing");
    check_onFinishedSimplifications = interpreter->checkMethod("onFinishedSimplifications");
    check_onLearningClause = interpreter->checkMethod("onLearningClause");
    check_onLitAtLevelZero = interpreter->checkMethod("onLitAtLevelZero");
    check_onLitInvolvedInConflict = interpreter->checkMethod("onLitInvolvedInConflict");
    check_onStartingSimplifications = interpreter->checkMethod("onStartingSimplifications");
    check_onRestart = interpreter->checkMethod("onRestart");
    check_onAnswerSet = interpreter->checkMethod("onAnswerSet");
    check_onStartingSolver = interpreter->checkMethod("onStartingSolver");
    check_onLitInImportantClause = interpreter->checkMethod("onLitInImportantClause");
    check_onVariableElimination = interpreter->checkMethod("onVariableElimination");
    check_onStartingParsing = interpreter->checkMethod("onStartingParsing");
    check_partialInterpretation = interpreter->checkMethod("partialInterpretation");
    check_onUnfoundedSet = interpreter->checkMethod("onUnfoundedSet");
    check_onLoopFormula = interpreter->checkMethod("onLoopFormula");
    check_initFallback = interpreter->checkMethod("initFallback");
    check_factorFallback = interpreter->checkMethod("factorFallback");
    check_signFallback = interpreter->checkMethod("signFallback");
    check_onNewClause = interpreter->checkMethod("onNewClause");
    // Here and on the next line the script's function name is longer than the name of the flag and
    // of the event method.
    check_onLitsTrue = interpreter->checkMethod("onLiteralsTrue");
    check_onVarUndefined = interpreter->checkMethod("onVariableUndefined");
}

ExternalHeuristic::~ExternalHeuristic()
{
    delete minisatHeuristic;
    delete interpreter;
}

Var ExternalHeuristic::checkedVariable(int64_t x) const
{
    uint64_t v = scriptVariable(x);
    // Variables run from 1 to numberOfVariables() - 1. The sign is dropped first, so -7 names
    // variable 7; the magnitude is unsigned, so even the lowest 64-bit integer is compared
    // correctly and refused.
    if(v == 0 || v >= solver.numberOfVariables()) noSuchVariable(std::to_string(v));
    return static_cast<Var>(v);
}

void ExternalHeuristic::malformed(const char* method) const
{
    ErrorMessage::errorGeneric(std::string("Method ") + method
                               + " is not well-formed: see the documentation for more information");
}

void ExternalHeuristic::emptyLists()
{
    // Leaves status alone: a caller that is finishing a command has to set it back to CHOICE
    // itself. Literals gathered for onLiteralsTrue but not yet sent are dropped too.
    choices.clear();
    previousChoices.clear();
    interpretationToSend.clear();
}

// ------------------------------------------------------------------- events

void ExternalHeuristic::addedVarName(Var var, const std::string& name)
{
    if(check_addedVarName) interpreter->callVoidMethod("addedVarName", static_cast<int>(var), name);
}

void ExternalHeuristic::onNewVariable(Var var)
{
    // The script is not told of new variables through this event; only the fallback has to make
    // room for them.
    if(minisatHeuristic != nullptr) minisatHeuristic->onNewVariable(var);
}

void ExternalHeuristic::onNewVariableRuntime(Var var)
{
    if(minisatHeuristic != nullptr) minisatHeuristic->onNewVariableRuntime(var);
}

void ExternalHeuristic::onStartingParsing()
{
    if(check_onStartingParsing) interpreter->callVoidMethod("onStartingParsing");
}

void ExternalHeuristic::onFinishedParsing()
{
    if(!check_onFinishedParsing) return;
    Vector<int64_t> toFreeze;
    interpreter->callListMethod("onFinishedParsing", toFreeze);
    // A negative integer freezes its variable just the same, while a 0 in the list is fatal.
    for(unsigned i = 0; i < toFreeze.size(); ++i) solver.setFrozen(checkedVariable(toFreeze[i]));
}

void ExternalHeuristic::onStartingSimplifications()
{
    if(check_onStartingSimplifications) interpreter->callVoidMethod("onStartingSimplifications");
}

void ExternalHeuristic::onFinishedSimplifications()
{
    if(check_onFinishedSimplifications) interpreter->callVoidMethod("onFinishedSimplifications");
    if(minisatHeuristic == nullptr) return;
    // The fallback handles the event before the script's initial values, factors and signs are
    // applied to it, so those come last.
    minisatHeuristic->onFinishedSimplifications();
    if(check_initFallback) readFallbackPairs("initFallback", false);
    if(check_factorFallback) readFallbackPairs("factorFallback", true);
    if(check_signFallback) signFallback();
}

void ExternalHeuristic::readFallbackPairs(const char* method, bool factors)
{
    Vector<int64_t> pairs;
    interpreter->callListMethod(method, pairs);
    // The answer arrives last element first, so within each pair of the script's list the value
    // stands before the variable: [10, 3] is read as variable 3 with value 10. An odd count cannot
    // be split into pairs and is fatal.
    if(pairs.size() % 2 != 0) malformed(method);
    for(unsigned i = 0; i < pairs.size(); i += 2) {
        int64_t v = pairs[i];
        uint32_t value;
        // Unlike in checkedVariable the sign is not dropped: -3 is no variable here.
        if(v < 1 || v >= static_cast<int64_t>(solver.numberOfVariables())) noSuchVariable(std::to_string(v));
        if(!unsigned32(pairs[i + 1], value)) malformed(method);
        if(factors) minisatHeuristic->setFactor(static_cast<Var>(v), value);
        else minisatHeuristic->init(static_cast<Var>(v), value);
    }
}

void ExternalHeuristic::signFallback()
{
    Vector<int64_t> literals;
    interpreter->callListMethod("signFallback", literals);
    for(unsigned i = 0; i < literals.size(); ++i) {
        uint64_t v = scriptVariable(literals[i]);
        if(v == 0 || v >= solver.numberOfVariables()) noSuchVariable(std::to_string(v));
        minisatHeuristic->setSign(static_cast<Var>(v), literals[i] <= 0 ? 1 : 0);
    }
}

void ExternalHeuristic::onVariableElimination(Var var)
{
    if(check_onVariableElimination) interpreter->callVoidMethod("onVariableElimination", static_cast<int>(var));
}

// Tells the script how far back the conflict went. Choices are examined oldest first up to the
// first that is unassigned again. With previous choices 2, -5, 7 and only 7 undone, the script
// gets onConflict(-5). If variable 5 has become true instead, it gets onChoiceContradictory(-5)
// and no onConflict.
void ExternalHeuristic::onConflict()
{
    if(minisatHeuristic != nullptr) minisatHeuristic->onConflict();
    // The rest of the script's list was meant for the assignment before the conflict, so the next
    // decision asks the script again, whether or not it defines onConflict.
    choices.clear();
    // For a script without onConflict, previousChoices is not trimmed here, and a choice the
    // conflict turned false is not reported from here either.
    if(!check_onConflict) return;
    Literal lastAssigned = Literal::null;
    unsigned i = 0;
    for(; i < previousChoices.size(); ++i) {
        Literal choice = previousChoices[i];
        if(solver.isUndefined(choice.getVariable())) break;
        if(!ignorePolarity && solver.isFalse(choice)) {
            interpreter->callVoidMethod("onChoiceContradictory", choice.getId());
            // i is the number of leading choices that still hold; the contradicted one and those
            // after it no longer count.
            previousChoices.shrink(i);
            return;
        }
        lastAssigned = choice;
    }
    // 0 stands for no choice left: either none was recorded or the oldest one is already undone.
    interpreter->callVoidMethod("onConflict", lastAssigned == Literal::null ? 0 : lastAssigned.getId());
    previousChoices.shrink(i);
}

void ExternalHeuristic::onLitInvolvedInConflict(Literal lit)
{
    if(check_onLitInvolvedInConflict) interpreter->callVoidMethod("onLitInvolvedInConflict", lit.getId());
    if(minisatHeuristic != nullptr) minisatHeuristic->onLitInvolvedInConflict(lit);
}

void ExternalHeuristic::clauseParameters(unsigned lbd, const Clause* clause, Vector<int>& parameters) const
{
    // The layout is lbd, size, then the literals, each a separate argument: lbd 2 with the clause
    // 3, -4, 9 becomes (2, 3, 3, -4, 9). The script function therefore has to accept a varying
    // number of arguments.
    parameters.push_back(static_cast<int>(lbd));
    parameters.push_back(static_cast<int>(clause->size()));
    for(unsigned i = 0; i < clause->size(); ++i) parameters.push_back((*clause)[i].getId());
}

void ExternalHeuristic::onLearningClause(unsigned lbd, const Clause* clause)
{
    if(!check_onLearningClause) return;
    Vector<int> parameters;
    clauseParameters(lbd, clause, parameters);
    interpreter->callVoidMethod("onLearningClause", parameters);
}

void ExternalHeuristic::onLitAtLevelZero(Literal lit)
{
    if(check_onLitAtLevelZero) interpreter->callVoidMethod("onLitAtLevelZero", lit.getId());
}

void ExternalHeuristic::onLitInImportantClause(Literal lit)
{
    if(check_onLitInImportantClause) interpreter->callVoidMethod("onLitInImportantClause", lit.getId());
    if(minisatHeuristic != nullptr) minisatHeuristic->onLitInImportantClause(lit);
}

void ExternalHeuristic::onNewClause(const Clause* clause)
{
    if(!check_onNewClause) return;
    Vector<int> parameters;
    // Only the literals are sent, without the lbd and size that clauseParameters puts in front.
    for(unsigned i = 0; i < clause->size(); ++i) parameters.push_back((*clause)[i].getId());
    interpreter->callVoidMethod("onNewClause", parameters);
}

void ExternalHeuristic::onNewBinaryClause(Literal first, Literal second)
{
    // Binary clauses reach the same script function as longer ones, in the same form, so the
    // script cannot tell the two events apart.
    if(check_onNewClause) interpreter->callVoidMethod("onNewClause", first.getId(), second.getId());
}

void ExternalHeuristic::onStartingSolver(unsigned nVars, unsigned nClauses)
{
    if(check_onStartingSolver)
        interpreter->callVoidMethod("onStartingSolver", static_cast<int>(nVars), static_cast<int>(nClauses));
}

void ExternalHeuristic::onDeletion()
{
    if(check_onDeletion) interpreter->callVoidMethod("onDeletion");
}

void ExternalHeuristic::onRestart()
{
    if(check_onRestart) interpreter->callVoidMethod("onRestart");
    // The literals not yet reported stay: those of level 0 and of the
    // assumption levels survive the restart, and the next report passes on
    // only the literals still true.
    choices.clear();
    previousChoices.clear();
}

void ExternalHeuristic::onAnswerSet()
{
    if(!check_onAnswerSet) return;
    Vector<int> model;
    for(Var v = 1; v < solver.numberOfVariables(); ++v)
        model.push_back(solver.isTrue(v) ? static_cast<int>(v) : -static_cast<int>(v));
    interpreter->callVoidMethod("onAnswerSet", model);
}

void ExternalHeuristic::onVarUndefined(Var var)
{
    if(check_onVarUndefined) interpreter->callVoidMethod("onVariableUndefined", static_cast<int>(var));
    if(minisatHeuristic != nullptr) minisatHeuristic->onVarUndefined(var);
}

void ExternalHeuristic::onUnfoundedSet(const Vector<Var>& unfoundedSet)
{
    if(!check_onUnfoundedSet) return;
    Vector<int> parameters;
    for(unsigned i = 0; i < unfoundedSet.size(); ++i) parameters.push_back(static_cast<int>(unfoundedSet[i]));
    interpreter->callVoidMethod("onUnfoundedSet", parameters);
}

void ExternalHeuristic::onLoopFormula(const Clause* clause)
{
    if(!check_onLoopFormula) return;
    Vector<int> parameters;
    // Same argument layout as onLearningClause, with the lbd taken from the clause itself.
    clauseParameters(clause->lbd(), clause, parameters);
    interpreter->callVoidMethod("onLoopFormula", parameters);
}

// ---------------------------------------------------------------- decisions

void ExternalHeuristic::choiceVars()
{
    // onLitTrue only appends, and backtracking may have undone some of these literals since, so
    // each is tested again: 3, -6, 8 with 8 undone is sent as (3, -6). A literal undone and made
    // true again in between is sent twice. If none is still true, the function is called without
    // arguments.
    if(check_onLitsTrue && !interpretationToSend.empty()) {
        Vector<int> stillTrue;
        for(unsigned i = 0; i < interpretationToSend.size(); ++i)
            if(solver.isTrue(Literal::createLiteralFromInt(interpretationToSend[i])))
                stillTrue.push_back(interpretationToSend[i]);
        interpreter->callVoidMethod("onLiteralsTrue", stillTrue);
        interpretationToSend.clear();
    }

    Vector<int> parameters;
    // With partialInterpretation defined, choiceVars receives the assigned variables as signed
    // integers; otherwise it is called without arguments.
    if(check_partialInterpretation)
        for(Var v = 1; v < solver.numberOfVariables(); ++v)
            if(!solver.isUndefined(v) && !solver.hasBeenEliminated(v))
                parameters.push_back(solver.isTrue(v) ? static_cast<int>(v) : -static_cast<int>(v));
    // callListMethod appends, so choices has to be empty on entry; makeAChoiceProtected calls this
    // method only then.
    interpreter->callListMethod("choiceVars", parameters, choices);
    // A script must answer with at least one integer, so returning None or an empty list ends the
    // run.
    if(choices.empty()) malformed("choiceVars");

    // choices[0] is the last integer of the script's list: 0 makes the
    // list a command, whose code is the integer before the 0.
    if(choices[0] != 0) return;
    // As the script writes them, [1, 0] is a restart, [20, 2, 0] grants 20 fallback decisions, [5,
    // 3, 0] unrolls variable 5 and [4, 0] ends the search. A lone [0] has no code, becomes -1 and
    // is malformed. The command stays in choices until whoever carries it out clears it.
    unsigned length = choices.size();
    int64_t code = length >= 2 ? choices[1] : -1;
    if((code == DO_RESTART || code == TRIGGER_INCOHERENCE) && length == 2)
        status = static_cast<unsigned>(code);
    else if(code == FALLBACK_HEURISTIC && length == 3) {
        // INT_MAX steps are the rest of the run.
        numberOfFallbackSteps = choices[2] >= 1 && choices[2] < INT_MAX ? static_cast<unsigned>(choices[2]) : INT_MAX;
        status = FALLBACK_HEURISTIC;
    }
    else if(code == UNROLL && length == 3) {
        // Kept at full width, because unroll does the range check and names the original number in
        // its message.
        unrollVariable = choices[2];
        status = UNROLL;
    }
    else
        malformed("choiceVars");
}

Literal ExternalHeuristic::takeChoice()
{
    while(!choices.empty()) {
        // The back is the first element the script wrote: [3, -7, 2] is stored as 2, -7, 3 and
        // tried as 3, -7, 2.
        int64_t x = choices.back();
        choices.pop_back();
        // A 0 anywhere but at the end of the script's list is not a command and ends the run here:
        // [0, 4] fails on variable 0.
        Var v = checkedVariable(x);
        if(solver.hasBeenEliminated(v)) continue;
        Literal lit = scriptLiteral(x);
        // Recorded even when the literal is already true, so that onConflict can still report it.
        // Choices on eliminated variables are left out.
        previousChoices.push_back(lit);
        if(solver.isUndefined(v)) return lit;
        // A choice that already holds needs no decision. With ignorePolarity, neither does one
        // whose variable has the opposite value.
        if(ignorePolarity || solver.isTrue(lit)) continue;
        interpreter->callVoidMethod("onChoiceContradictory", lit.getId());
        // One contradicted choice discards the rest of the list as well, so the script answers
        // anew with the contradiction known to it.
        emptyLists();
        return Literal::null;
    }
    // Null only means that nothing is left to try. The caller asks the script again at once,
    // within the same decision.
    return Literal::null;
}

Literal ExternalHeuristic::unroll()
{
    // The variable is read as an unsigned 32-bit number (-1 is 4294967295);
    // a wider integer is named as the script gave it.
    uint32_t v;
    if(!unsigned32(unrollVariable, v))
        ErrorMessage::errorGeneric("Cannot unroll variable " + std::to_string(unrollVariable) + ", it does not exist.");
    // The sign is not dropped here as it is for choices: -7 becomes 4294967289 and is refused as
    // out of range.
    if(v == 0 || v >= solver.numberOfVariables())
        ErrorMessage::errorGeneric("Cannot unroll variable " + std::to_string(v) + ", it does not exist.");
    solver.unrollVariable(v);
    unrollVariable = 0;
    // Unrolling may have undone the newest choices, so they are popped from the back until one is
    // still assigned. As in onConflict, this is done only for scripts that define onConflict.
    if(check_onConflict)
        while(!previousChoices.empty() && solver.isUndefined(previousChoices.back().getVariable()))
            previousChoices.pop_back();
    // The command still sits in choices and has to go before the next decision, or its numbers
    // would be taken for literals.
    choices.clear();
    status = CHOICE;
    if(minisatHeuristic == nullptr)
        ErrorMessage::errorGeneric("There are no other choices, maybe you want to add a fallback heuristic.");
    std::cerr << "Warning: using default heuristic.\n" << std::flush;
    // The decision after an unroll belongs to the fallback, not the script. It uses up no granted
    // step and is not recorded in previousChoices.
    return minisatHeuristic->makeAChoice();
}

Literal ExternalHeuristic::makeAChoiceProtected()
{
    while(true) {
        // Granted steps come before anything the script has pending, one for each decision. With
        // 20 granted, the decision that received the command uses the first and 19 later ones
        // follow.
        if(minisatHeuristic != nullptr && numberOfFallbackSteps > 0) {
            --numberOfFallbackSteps;
            return minisatHeuristic->makeAChoice();
        }
        bool toFallback = false;
        while(!toFallback) {
            // A list left over from an earlier decision is continued; the script is asked only
            // once it has run out.
            if(choices.empty()) choiceVars();
            switch(status) {
                case CHOICE: {
                    Literal lit = takeChoice();
                    if(lit != Literal::null) return lit;
                    break;
                }
                case DO_RESTART:
                    solver.doRestart();
                    status = CHOICE;
                    // Without this, the command 0, 1 would remain in choices and, with status back
                    // at CHOICE, 1 would be decided as a literal. No literal is returned after the
                    // restart: the loop goes on and asks the script again.
                    emptyLists();
                    break;
                case FALLBACK_HEURISTIC:
                    if(minisatHeuristic == nullptr)
                        ErrorMessage::errorGeneric("Fallback heuristic has not been initialized. Please, add the "
                                                   "fallback method in your script.");
                    status = CHOICE;
                    emptyLists();
                    // Leaves the inner loop. The outer one then finds at least one granted step
                    // and returns the fallback's choice.
                    toFallback = true;
                    break;
                case TRIGGER_INCOHERENCE:
                    status = CHOICE;
                    emptyLists();
                    // This null leaves the method and carries the script's wish to end the search,
                    // whereas a null from takeChoice stays inside the loop.
                    return Literal::null;
                // Only UNROLL gets here, since choiceVars stores no other code in status.
                default:
                    return unroll();
            }
        }
    }
}
