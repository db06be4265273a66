#!/usr/bin/env python3
"""Fatal errors of the scripted heuristic and of plug-ins: each ends the run
with exit code 110 and "Generic error: <message>" on standard error (a
missing module after Python's own report), and nothing after the error is
printed."""
import dorvtest
import scripttest
from scripttest import HEURISTIC, plugins

# Five free atoms a..e (numbers 2..6).
FREE = scripttest.smodels(["3 5 2 3 4 5 6 0 0"], {2: "a", 3: "b", 4: "c", 5: "d", 6: "e"})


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
    r = run({"raise": ["choiceVars"]})
    results.check("raised on purpose by choiceVars" in r.stderr, f"raising choiceVars: {r.stderr[-300:]!r}")
    expect_error(results, "raising choiceVars", r, malformed)

    settings = [
        ({"initFallback": [10, 3, 7]}, "Method initFallback is not well-formed: see the documentation for more information"),
        ({"initFallback": [10, 99]}, "Variable 99 does not exist."),
        ({"initFallback": [10, -3]}, "Variable -3 does not exist."),
        ({"initFallback": [10, 0]}, "Variable 0 does not exist."),
        ({"factorFallback": [1]}, "Method factorFallback is not well-formed: see the documentation for more information"),
        ({"factorFallback": [2, 7]}, "Variable 7 does not exist."),
        ({"signFallback": [99]}, "Variable 99 does not exist."),
        ({"signFallback": [-7]}, "Variable 7 does not exist."),
    ]
    for cfg, message in settings:
        r = run(dict(cfg, fallback=True))
        expect_error(results, f"fallback settings {cfg}", r, message)
    for freeze, message in (([0], "Variable 0 does not exist."), ([-99], "Variable 99 does not exist.")):
        r = run({"onFinishedParsing": freeze})
        expect_error(results, f"freezing {freeze}", r, message)
    # Without a fallback its settings are never asked for.
    r = run({"signFallback": [99]})
    results.check(r.returncode == 0 and len(dorvtest.parse_dorv_answer_sets(r.stdout)[0]) == 32,
                  f"settings without a fallback: {r.returncode}")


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
    ]
    for cfg, heuristic, message in cases:
        r = run(cfg, heuristic)
        expect_error(results, f"plug-in {cfg}", r, message)


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("script errors")
    heuristic_errors(bin_dir, results)
    plugin_errors(bin_dir, results)
    results.finish()


if __name__ == "__main__":
    main()
