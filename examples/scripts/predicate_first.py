"""A decision heuristic for dorv-script: decide the atoms of one predicate
first (queen/2 here), each false first; once they are all assigned, leave one
decision at a time to the built-in activity heuristic.

    cd examples/scripts && gringo -o smodels queens.lp | \
        ../../build/dorv-script --heuristic-interpreter=python --heuristic-scriptname=predicate_first -n 0
"""

PREFIX = "queen("

# The variables of the predicate's atoms, in the order of the symbol table.
atoms = []


def addedVarName(var, name):
    # Called once for every named atom while the program is read.
    if name.startswith(PREFIX):
        atoms.append(var)


def partialInterpretation():
    # Never called: defining it makes choiceVars receive the assigned
    # variables, v when true and -v when false.
    pass


def fallback():
    # Never called: defining it sets up the activity heuristic that the
    # command [n, 2, 0] hands decisions to.
    pass


def choiceVars(*interpretation):
    assigned = {abs(lit) for lit in interpretation}
    open_atoms = [v for v in atoms if v not in assigned]
    if open_atoms:
        # Literals to decide, first element first: every open atom, false.
        return [-v for v in open_atoms]
    # Every atom of the predicate is assigned: one decision of the fallback,
    # then this function is asked again.
    return [1, 2, 0]


def onChoiceContradictory(choice):
    # A literal of the last list was false by the time it came to be decided
    # (propagation of earlier decisions made its atom true).  The heuristic
    # is asked again at once; the next call gets the new interpretation.
    pass
