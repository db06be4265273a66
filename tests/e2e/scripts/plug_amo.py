"""Plug-in: at most one atom whose name starts with a prefix (DORV_CFG_plug_amo
"prefix", "p(" by default) is true.  When one becomes true every other one
is made false, with the reason that the first one is true."""
import plugcheck

cfg = plugcheck.config(__name__)
prefix = cfg.get("prefix", "p(")
state = plugcheck.Tracker("amo", cfg.get("log", False))
group = []
reason = []


def addedVarName(var, name):
    state.addedVarName(var, name)
    if name.startswith(prefix):
        group.append(var)


def onLitAtLevelZero(lit):
    state.onLitAtLevelZero(lit)


def getLiterals(numberOfVariables):
    if any(v > numberOfVariables for v in group):
        plugcheck.fail("amo", "variables", group, "beyond", numberOfVariables)
    return state.watch(group)


def getAtomsToFreeze():
    return list(group)


def onLiteralTrue(lit, position):
    global reason
    state.onLiteralTrue(lit, position)
    others = [-v for v in group if v != lit and -v not in state.true]
    if not others:
        return [0]
    reason = [-lit]
    return others


def getReason():
    return reason


def onLiteralsUndefined(*lits):
    state.onLiteralsUndefined(lits)


def isProgramIncoherent():
    # Atoms true before the watches were attached were never reported.
    return 1 if len([v for v in group if v in state.levelZero]) > 1 else 0
