#!/usr/bin/env python3
"""Plug-in inferences whose reason lies wholly at level 0 (or is empty),
reported while the engine is above level 0, under the weak-constraint
algorithms.  Such an inference is a fact of the program from then on: the
engine goes back to level 0 for it, in the middle of the propagation of
the literal that woke the plug-in, and the algorithms' assumptions are
decided again.  Each case below ran into it: basic found the same model
for ever, several algorithms printed INCOHERENT after the optimum, mgd
proved a wrong optimum.

Every case runs under each algorithm word and must give clasp's optimum of
the program with the plug-in's constraint written in ASP, with OPTIMUM and
exit code 30, within the timeout."""
import dorvtest as dt
import scripttest
from scripttest import HEURISTIC, plugins

ALGORITHMS = ["oll", "pmres", "opt", "basic", "mgd", "interleaving-choices", "interleaving-restarts"]
TIMEOUT = 30

# {a}. #minimize {5: not a}.  with a never true.
SMALL = "{a}. #minimize {5: not a}.\n"
# Two levels, the lower one paying for a, the higher one paying whatever a is.
TWO_LEVELS = "{a}. #minimize{8@1: a}. #minimize{5@2,x: not a; 5@2,y: a}.\n"
AT_MOST_TWO = """{ a2; a4; a6 }.
a1 :- 4 #sum { 2,a2:a2; 3,na4:not a4; 2,a5:a5; 1,na6:not a6 }, a6, a2.
a3.
a3 :- a6.
a6 :- a3.
:- a5, not a3.
:- a6, a4, a5.
#minimize { 5@1,m0,1 : a2, not a4; 5@1,m1,1 : not a1, not a2; 3@1,m2,1 : not a3, a2; 1@1,m3,1 : not a1, not a6; 3@1,m4,1 : a1, a6 }.
#minimize { 2@2,m0,2 : a4; 3@2,m1,2 : not a6; 4@2,m2,2 : not a3; 6@2,m3,2 : a4 }.
#minimize { 5@3,m0,3 : not a4; 1@3,m1,3 : not a6, a2; 2@3,m2,3 : not a1, a1; 5@3,m3,3 : a4; 5@3,m4,3 : not a6 }.
"""
WITH_PARITY = """{ a4; a8; a5; a9; a6; a2; a7; a3 }.
a8 :- a1.
a7.
a1 :- a7.
#minimize { 2@2,m0,2 : a9; 1@2,m1,2 : a1, not a6 }.
#minimize { 6@3,m0,3 : a7, a2; 5@3,m1,3 : not a9; 6@3,m2,3 : not a9, a6; 4@3,m3,3 : a1, not a4 }.
"""
# a8 and a6 are facts: two of the group are true at level 0.
FACTS_IN_GROUP = """{ a3; a4; a5; a7 }.
a2 :- a7.
a6.
a8.
a3 :- 2 #sum { 2,a4:a4; 3,a2:a2; 2,a5:a5 }.
#minimize { 6@1,m0,1 : not a7, not a8; 6@1,m1,1 : not a4, a1; 4@1,m2,1 : a4, a8; 1@1,m3,1 : not a8 }.
#minimize { 3@2,m0,2 : a8; 4@2,m1,2 : a4, a1; 2@2,m2,2 : a6; 3@2,m3,2 : not a3, not a5; 3@2,m4,2 : a3 }.
"""
UNROLLED = """{ a4; a3; a5; a8; a2; a1; a7 }.
a5 :- a9, a10, a3.
a10 :- a1, not a5.
a2 :- 1 #sum { 3,na9:not a9; 1,a7:a7; 1,a2:a2 }, not a6, not a10, not a10.
a1.
a3 :- { a5; a6; a1; a3 } >= 2.
a8 | a2 :- a2, not a4, a3.
a10.
a2 :- a4.
a4 :- a2.
a2 :- a1, a3.
a1 :- a2.
a3 :- a3, a3, a5.
a6 :- a6, a9.
#minimize { 1@1,m0,1 : a5, not a5; 3@1,m1,1 : a2, not a9 }.
#minimize { 5@2,m0,2 : not a8; 2@2,m1,2 : a8; 4@2,m2,2 : not a5; 3@2,m3,2 : a2, a10; 1@2,m4,2 : a2, a3 }.
"""


def at_most(atoms, k):
    return {"atoms": atoms, "k": k}, ":- #count { %s } > %d.\n" % ("; ".join("%s:%s" % (a, a) for a in atoms), k)


def parity(atoms, p):
    elements = "; ".join("%s:%s" % (a, a) for a in atoms)
    return {"atoms": atoms, "parity": p}, "".join(
        ":- #count { %s } = %d.\n" % (elements, n) for n in range(len(atoms) + 1) if n % 2 != p)


