"""Shared part of the test plug-ins (and of the test heuristic): the
configuration, the raising functions, the assignment as the
events tell it, and the checks of the events against each other."""
import json
import os
import sys


def config(module):
    return json.loads(os.environ.get("DORV_CFG_" + module, "{}"))


def fail(*args):
    print("CHECKFAIL", *args, file=sys.stderr, flush=True)


def raising(function):
    """The function made to raise an exception after its work."""
    def wrapper(*args):
        function(*args)
        raise ValueError("raised on purpose by " + function.__name__)
    return wrapper


class Tracker:
    """The literals a plug-in knows to be true: level-0 literals and watched
    literals reported by onLiteralTrue, until they are reported undefined."""

    def __init__(self, tag, log=False):
        self.tag, self.log = tag, log
        self.names = {}
        self.watched = []
        self.true = set()
        self.levelZero = set()

    def event(self, *args):
        if self.log:
            print("EV", self.tag, *args, file=sys.stderr, flush=True)

    def addedVarName(self, var, name):
        self.event("addedVarName", var, name)
        self.names[var] = name

    def onLitAtLevelZero(self, lit):
        self.event("onLitAtLevelZero", lit)
        self.levelZero.add(lit)
        self.true.add(lit)

    def watch(self, literals):
        self.watched = list(literals)
        return list(literals)

    def onLiteralTrue(self, lit, position):
        self.event("onLiteralTrue", lit, position)
        # The script's list [l1, ..., lm] gives lm position 0.
        if not 0 <= position < len(self.watched) or self.watched[len(self.watched) - 1 - position] != lit:
            fail(self.tag, "literal", lit, "at position", position, "of", self.watched)
        if -lit in self.true:
            fail(self.tag, "literal", lit, "true while its complement is true")
        self.true.add(lit)

    def onLiteralsUndefined(self, lits):
        self.event("onLiteralsUndefined", *lits)
        for lit in lits:
            if lit in self.levelZero or -lit in self.levelZero:
                fail(self.tag, "level-0 literal", lit, "undefined")
            self.true.discard(lit)
            self.true.discard(-lit)
