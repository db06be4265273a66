"""Plug-in: no atom named in the configuration (DORV_CFG_plug_never "atoms",
["a"] by default) is true.  When one becomes true the plug-in infers its
complement with an empty reason: a fact of the program, whatever the level
at which it is reported."""
import plugcheck

cfg = plugcheck.config(__name__)
names = set(cfg.get("atoms", ["a"]))
state = plugcheck.Tracker("never", cfg.get("log", False))
forbidden = []


def addedVarName(var, name):
    state.addedVarName(var, name)
    if name in names:
        forbidden.append(var)


def onLitAtLevelZero(lit):
    state.onLitAtLevelZero(lit)


def getLiterals(numberOfVariables):
    return state.watch(forbidden)


def getAtomsToFreeze():
    return list(forbidden)


def onLiteralTrue(lit, position):
    state.onLiteralTrue(lit, position)
    return [-lit]


def getReason():
    return []


def onLiteralsUndefined(*lits):
    state.onLiteralsUndefined(lits)


def isProgramIncoherent():
    # Atoms true before the watches were attached were never reported.
    return 1 if any(v in state.levelZero for v in forbidden) else 0
