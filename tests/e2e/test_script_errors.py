#!/usr/bin/env python3
"""Fatal errors of the scripted heuristic and of plug-ins: each ends the run
with exit code 110 and "Generic error: <message>" on standard error (a
module that cannot be imported, or a function that raises, after Python's
own report), and nothing after the error is printed."""
import os
import shutil
import subprocess
import tempfile

import dorvtest
import scripttest
from scripttest import HEURISTIC, plugins

# Five free atoms a..e (numbers 2..6).
FREE = scripttest.smodels(["3 5 2 3 4 5 6 0 0"], {2: "a", 3: "b", 4: "c", 5: "d", 6: "e"})
# {b; c}. a :- b, c.  (a is defined by a gate and can be eliminated)
GATE = scripttest.smodels(["3 2 2 3 0 0", "1 4 2 0 2 3"], {2: "b", 3: "c", 4: "a"})
# Seven pigeons in six holes and a loop that must be unfounded: every event
# of the heuristic happens (deletions and restarts with the minisat policy).
HARD = dorvtest.ground("""p(1..7). h(1..6).
1 { in(P,H) : h(H) } 1 :- p(P).
:- h(H), 2 { in(P,H) : p(P) }.
x :- y. y :- x. x :- in(1,1). y :- in(2,2).
:- not x, in(3,3).
""")
BIG = 2**40 + 3  # cut to 32 bits it would be 3


def raised(function):
    return "Method " + function + " raised an exception."


def expect_error(results, what, r, message):
    line = "Generic error: " + message + "\n"
    results.check(r.returncode == 110 and r.stderr.endswith(line),
                  f"{what}: exit {r.returncode}, stderr {r.stderr[-400:]!r}")


