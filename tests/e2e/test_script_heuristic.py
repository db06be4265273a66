#!/usr/bin/env python3
"""The scripted decision heuristic end to end: random programs solved with
the decisions of a script (in several styles: single choices with the
partial interpretation, whole lists with contradictory choices or ignored
polarity, the fallback heuristic for a while or for good) must give clasp's
answer sets, and the events the script receives must agree with the
assignment and the answer sets; scripts that decide the first variable they
do not see assigned must end with clasp's answer sets (no variable they name
is eliminated); then the answers of choiceVars and the fallback settings,
one by one, on small programs."""
import subprocess

import dorvtest
import gen_nontight
import gen_programs
import scripttest
from scripttest import HEURISTIC

# Five free atoms a..e (numbers 2..6).
FREE = scripttest.smodels(["3 5 2 3 4 5 6 0 0"], {2: "a", 3: "b", 4: "c", 5: "d", 6: "e"})
# {a; b}. :- a, b.
ONE_OF_TWO = scripttest.smodels(["3 2 2 3 0 0", "1 1 2 0 2 3"], {2: "a", 3: "b"})
# {b; c}. a :- b, c.  (a is defined by a gate and can be eliminated)
GATE = scripttest.smodels(["3 2 2 3 0 0", "1 4 2 0 2 3"], {2: "b", 3: "c", 4: "a"})

STYLES = [
    ("seeded choices", lambda seed: {"order": "seeded", "seed": seed}),
    ("lists, contradictory", lambda seed: {"order": "seeded", "seed": seed, "list": True,
                                           "omit": ["partialInterpretation"]}),
    ("lists, ignore polarity", lambda seed: {"order": "seeded", "seed": seed, "list": True,
                                             "polarity": "ignore", "omit": ["partialInterpretation"]}),
    ("fallback for good", lambda seed: {"fallback": True, "responses": ["[0, 2, 0]"]}),
    ("fallback for three", lambda seed: {"fallback": True, "sign": 1, "responses": ["[3, 2, 0]"]}),
    ("restart then choices", lambda seed: {"order": "seeded", "seed": seed, "responses": ["[1, 0]"],
                                           "log": True}),
]


def differential(bin_dir, results):
    seeds = range(12) if dorvtest.quick() else range(60)
    for seed in seeds:
        for generator in (gen_programs.smodels_program, gen_nontight.smodels_program):
            text = generator(seed)
            expected = dorvtest.clasp_answer_sets(text)
            for style, cfg in STYLES:
                what = f"{generator.__module__} seed {seed}, {style}"
                r = scripttest.run(bin_dir, text, HEURISTIC + ("-n", "0"), {"heur_scripted": cfg(seed)})
                models, incoherent = dorvtest.parse_dorv_answer_sets(r.stdout)
                diff = dorvtest.compare_answer_sets(models, incoherent, expected)
                results.check(r.returncode == 0 and diff is None, f"{what}: exit {r.returncode}, {diff}, "
                                                                  f"stderr {r.stderr[-300:]!r}")
                results.check(not scripttest.check_failures(r.stderr),
                              f"{what}: {scripttest.check_failures(r.stderr)[:3]}")
                results.check(sorted(scripttest.models_from_script(r.stderr), key=sorted) ==
                              sorted(models, key=sorted), f"{what}: models told to the script differ")


def run_free(bin_dir, cfg, text=FREE, args=("-n", "0")):
    cfg = dict(cfg, log=True)
    r = scripttest.run(bin_dir, text, HEURISTIC + tuple(args), {"heur_scripted": cfg})
    return r, scripttest.events(r.stderr)


def named(events, name):
    return [e[1:] for e in events if e[0] == name]


