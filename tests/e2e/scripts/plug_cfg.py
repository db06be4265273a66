"""A configurable plug-in for the end-to-end tests (DORV_CFG_<module name>):
  watch       the answer of getLiterals
  freeze      the answer of getAtomsToFreeze
  answers     answers of onLiteralTrue by the literal (keys are texts; a text
              value is evaluated, so "0" or "[0]" can be given)
  reason      the answer of getReason
  incoherent  define isProgramIncoherent with this answer (a text is evaluated)
  omit        names of functions to remove
  raise       names of functions that raise an exception after their work
  log         write every event as an "EV <module>" line on standard error
  shared      import the module shared_counter and report its count
"""
import plugcheck

_name = __name__
cfg = plugcheck.config(_name)
state = plugcheck.Tracker(_name, cfg.get("log", False))


def _value(x):
    return eval(x) if isinstance(x, str) else x


def addedVarName(var, name):
    state.addedVarName(var, name)


def onLitAtLevelZero(lit):
    state.onLitAtLevelZero(lit)


def onAtomElimination(var):
    state.event("onAtomElimination", var)


def getLiterals(n):
    state.event("getLiterals", n)
    return state.watch(cfg.get("watch", []))


def getAtomsToFreeze():
    state.event("getAtomsToFreeze")
    return _value(cfg.get("freeze", []))


def onLiteralTrue(lit, position):
    state.onLiteralTrue(lit, position)
    return _value(cfg.get("answers", {}).get(str(lit), "[0]"))


def getReason():
    state.event("getReason")
    return _value(cfg.get("reason", []))


def onLiteralsUndefined(*lits):
    state.onLiteralsUndefined(lits)


def isProgramIncoherent():
    state.event("isProgramIncoherent")
    return _value(cfg["incoherent"])


if "incoherent" not in cfg:
    del isProgramIncoherent
for _f in cfg.get("omit", []):
    del globals()[_f]
for _f in cfg.get("raise", []):
    globals()[_f] = plugcheck.raising(globals()[_f])
if cfg.get("shared"):
    import shared_counter
    shared_counter.count += 1
    print("SHARED", _name, shared_counter.count, file=plugcheck.sys.stderr, flush=True)