def heuristic_errors(bin_dir, results):
    def run(cfg, args=HEURISTIC):
        return scripttest.run(bin_dir, FREE, tuple(args) + ("-n", "0"), {"heur_scripted": cfg}, timeout=60)

    r = scripttest.run(bin_dir, FREE, ("--heuristic-interpreter=python", "--heuristic-scriptname=no_such_module"))
    results.check("ModuleNotFoundError" in r.stderr and r.stdout == "", f"missing module: {r.stderr!r}")
    expect_error(results, "missing module", r, "Module no_such_module does not exist.\n")
    r = scripttest.run(bin_dir, FREE, ("--heuristic-interpreter=python",))
    expect_error(results, "no script name", r, "Please specify the script file")

    construction = [
        ({"omit": ["choiceVars"]}, "Method choiceVars is mandatory."),
        ({"omit": ["onChoiceContradictory"]},
         "Please select exactly one method between onChoiceContradictory and ignorePolarity."),
    ]
    for cfg, message in construction:
        r = run(cfg)
        results.check(r.stdout == "", f"{cfg}: printed {r.stdout!r}")
        expect_error(results, str(cfg), r, message)
    # Both exclusive functions: the module defines ignorePolarity too.
    r = scripttest.run(bin_dir, FREE, ("--heuristic-interpreter=python", "--heuristic-scriptname=heur_both"))
    expect_error(results, "both functions", r,
                 "Please select exactly one method between onChoiceContradictory and ignorePolarity.")

    malformed = "Method choiceVars is not well-formed: see the documentation for more information"
    answers = [
        ("[]", malformed), ("None", malformed), ("'x'", malformed), ("[0]", malformed), ("[2, 0]", malformed),
        ("[3, 0]", malformed), ("[4, 1, 0]", malformed), ("[5, 0]", malformed), ("[1, 1, 0]", malformed),
        ("[6, 0, 5]", "Variable 0 does not exist."), ("[99]", "Variable 99 does not exist."),
        ("[-99]", "Variable 99 does not exist."), ("[7]", "Variable 7 does not exist."),
        ("[2, 3, 0]", "There are no other choices, maybe you want to add a fallback heuristic."),
        ("[0, 3, 0]", "Cannot unroll variable 0, it does not exist."),
        ("[-1, 3, 0]", "Cannot unroll variable 4294967295, it does not exist."),
        ("[7, 3, 0]", "Cannot unroll variable 7, it does not exist."),
        ("[0, 2, 0]", "Fallback heuristic has not been initialized. Please, add the fallback method in your script."),
    ]
    for answer, message in answers:
        r = run({"responses": [answer]})
        expect_error(results, f"choiceVars answering {answer}", r, message)
    # Integers that do not fit a literal or a command are named in full.
    wide = [
        (f"[{BIG}]", f"Variable {BIG} does not exist."), (f"[-{BIG}]", f"Variable {BIG} does not exist."),
        ("[2, 2**32]", f"Variable {2**32} does not exist."), ("[2**32 + 2]", f"Variable {2**32 + 2} does not exist."),
        (f"[{BIG}, 3, 0]", f"Cannot unroll variable {BIG}, it does not exist."),
        ("[2**32 + 1, 0]", malformed), ("[5, 2**32 + 2, 0]", malformed),
        ("[2**70]", "Method choiceVars returned the integer 1180591620717411303424, which does not fit 64 bits."),
    ]
    for answer, message in wide:
        r = run({"responses": [answer]})
        expect_error(results, f"choiceVars answering {answer}", r, message)

    settings = [
        ({"initFallback": [10, 3, 7]}, "Method initFallback is not well-formed: see the documentation for more information"),
        ({"initFallback": [10, 99]}, "Variable 99 does not exist."),
        ({"initFallback": [10, -3]}, "Variable -3 does not exist."),
        ({"initFallback": [10, 0]}, "Variable 0 does not exist."),
        ({"factorFallback": [1]}, "Method factorFallback is not well-formed: see the documentation for more information"),
        ({"factorFallback": [2, 7]}, "Variable 7 does not exist."),
        ({"signFallback": [99]}, "Variable 99 does not exist."),
        ({"signFallback": [-7]}, "Variable 7 does not exist."),
        ({"signFallback": [0]}, "Variable 0 does not exist."),
        ({"signFallback": [3, 0, -2]}, "Variable 0 does not exist."),
        ({"initFallback": [10, BIG]}, f"Variable {BIG} does not exist."),
        ({"initFallback": [10, -BIG]}, f"Variable {-BIG} does not exist."),
        ({"initFallback": [2**32 + 10, 3]},
         "Method initFallback is not well-formed: see the documentation for more information"),
        ({"factorFallback": [-2**31 - 1, 3]},
         "Method factorFallback is not well-formed: see the documentation for more information"),
        ({"signFallback": [-BIG]}, f"Variable {BIG} does not exist."),
    ]
    for cfg, message in settings:
        r = run(dict(cfg, fallback=True))
        expect_error(results, f"fallback settings {cfg}", r, message)
    for freeze, message in (([0], "Variable 0 does not exist."), ([-99], "Variable 99 does not exist."),
                            ([BIG], f"Variable {BIG} does not exist.")):
        r = run({"onFinishedParsing": freeze})
        expect_error(results, f"freezing {freeze}", r, message)
    # Without a fallback its settings are never asked for.
    r = run({"signFallback": [99]})
    results.check(r.returncode == 0 and len(dorvtest.parse_dorv_answer_sets(r.stdout)[0]) == 32,
                  f"settings without a fallback: {r.returncode}")


def heuristic_callbacks_raising(bin_dir, results):
    """Every script function that the heuristic calls: one that raises ends
    the run with Python's traceback, whatever the function's role."""
    functions = [
        ("addedVarName", FREE, {}), ("onStartingParsing", FREE, {}), ("onFinishedParsing", FREE, {"onFinishedParsing": []}),
        ("onStartingSimplifications", FREE, {}), ("onFinishedSimplifications", FREE, {}),
        ("onStartingSolver", FREE, {}), ("onNewClause", HARD, {}), ("onLitAtLevelZero", FREE, {}),
        ("choiceVars", FREE, {}), ("onLiteralsTrue", FREE, {}), ("onVariableUndefined", FREE, {}),
        ("onAnswerSet", FREE, {}), ("onChoiceContradictory", HARD, {}), ("onConflict", HARD, {}),
        ("onLitInvolvedInConflict", HARD, {}), ("onLearningClause", HARD, {}), ("onLitInImportantClause", HARD, {}),
        ("onUnfoundedSet", HARD, {}), ("onLoopFormula", HARD, {}), ("onRestart", HARD, {"minisat": True}),
        ("onDeletion", HARD, {"minisat": True}),
        ("initFallback", FREE, {"fallback": True, "initFallback": [1, 2]}),
        ("factorFallback", FREE, {"fallback": True, "factorFallback": [1, 2]}),
        ("signFallback", FREE, {"fallback": True, "signFallback": [2]}),
    ]
    for function, text, cfg in functions:
        args = HEURISTIC + ("-n", "0") + (("--minisat-policy",) if cfg.pop("minisat", False) else ())
        r = scripttest.run(bin_dir, text, args, {"heur_scripted": dict(cfg, log=True, **{"raise": [function]})},
                           timeout=120)
        results.check("Traceback" in r.stderr and "ValueError: raised on purpose by " + function in r.stderr,
                      f"{function} raising: {r.stderr[-300:]!r}")
        expect_error(results, f"{function} raising", r, raised(function))
        # The run stops at the first call: no event after it.
        events = [e[0] for e in scripttest.events(r.stderr)]
        results.check(events[-1:] == [function] or function in ("initFallback", "factorFallback", "signFallback"),
                      f"{function} raising: events after it {events[-3:]}")


