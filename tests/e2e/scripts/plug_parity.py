"""Plug-in: the number of true atoms among those named in the configuration
(DORV_CFG_plug_parity {"atoms": [...], "parity": p}) is p modulo 2.  It
watches both literals of every atom; when one atom is left open it decides
it, and when none is, a wrong parity makes the last one false again; the
reason is the value of every other atom, level-0 ones included."""
import plugcheck

cfg = plugcheck.config(__name__)
names = set(cfg.get("atoms", []))
parity = cfg.get("parity", 0)
state = plugcheck.Tracker("parity", cfg.get("log", False))
group = []
value = {}         # variable -> its literal that is true
reason = []


def addedVarName(var, name):
    state.addedVarName(var, name)
    if name in names:
        group.append(var)


def onLitAtLevelZero(lit):
    state.onLitAtLevelZero(lit)


def fixed(v):
    return v if v in state.levelZero else -v if -v in state.levelZero else None


def getLiterals(numberOfVariables):
    return state.watch(group + [-v for v in group])


def getAtomsToFreeze():
    return list(group)


def onLiteralTrue(lit, position):
    global reason
    state.onLiteralTrue(lit, position)
    value[abs(lit)] = lit
    for v in group:
        if fixed(v) is not None:
            value[v] = fixed(v)
    open_ = [v for v in group if v not in value]
    if len(open_) > 1:
        return [0]
    odd = sum(1 for v in group if value.get(v, 0) > 0) % 2
    if len(open_) == 1:
        u = open_[0]
        reason = [-value[v] for v in group if v != u]
        return [u if odd != parity else -u]
    if odd != parity:
        reason = [-value[v] for v in group if v != abs(lit)]
        return [-lit]
    return [0]


def getReason():
    return reason


def onLiteralsUndefined(*lits):
    state.onLiteralsUndefined(lits)
    for lit in lits:
        if fixed(abs(lit)) is None:
            value.pop(abs(lit), None)


def isProgramIncoherent():
    values = {v: fixed(v) for v in group}
    if all(x is not None for x in values.values()):
        return 1 if sum(1 for x in values.values() if x > 0) % 2 != parity else 0
    return 0
