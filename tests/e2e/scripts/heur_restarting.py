"""A decision heuristic that sends the engine back and may give up, for the
end-to-end tests.  The configuration is a JSON object in the environment
variable DORV_CFG_heur_restarting:
  restart  ask for a restart ([1, 0]) at every other request, as long as a
           conflict came since the last restart, so that the search still
           makes progress (default true)
  giveUpAt give up ([4, 0]) at this request (counted from 1; 0 never)
  seed     order and signs of the choices
Between restarts it answers with every free variable it knows of (from the
clauses, the names and the partial interpretations it is told), in a seeded
order with seeded signs, and hands single decisions to the fallback when
none is left.  It ignores the polarity of its choices, so an assigned one is
skipped.
"""
import json
import os
import random

cfg = json.loads(os.environ.get("DORV_CFG_heur_restarting", "{}"))
seed = cfg.get("seed", 0)
requests = [0]
conflictSinceRestart = [True]
known = set()
eliminated = set()


def rank(v):
    return random.Random(seed * 100003 + v).random()


def literal(v):
    return v if random.Random(seed * 7919 + v).random() < 0.5 else -v


def onStartingSolver(nVars, nClauses):
    known.update(range(1, nVars + 1))


def addedVarName(var, name):
    known.add(var)


def onNewClause(*lits):
    known.update(abs(x) for x in lits)


def onVariableElimination(var):
    eliminated.add(var)


def onConflict(choice):
    conflictSinceRestart[0] = True


def partialInterpretation():
    pass


def choiceVars(*interpretation):
    requests[0] += 1
    if requests[0] == cfg.get("giveUpAt", 0):
        return [4, 0]
    if cfg.get("restart", True) and requests[0] % 2 == 1 and conflictSinceRestart[0]:
        conflictSinceRestart[0] = False
        return [1, 0]
    assigned = {abs(x) for x in interpretation}
    known.update(assigned)
    free = sorted((v for v in known if v not in assigned and v not in eliminated), key=rank)
    return [literal(v) for v in free] if free else [1, 2, 0]


def ignorePolarity():
    pass


def fallback():
    pass
