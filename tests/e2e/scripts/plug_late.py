"""Plug-in: a(X) implies b(X) for the atoms a(...) and b(...) of the program,
propagated late: the plug-in watches every literal and, when one becomes
true, makes b(X) true for the first a(X) that is true with b(X) not true --
except when the literal is that a(X) itself and b(X) is undefined, which it
leaves to a later call.  The reason (a(X) true) then lies at a lower level
than the current one, so the engine goes back to that level."""
import atexit

import plugcheck

cfg = plugcheck.config(__name__)
state = plugcheck.Tracker("late", cfg.get("log", False))
pairs = []
reason = []
inferences = {"late": 0, "all": 0}


def addedVarName(var, name):
    state.addedVarName(var, name)


def onLitAtLevelZero(lit):
    state.onLitAtLevelZero(lit)


def getLiterals(n):
    byName = {name: v for v, name in state.names.items()}
    for v, name in state.names.items():
        if name.startswith("a(") and "b(" + name[2:] in byName:
            pairs.append((v, byName["b(" + name[2:]]))
    return state.watch([s * v for v in range(1, n + 1) for s in (1, -1)])


def getAtomsToFreeze():
    return []


def onLiteralTrue(lit, position):
    global reason
    state.onLiteralTrue(lit, position)
    for a, b in pairs:
        if a not in state.true or b in state.true:
            continue
        if -b not in state.true and lit == a:
            continue
        reason = [-a]
        inferences["all"] += 1
        if lit != a:
            inferences["late"] += 1
        return [b]
    return [0]


def getReason():
    return reason


def onLiteralsUndefined(*lits):
    state.onLiteralsUndefined(lits)


def isProgramIncoherent():
    # Literals fixed before the watches were attached were never reported.
    return 1 if any(a in state.levelZero and -b in state.levelZero for a, b in pairs) else 0


def onAtomElimination(var):
    plugcheck.fail("late", "variable", var, "eliminated although watched")


@atexit.register
def _report():
    print("LATE", inferences["late"], file=plugcheck.sys.stderr, flush=True)