def edge_cases(bin_dir, results):
    # The first element of the script's list is decided first, and the rest
    # of the list serves the next decision without a new call.
    r, ev = run_free(bin_dir, {"responses": ["[3, -5]"]})
    first_true = named(ev, "onLiteralsTrue")[:2]
    results.check(first_true == [["-1"], ["3", "-5"]], f"[3, -5]: literals reported {first_true}")
    results.check(named(ev, "choiceVars")[1] == ["-1", "3", "-5"], f"[3, -5]: {named(ev, 'choiceVars')[:2]}")

    # Only integer items count, the list is read from its end; a single
    # integer and True are one choice each.
    cases = [
        ("[4, None, 2.0, 3, [5]]", ["4", "3"]),
        ("5", ["5"]),
        ("True", []),
    ]
    for answer, decided in cases:
        r, ev = run_free(bin_dir, {"responses": [answer]})
        told = named(ev, "onLiteralsTrue")[1] if len(named(ev, "onLiteralsTrue")) > 1 else None
        if decided:
            results.check(told[:len(decided)] == decided, f"answer {answer}: decided {told}")
        else:
            results.check(named(ev, "onChoiceContradictory")[:1] == [["1"]],
                          f"answer {answer}: {named(ev, 'onChoiceContradictory')}")
        models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
        results.check(r.returncode == 0 and len(models) == 32, f"answer {answer}: {len(models)} answer sets")

    # A choice that is already true is skipped; a false one is contradictory
    # unless the polarity is ignored.
    r, ev = run_free(bin_dir, {"responses": ["[2]", "[2, 3]", "[-2, -4]"], "sign": 1})
    results.check(named(ev, "onChoiceContradictory")[:1] == [["-2"]], f"contradictory: {ev[-20:]}")
    r, ev = run_free(bin_dir, {"responses": ["[2]", "[-2, 3]"], "polarity": "ignore"})
    results.check(not named(ev, "onChoiceContradictory") and named(ev, "onLiteralsTrue")[2][:1] == ["3"],
                  f"ignore polarity: {named(ev, 'onLiteralsTrue')[:3]}")

    # Commands.
    # Giving up proves nothing: no verdict, the reason on standard error.
    r, ev = run_free(bin_dir, {"responses": ["[4, 0]"]})
    results.check("INCOHERENT" not in r.stdout and r.returncode == 0 and dorvtest.NO_DECISION in r.stderr,
                  f"[4, 0]: {r.stdout!r}, exit {r.returncode}")
    r, ev = run_free(bin_dir, {"responses": ["[2]", "[3]", "[1, 0]"]})
    calls = named(ev, "choiceVars")
    restart = [i for i, e in enumerate(ev) if e[0] == "onRestart"]
    results.check(len(restart) >= 1 and calls[3] == ["-1"], f"[1, 0]: restart at {restart}, calls {calls[:4]}")
    r, ev = run_free(bin_dir, {"fallback": True, "responses": ["[0, 2, 0]"]})
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(len(named(ev, "choiceVars")) == 1 and len(models) == 32,
                  f"[0, 2, 0]: {len(named(ev, 'choiceVars'))} calls, {len(models)} answer sets")
    # Two decisions of the fallback, then the script again.  The fallback
    # takes its variables in the order its heap was filled: the assigned
    # variable 1 gave its place to the last one.
    r, ev = run_free(bin_dir, {"fallback": True, "responses": ["[2, 2, 0]"]}, args=("-n", "1"))
    results.check(named(ev, "choiceVars")[1] == ["-1", "-5", "-6"], f"[2, 2, 0]: {named(ev, 'choiceVars')[:2]}")

    # Going back to the level before a variable, then the fallback decides.
    r, ev = run_free(bin_dir, {"fallback": True, "responses": ["[2]", "[3]", "[4]", "[3, 3, 0]"]})
    undone = named(ev, "onVariableUndefined")[:2]
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(undone == [["4"], ["3"]] and "Warning: using default heuristic.\n" in r.stderr
                  and len(models) == 32, f"unroll: undone {undone}, {len(models)} answer sets")

    # The fallback's settings decide the first answer set of {a; b}, :- a, b.
    # Without them b (the last variable) comes first, decided false.
    fallback_cases = [
        ({}, set()),
        ({"signFallback": [2, 3]}, {"b"}),
        ({"signFallback": [2, -3]}, {"a"}),
        ({"signFallback": [2, 3], "initFallback": [10, 2]}, {"a"}),
        ({"signFallback": [2, 3], "initFallback": [10, 3, 20, 2]}, {"a"}),
        ({"signFallback": [2, 3], "initFallback": [10, 2, 20, 3]}, {"b"}),
        ({"signFallback": [2, 3], "initFallback": [-1, 2, 10, 3]}, {"a"}),
        ({"signFallback": [2, 3], "initFallback": [1, 2, 1, 3]}, {"b"}),
        ({"signFallback": [2, 3], "initFallback": [1, 2, 1, 3], "factorFallback": [5, 2]}, {"a"}),
        ({"signFallback": [2, 3], "initFallback": [1, 2, 3, 3], "factorFallback": [4, 2]}, {"a"}),
        ({"signFallback": [2, 3], "initFallback": []}, {"b"}),
    ]
    for settings, first in fallback_cases:
        cfg = dict(settings, fallback=True, responses=["[0, 2, 0]"])
        r = scripttest.run(bin_dir, ONE_OF_TWO, HEURISTIC + ("-n", "1"), {"heur_scripted": cfg})
        models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
        results.check(r.returncode == 0 and models == [frozenset(first)], f"fallback {settings}: {models}, {r.stderr[-200:]!r}")

    # A script may name any variable: while it decides, the preprocessor
    # eliminates none, frozen or not.
    for freeze in ([], [-4], [4, 2]):
        r, ev = run_free(bin_dir, {"onFinishedParsing": freeze}, text=GATE)
        results.check(not named(ev, "onVariableElimination"),
                      f"freeze {freeze}: eliminations {named(ev, 'onVariableElimination')}")
        models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
        results.check(sorted(models, key=sorted) == sorted(
            [frozenset(), frozenset({"b"}), frozenset({"c"}), frozenset({"a", "b", "c"})], key=sorted),
            f"freeze {freeze}: {models}")

    # The phases arrive in order, with the names between the start and the
    # end of parsing.
    r, ev = run_free(bin_dir, {}, text=GATE)
    phases = [e[0] for e in ev if e[0] in ("onStartingParsing", "addedVarName", "onFinishedParsing",
                                             "onStartingSimplifications", "onFinishedSimplifications",
                                             "onStartingSolver", "onAnswerSet")]
    expected = (["onStartingParsing"] + ["addedVarName"] * 3 + ["onFinishedParsing", "onStartingSimplifications",
                "onFinishedSimplifications", "onStartingSolver"] + ["onAnswerSet"] * 4)
    results.check(phases == expected, f"phases {phases}")
    results.check(named(ev, "addedVarName") == [["2", "b"], ["3", "c"], ["4", "a"]],
                  f"names {named(ev, 'addedVarName')}")

    # A function that disappears during the run costs its result and
    # nothing else (one that raises ends the run: test_script_errors).
    r, ev = run_free(bin_dir, {"forget": ["onLiteralsTrue", "onVariableUndefined"]})
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(r.returncode == 0 and len(models) == 32 and "Method onLiteralsTrue not found\n" in r.stdout
                  and "Method onVariableUndefined not found\n" in r.stdout, f"forgotten functions: {r.stdout[:300]!r}")


