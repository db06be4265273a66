"""A plug-in propagator for dorv-script: at most K atoms of one predicate
(pick/1 here) are true.  When the K-th becomes true, every other atom of the
group is made false; the reason of each such inference is that those K atoms
are true.

    cd examples/scripts && gringo -o smodels pick.lp | \
        ../../build/dorv-script --plugins-interpreter=python --plugins-files=at_most_k -n 0
"""

PREFIX = "pick("
K = 2

# The group's variables, and those of them that are true now.
group = []
true = set()
# The reason of the last inference: the true atoms, as false literals.
reason = []


def addedVarName(var, name):
    # Called once for every named atom while the program is read.
    if name.startswith(PREFIX):
        group.append(var)


def getLiterals(numberOfVariables):
    # The literals to watch: onLiteralTrue hears when one becomes true.
    return list(group)


def getAtomsToFreeze():
    # Variables the preprocessor must keep: every one this plug-in infers
    # (the watched ones are kept anyway).
    return list(group)


def isProgramIncoherent():
    # 0: nothing against the program before the search.
    return 0


def onLiteralTrue(lit, position):
    true.add(lit)
    if len(true) < K:
        # Nothing to infer; [0] asks to hear when lit is undone.
        return [0]
    global reason
    reason = [-v for v in true]
    # Literals to make true (here: false atoms).  One that is true already
    # is a conflict, explained by the reason.
    return [-v for v in group if v not in true]


def getReason():
    # Asked right after onLiteralTrue has answered literals: the literals
    # that, all false, imply them (here: the K true atoms, negated).
    return reason


def onLiteralsUndefined(*lits):
    # Watched literals that became true and literals that were inferred are
    # undone (an inferred -v comes back as v).
    for lit in lits:
        true.discard(lit)