R2_GROUP, R2_ASP = at_most(["a6", "a3", "a1", "a4"], 2)
R3_GROUP, R3_ASP = at_most(["a7", "a9", "a2", "a1", "a4"], 2)
R3_PARITY, R3_PARITY_ASP = parity(["a8", "a1", "a9", "a4"], 0)
R4_GROUP, R4_ASP = at_most(["a3", "a7", "a8", "a6", "a1"], 2)

# A heuristic that only chooses: [10, 9, -8] at its first request (variables
# of the ground program), then the first unassigned variable, positive.
CHOOSING = {"responses": ["[10, 9, -8]"], "sign": 1, "polarity": "ignore"}
# A heuristic that replays restarts ([1, 0]), unrolls ([v, 3, 0]) and choices:
# the unroll [17, 3, 0] goes below the assumption levels of mgd, and the
# plug-in's inference after it lies at level 0.
REPLAY = {"responses": ["[1, 0]", "[2, -6, 13]", "[16, 3, 0]", "[2, -3, -18, -7]", "[2, 7]", "[18, 3, 0]", "[1, 0]",
                        "[1, 0]", "[15, 3, 0]", "[-4, 4]", "[-5, 9, 7]", "[1, 0]", "[-13, 3, -21]", "[-14, -8, 9]",
                        "[17, 3, 0]", "[-10, -18, -12, 9]", "[7, -9]"], "fallback": True,
          # The heuristic's own record of the assignment misses what its
          # restarts keep (the engine empties the buffer of true literals
          # at a restart): it is not compared here.
          "omit": ["onLiteralsTrue"]}
# The engine's warning when the heuristic's unroll hands the decision to the
# fallback.
UNROLL_WARNING = "Warning: using default heuristic.\n"

# name, program, the plug-ins' constraint in ASP, plug-in configurations,
# heuristic configuration or None, algorithm words
CASES = [
    ("never a, one level", SMALL, ":- a.\n", {"plug_never": {}}, None, ALGORITHMS),
    ("never a, two levels", TWO_LEVELS, ":- a.\n", {"plug_never": {}}, None, ALGORITHMS),
    ("at most two, three levels", AT_MOST_TWO, R2_ASP, {"plug_at_most": R2_GROUP}, None, ALGORITHMS),
    ("at most two and a parity", WITH_PARITY, R3_ASP + R3_PARITY_ASP,
     {"plug_at_most": R3_GROUP, "plug_parity": R3_PARITY}, None, ALGORITHMS),
    ("at most two with two facts, choosing heuristic", FACTS_IN_GROUP, R4_ASP, {"plug_at_most": R4_GROUP}, CHOOSING,
     ALGORITHMS),
    ("at most two with two facts", FACTS_IN_GROUP, R4_ASP, {"plug_at_most": R4_GROUP}, None, ALGORITHMS),
    ("never a5", UNROLLED, ":- a5.\n", {"plug_never": {"atoms": ["a5"]}}, None, ALGORITHMS),
    # The replay follows the search of mgd (its variable numbers included).
    ("never a5, replayed unrolls", UNROLLED, ":- a5.\n", {"plug_never": {"atoms": ["a5"]}}, REPLAY, ["mgd"]),
]


def run_case(bin_dir, ground, plugin_cfgs, heuristic_cfg, algorithm):
    args = plugins(*plugin_cfgs) + ("--weakconstraints-algorithm=" + algorithm,)
    configs = dict(plugin_cfgs)
    if heuristic_cfg is not None:
        args = HEURISTIC + args
        configs["heur_scripted"] = heuristic_cfg
    r = scripttest.without_models(scripttest.run_in_time(bin_dir, ground, args, configs, timeout=TIMEOUT))
    if r is not None:
        r.stderr = r.stderr.replace(UNROLL_WARNING, "")
    return r


def main():
    bin_dir = dt.bin_dir_from_args()
    t = dt.Tally("plug-in inferences with level-0 reasons")
    for name, program, constraint, plugin_cfgs, heuristic_cfg, algorithms in CASES:
        expected = dt.clasp_optimum(dt.ground(program + constraint))
        ground = dt.ground(program)
        for algorithm in algorithms:
            r = run_case(bin_dir, ground, plugin_cfgs, heuristic_cfg, algorithm)
            fault = dt.optimum_fault(r, expected)
            if fault is None and dt.gave_up(r):
                fault = "the heuristic gave up"
            t.check(fault is None, "%s, %s: %s%s" % (name, algorithm, fault, "\n" + r.stdout if r else ""))
    t.finish()


if __name__ == "__main__":
    main()
