"""Plug-in: at most k of the atoms named in the configuration
(DORV_CFG_plug_at_most {"atoms": [...], "k": k}) are true.  When k of them
are true the others are made false, with those k as the reason; a further
one that becomes true is made false again, with k of the others as the
reason.  Atoms true at level 0 count from the start, so a reason may lie
wholly at level 0."""
import plugcheck

cfg = plugcheck.config(__name__)
names = set(cfg.get("atoms", []))
k = cfg.get("k", 1)
state = plugcheck.Tracker("atmost", cfg.get("log", False))
group = []
true = []          # group atoms reported true above level 0, in order
reason = []


def addedVarName(var, name):
    state.addedVarName(var, name)
    if name in names:
        group.append(var)


def onLitAtLevelZero(lit):
    state.onLitAtLevelZero(lit)


def getLiterals(numberOfVariables):
    return state.watch(group)


def getAtomsToFreeze():
    return list(group)


def current():
    return [v for v in group if v in state.levelZero and v not in true] + list(true)


def onLiteralTrue(lit, position):
    global reason
    state.onLiteralTrue(lit, position)
    if lit not in true:
        true.append(lit)
    c = current()
    if len(c) > k:
        reason = [-v for v in c if v != lit][:k]
        return [-lit]
    if len(c) == k:
        others = [-v for v in group if v not in c and -v not in state.levelZero]
        if others:
            reason = [-v for v in c]
            return others
    return [0]


def getReason():
    return reason


def onLiteralsUndefined(*lits):
    state.onLiteralsUndefined(lits)
    for lit in lits:
        if lit in true:
            true.remove(lit)


def isProgramIncoherent():
    return 1 if len([v for v in group if v in state.levelZero]) > k else 0
