"""Restarts at the first decision request, then decides the first free
variable positive, and gives up when it sees none free."""
N = [0]
calls = [0]


def onStartingSolver(n, c):
    N[0] = n


def partialInterpretation():
    pass


def choiceVars(*interp):
    calls[0] += 1
    if calls[0] == 1:
        return [1, 0]
    seen = {abs(x) for x in interp}
    for v in range(1, N[0] + 1):
        if v not in seen:
            return [v]
    return [4, 0]


def onChoiceContradictory(x):
    pass