def first_variable_scripts(bin_dir, results):
    """Scripts that decide the first variable they do not see assigned: one
    over the named atoms, one over every variable and unaware of
    eliminations.  Each must end with clasp's answer sets, also on programs
    whose variables the preprocessor would eliminate."""
    scripts = [
        ("first named", ("--heuristic-interpreter=python", "--heuristic-scriptname=heur_first_named"), None),
        ("first of all", HEURISTIC, {"heur_scripted": {"omit": ["onVariableElimination"], "sign": 1}}),
    ]
    # a2 :- a5. a10 | a5. #show a5/0.  (a5 is defined by a gate of the
    # completion and would be eliminated)
    programs = [("a2 :- a5. a10 | a5.", dorvtest.ground("a2 :- a5. a10 | a5. #show a5/0."))]
    for seed in range(4 if dorvtest.quick() else 20):
        programs.append((f"gen_programs seed {seed}", gen_programs.smodels_program(seed)))
        programs.append((f"gen_nontight seed {seed}", gen_nontight.smodels_program(seed)))
    for what, text in programs:
        expected = dorvtest.clasp_answer_sets(text)
        for style, args, configs in scripts:
            try:
                r = scripttest.run(bin_dir, text, args + ("-n", "0"), configs, timeout=60)
            except subprocess.TimeoutExpired:
                results.check(False, f"{what}, {style}: no end within 60 seconds")
                continue
            models, incoherent = dorvtest.parse_dorv_answer_sets(r.stdout)
            diff = dorvtest.compare_answer_sets(models, incoherent, expected)
            results.check(r.returncode == 0 and diff is None, f"{what}, {style}: exit {r.returncode}, {diff}, "
                                                              f"stderr {r.stderr[-300:]!r}")


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("scripted heuristic")
    edge_cases(bin_dir, results)
    first_variable_scripts(bin_dir, results)
    differential(bin_dir, results)
    results.finish()


if __name__ == "__main__":
    main()
