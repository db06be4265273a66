"""A configurable decision heuristic for the end-to-end tests.

The configuration is a JSON object in the environment variable
DORV_CFG_heur_scripted:
  responses  answers of the first choiceVars calls, in order (a string is
             evaluated, so "[1, None, 2.0, 3]" or "True" can be given)
  order      "first" (default): the first unassigned variable; "seeded": a
             random permutation and random signs from the seed "seed"
  sign       sign of the default choices (-1 by default)
  polarity   "contradictory" (default) or "ignore": which of the two exclusive
             functions exists
  fallback   define the function "fallback"
  initFallback, factorFallback, signFallback, onFinishedParsing: define the
             function, answering the given list
  omit       names of functions to remove
  log        write every event as an "EV" line on standard error
  raise      names of functions that raise an exception after their work
  forget     names of functions to remove after the first choiceVars call
  list       answer with a full list of choices (every variable in the
             order) instead of one choice
  exhausted  the answer when no variable of the order is free (variables
             the algorithms add later are not in it): [4, 0] (give up) by
             default, [1, 2, 0] hands one decision to the fallback
The heuristic follows the assignment through the events and compares it with
the partial interpretation of every choiceVars call, and checks every answer
set against the clauses it was told about; a difference is written as a
"CHECKFAIL" line on standard error.  Each answer set is also written as a
"MODEL" line with the names of its true atoms.
"""
import json
import os
import random
import sys

import plugcheck

cfg = json.loads(os.environ.get("DORV_CFG_heur_scripted", "{}"))
responses = list(cfg.get("responses", []))
names = {}
assigned = {}          # variable -> +1 / -1, as told by the events
levelZero = set()
eliminated = set()     # choices of these variables are skipped
numberOfVariables = [0]
preference = {}        # variable -> preferred signed literal
calls = {"choiceVars": 0}
clauses = []           # input and learned clauses so far


def log(*args):
    if cfg.get("log"):
        print("EV", *args, file=sys.stderr, flush=True)


def fail(*args):
    print("CHECKFAIL", *args, file=sys.stderr, flush=True)


def order():
    n = numberOfVariables[0]
    variables = list(range(1, n + 1))
    if cfg.get("order") == "seeded":
        rng = random.Random(cfg.get("seed", 0))
        rng.shuffle(variables)
        return [v if rng.random() < 0.5 else -v for v in variables]
    sign = cfg.get("sign", -1)
    return [sign * v for v in variables]


def preferred(v):
    return preference.get(v, v * cfg.get("sign", -1))


def addedVarName(var, name):
    log("addedVarName", var, name)
    names[var] = name


def onStartingParsing():
    log("onStartingParsing")


def onFinishedParsing():
    log("onFinishedParsing")
    return cfg.get("onFinishedParsing", [])


def onStartingSimplifications():
    log("onStartingSimplifications")


def onFinishedSimplifications():
    log("onFinishedSimplifications")


def onVariableElimination(var):
    log("onVariableElimination", var)
    eliminated.add(var)


def onStartingSolver(nVars, nClauses):
    log("onStartingSolver", nVars, nClauses)
    numberOfVariables[0] = nVars
    for lit in order():
        preference[abs(lit)] = lit


def onLitAtLevelZero(lit):
    log("onLitAtLevelZero", lit)
    levelZero.add(lit)


def onLiteralsTrue(*lits):
    log("onLiteralsTrue", *lits)
    for lit in lits:
        if abs(lit) in assigned and assigned[abs(lit)] != (1 if lit > 0 else -1):
            fail("onLiteralsTrue", lit, "while its complement is true")
        assigned[abs(lit)] = 1 if lit > 0 else -1


def onVariableUndefined(var):
    log("onVariableUndefined", var)
    if any(abs(l) == var for l in levelZero):
        fail("level-0 variable", var, "undefined")
    assigned.pop(var, None)


def partialInterpretation():
    pass


def choiceVars(*interpretation):
    calls["choiceVars"] += 1
    log("choiceVars", *interpretation)
    mine = sorted(v * s for v, s in assigned.items())
    if "onLiteralsTrue" in globals() and "partialInterpretation" in globals() and sorted(interpretation) != mine:
        fail("partial interpretation", sorted(interpretation), "events", mine)
    if calls["choiceVars"] == 1:
        for name in cfg.get("forget", []):
            del globals()[name]
    if responses:
        r = responses.pop(0)
        return eval(r) if isinstance(r, str) else r
    known = {abs(x) for x in interpretation} | eliminated
    free = [lit for lit in order() if abs(lit) not in known]
    if cfg.get("list"):
        return [preferred(abs(lit)) for lit in order()]
    return [preferred(abs(free[0]))] if free else cfg.get("exhausted", [4, 0])


def onChoiceContradictory(choice):
    log("onChoiceContradictory", choice)
    preference[abs(choice)] = -choice


def ignorePolarity():
    pass


def fallback():
    pass


def initFallback():
    return cfg["initFallback"]


def factorFallback():
    return cfg["factorFallback"]


def signFallback():
    return cfg["signFallback"]


def onConflict(choice):
    log("onConflict", choice)


def onLitInvolvedInConflict(lit):
    log("onLitInvolvedInConflict", lit)


def onLearningClause(lbd, size, *lits):
    log("onLearningClause", lbd, size, *lits)
    if size != len(lits):
        fail("learned clause of size", size, "with", len(lits), "literals")
    clauses.append(lits)


def onLitInImportantClause(lit):
    log("onLitInImportantClause", lit)


def onNewClause(*lits):
    log("onNewClause", *lits)
    clauses.append(lits)


def onRestart():
    log("onRestart")


def onDeletion():
    log("onDeletion")


def onAnswerSet(*model):
    log("onAnswerSet", *model)
    if [abs(x) for x in model] != list(range(1, len(model) + 1)):
        fail("answer set", model)
    true = set(model)
    for c in clauses:
        if not any(lit in true for lit in c):
            fail("answer set", model, "violates clause", c)
    print("MODEL", " ".join(sorted(names[x] for x in model if x > 0 and x in names and names[x])),
          file=sys.stderr, flush=True)


def onUnfoundedSet(*variables):
    log("onUnfoundedSet", *variables)


def onLoopFormula(lbd, size, *lits):
    log("onLoopFormula", lbd, size, *lits)
    if size != len(lits):
        fail("loop formula of size", size, "with", len(lits), "literals")


for name in ["fallback", "initFallback", "factorFallback", "signFallback"]:
    if name not in cfg:
        del globals()[name]
if "onFinishedParsing" not in cfg and not cfg.get("log"):
    del onFinishedParsing
del globals()["ignorePolarity" if cfg.get("polarity", "contradictory") == "contradictory" else "onChoiceContradictory"]
for name in cfg.get("omit", []):
    del globals()[name]
for name in cfg.get("raise", []):
    globals()[name] = plugcheck.raising(globals()[name])
if cfg.get("shared"):
    import shared_counter
    shared_counter.count += 1
    print("SHARED", __name__, shared_counter.count, file=sys.stderr, flush=True)
