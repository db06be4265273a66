"""A heuristic defining both exclusive functions."""


def choiceVars():
    return [2]


def onChoiceContradictory(choice):
    pass


def ignorePolarity():
    pass
