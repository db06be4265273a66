"""A heuristic that decides the first named variable the partial
interpretation does not hold, positive, and leaves one decision to the
fallback when every named variable is assigned."""
names = []


def addedVarName(var, name):
    names.append(var)


def partialInterpretation():
    pass


def fallback():
    pass


def choiceVars(*interpretation):
    assigned = {abs(x) for x in interpretation}
    for var in sorted(names):
        if var not in assigned:
            return [var]
    return [1, 2, 0]


def onChoiceContradictory(choice):
    pass