def plugin_callbacks_raising(bin_dir, results):
    """Every function of a plug-in: one that raises ends the run, so the
    plug-in's constraint is never silently dropped."""
    ok = {"incoherent": 0}
    infer = {"watch": [2], "answers": {"2": "[-3]"}, "reason": [-2]}
    functions = [
        ("addedVarName", FREE, {}), ("getLiterals", FREE, {}), ("getAtomsToFreeze", FREE, {}),
        ("isProgramIncoherent", FREE, {}), ("onLitAtLevelZero", FREE, {}), ("onAtomElimination", GATE, {}),
        ("onLiteralTrue", FREE, infer), ("getReason", FREE, infer), ("onLiteralsUndefined", FREE, {"watch": [2]}),
    ]
    for function, text, cfg in functions:
        r = scripttest.run(bin_dir, text, plugins("plug_cfg") + ("-n", "0"),
                           {"plug_cfg": dict(ok, log=True, **cfg, **{"raise": [function]})}, timeout=60)
        results.check("Traceback" in r.stderr and "ValueError: raised on purpose by " + function in r.stderr,
                      f"plug-in {function} raising: {r.stderr[-300:]!r}")
        expect_error(results, f"plug-in {function} raising", r, raised(function))
        events = [e[0] for e in scripttest.events(r.stderr, "plug_cfg")]
        results.check(events[-1:] == [function], f"plug-in {function} raising: events after it {events[-3:]}")


def modules_not_imported(bin_dir, results):
    """A module with a syntax error, or raising at import (even asking to
    exit): Python's error, then the message of a missing module."""
    modules = [
        ("def choiceVars(:\n", "SyntaxError"),
        ("raise ValueError('at import')\n", "ValueError: at import"),
        ("import sys\nsys.exit(0)\n", "SystemExit: 0"),
        ("import no_such_module_anywhere\n", "ModuleNotFoundError"),
    ]
    folder = tempfile.mkdtemp(prefix="dorv-modules-")
    try:
        for text, error in modules:
            with open(os.path.join(folder, "h.py"), "w") as f:
                f.write(text)
            for args in (("--heuristic-interpreter=python", "--heuristic-scriptname=h"),
                         ("--plugins-interpreter=python", "--plugins-files=h")):
                r = subprocess.run([os.path.abspath(dorvtest.binary(bin_dir)), *args], input=FREE,
                                            capture_output=True, text=True, cwd=folder,
                                            env=scripttest.environment(None), timeout=60)
                # Plug-ins are loaded when reading starts, after the banner.
                results.check(error in r.stderr and (r.stdout == "" or "plugins" in args[0]),
                              f"module {text!r} {args[0]}: {r.stdout!r} {r.stderr!r}")
                expect_error(results, f"module {text!r} {args[0]}", r, "Module h does not exist.\n")
    finally:
        shutil.rmtree(folder)


def plugin_errors(bin_dir, results):
    def run(cfg, heuristic=None, args=()):
        full = plugins("plug_cfg") + tuple(args) + ("-n", "0")
        configs = {"plug_cfg": dict(cfg, incoherent=0)}
        if heuristic is not None:
            full = HEURISTIC + full
            configs["heur_scripted"] = heuristic
        return scripttest.run(bin_dir, FREE, full, configs, timeout=60)

    r = scripttest.run(bin_dir, FREE, plugins("plug_cfg", "no_such_plugin"))
    results.check("ModuleNotFoundError" in r.stderr, f"missing plug-in: {r.stderr!r}")
    expect_error(results, "missing plug-in", r, "Module no_such_plugin does not exist.\n")
    r = scripttest.run(bin_dir, FREE, ("--plugins-files=plug_cfg",))
    expect_error(results, "plug-ins without interpreter", r, "Unsupported interpreter")
    mandatory = ("Methods onLiteralTrue, onLiteralsUndefined, getLiterals, and getReason, and getAtomsToFreeze "
                 "are mandatory.")
    for name in ("onLiteralTrue", "onLiteralsUndefined", "getLiterals", "getReason", "getAtomsToFreeze"):
        r = run({"omit": [name]})
        expect_error(results, f"plug-in without {name}", r, mandatory)
    # DIMACS input makes no plug-ins.
    r = scripttest.run(bin_dir, "p cnf 1 1\n1 0\n", ("--plugins-files=no_such_plugin",))
    results.check(r.returncode == 10 and "s SATISFIABLE" in r.stdout, f"DIMACS with plug-ins: {r.returncode}")

    decide = {"responses": ["[2]", "[3]"]}
    cases = [
        ({"watch": [99]}, None, "Variable 99 does not exist."),
        ({"watch": [0]}, None, "Variable 0 does not exist."),
        ({"freeze": [-7]}, None, "Variable 7 does not exist."),
        ({"watch": [3], "answers": {"3": "[99]"}}, decide, "Variable 99 does not exist."),
        ({"watch": [3], "answers": {"3": "[5]"}, "reason": [-3, 99]}, decide, "Variable 99 does not exist."),
        ({"watch": [3], "answers": {"3": "[5]"}, "reason": [-3, 4]}, decide, "Reason is not well-formed"),
        # Integers that do not fit a literal are named in full.
        ({"watch": [BIG]}, None, f"Variable {BIG} does not exist."),
        ({"freeze": [-BIG]}, None, f"Variable {BIG} does not exist."),
        ({"watch": [3], "answers": {"3": f"[{BIG}]"}}, decide, f"Variable {BIG} does not exist."),
        ({"watch": [3], "answers": {"3": "[2**32]"}}, decide, f"Variable {2**32} does not exist."),
        ({"watch": [3], "answers": {"3": "[5]"}, "reason": [-3, BIG]}, decide, f"Variable {BIG} does not exist."),
        ({"watch": [3], "answers": {"3": "[5]"}, "reason": [-3, -2**64]}, decide,
         "Method getReason returned the integer -18446744073709551616, which does not fit 64 bits."),
    ]
    for cfg, heuristic, message in cases:
        r = run(cfg, heuristic)
        expect_error(results, f"plug-in {cfg}", r, message)

    # An answer of isProgramIncoherent beyond 32 bits is not 0.
    r = scripttest.run(bin_dir, FREE, plugins("plug_cfg"), {"plug_cfg": {"incoherent": "2**32"}}, timeout=60)
    results.check(r.returncode == 0 and r.stdout.splitlines()[-1:] == ["INCOHERENT"],
                  f"isProgramIncoherent 2**32: {r.stdout!r}")

    # A plug-in that infers or explains with a variable that it did not
    # freeze, and that the preprocessor eliminated, is told so: its
    # constraint could not hold.  Here: not a when b (a :- b, c).
    infer = {"watch": [2], "answers": {"2": "[-4]"}, "reason": [-2]}
    eliminated = "Variable 4 has been eliminated: list it in getAtomsToFreeze."
    for cfg in (infer, dict(infer, answers={"2": "[3]"}, reason=[-2, 4])):
        r = scripttest.run(bin_dir, GATE, plugins("plug_cfg") + ("-n", "0"), {"plug_cfg": dict(cfg, incoherent=0)},
                           timeout=60)
        expect_error(results, f"plug-in naming an eliminated variable {cfg}", r, eliminated)
    r = scripttest.run(bin_dir, GATE, plugins("plug_cfg") + ("-n", "0"),
                       {"plug_cfg": dict(infer, incoherent=0, freeze=[4])}, timeout=60)
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(r.returncode == 0 and sorted(models, key=sorted) == [frozenset(), frozenset({"b"}), frozenset({"c"})],
                  f"plug-in freezing what it infers: {models}, {r.stderr[-300:]!r}")


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("script errors")
    heuristic_errors(bin_dir, results)
    heuristic_callbacks_raising(bin_dir, results)
    plugin_errors(bin_dir, results)
    plugin_callbacks_raising(bin_dir, results)
    modules_not_imported(bin_dir, results)
    results.finish()


if __name__ == "__main__":
    main()
