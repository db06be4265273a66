#!/usr/bin/env python3
"""Plug-in propagators end to end: a plug-in enforcing "at most one p(X)"
and one enforcing "a(X) implies b(X)" late (so that its reasons lie below
the current level) must give clasp's answer sets of the programs with the
constraint written in ASP, alone and together with a scripted heuristic;
then watches, inferences, reasons, undo events, level-0 events,
incoherence declarations and the shared interpreter, case by case."""
import random

import dorvtest
import scripttest
from scripttest import HEURISTIC, plugins

# Five free atoms a..e (numbers 2..6).
FREE = scripttest.smodels(["3 5 2 3 4 5 6 0 0"], {2: "a", 3: "b", 4: "c", 5: "d", 6: "e"})
# {b; c}. a :- b, c.  (a is defined by a gate and can be eliminated)
GATE = scripttest.smodels(["3 2 2 3 0 0", "1 4 2 0 2 3"], {2: "b", 3: "c", 4: "a"})


def random_program(rng, kind):
    """An ASP text over p(1..k) or a(1..k), b(1..k), and q(1..m)."""
    k, m = rng.randint(2, 5), rng.randint(1, 5)
    if kind == "amo":
        special = [f"p({i})" for i in range(1, k + 1)]
    else:
        special = [f"a({i})" for i in range(1, k + 1)] + [f"b({i})" for i in range(1, k + 1)]
    atoms = special + [f"q({i})" for i in range(1, m + 1)]

    def body():
        parts = []
        for _ in range(rng.choice([0, 1, 1, 2, 3])):
            a = rng.choice(atoms)
            parts.append(a if rng.random() < 0.5 else "not " + a)
        return parts

    # Every b(X) can be chosen, so that the plug-in sees it.
    rules = [] if kind == "amo" else ["{" + ";".join(special[k:]) + "}."]
    chosen = [a for a in atoms if rng.random() < 0.7]
    for i in range(0, len(chosen), 3):
        b = body() if rng.random() < 0.3 else []
        rules.append("{" + ";".join(chosen[i:i + 3]) + "}" + (" :- " + ", ".join(b) if b else "") + ".")
    for _ in range(rng.randint(1, 2 * len(atoms))):
        r = rng.random()
        b = body()
        if r < 0.6:
            head = rng.choice(atoms)
        elif r < 0.8 and b:
            head = ""
        else:
            head = " | ".join(rng.sample(atoms, 2))
        if not head and not b:
            continue
        rules.append(head + (" :- " + ", ".join(b) if b else "") + ".")
    return "\n".join(rules) + "\n"


CONSTRAINT = {"amo": ":- 2 {p(X)}.\n", "late": ":- a(X), not b(X).\n"}
PLUGIN = {"amo": "plug_amo", "late": "plug_late"}


def differential(bin_dir, results):
    cases = 40 if dorvtest.quick() else 200
    late_inferences = 0
    for seed in range(cases):
        rng = random.Random(seed)
        for kind in ("amo", "late"):
            text = random_program(rng, kind)
            expected = dorvtest.clasp_answer_sets(dorvtest.ground(text + CONSTRAINT[kind]))
            ground = dorvtest.ground(text)
            for heuristic in (False, True):
                args = plugins(PLUGIN[kind]) + ("-n", "0")
                configs = {PLUGIN[kind]: {}}
                if heuristic:
                    args = HEURISTIC + args
                    configs["heur_scripted"] = {"order": "seeded", "seed": seed, "sign": 1}
                what = f"{kind} seed {seed}{' with scripted heuristic' if heuristic else ''}"
                r = scripttest.run(bin_dir, ground, args, configs)
                models, incoherent = dorvtest.parse_dorv_answer_sets(r.stdout)
                diff = dorvtest.compare_answer_sets(models, incoherent, expected)
                results.check(r.returncode == 0 and diff is None,
                              f"{what}: exit {r.returncode}, {diff}, stderr {r.stderr[-300:]!r}\n{text}")
                results.check(not scripttest.check_failures(r.stderr),
                              f"{what}: {scripttest.check_failures(r.stderr)[:3]}")
                for line in r.stderr.splitlines():
                    if line.startswith("LATE "):
                        late_inferences += int(line.split()[1])
    results.check(late_inferences > 0, "no inference of the late plug-in went back to a lower level")


def run_cfg(bin_dir, text, plugin_cfgs, heuristic_cfg=None, args=("-n", "0")):
    """Runs with the configurable plug-ins plug_cfg (and plug_cfg2) and,
    when given, the scripted heuristic; every script logs its events."""
    names = list(plugin_cfgs)
    configs = {name: dict(cfg, log=True) for name, cfg in plugin_cfgs.items()}
    full = plugins(*names) + tuple(args)
    if heuristic_cfg is not None:
        configs["heur_scripted"] = dict(heuristic_cfg, log=True)
        full = HEURISTIC + full
    return scripttest.run(bin_dir, text, full, configs, timeout=60)


def plugin_events(r, tag, name=None):
    ev = scripttest.events(r.stderr, tag)
    return [e[1:] for e in ev if e[0] == name] if name else ev


def heuristic_events(r, name):
    return [e[1:] for e in scripttest.events(r.stderr) if e[0] == name]


def edge_cases(bin_dir, results):
    ok = {"incoherent": 0}

    # Watches: [5, -3] watches -3 at position 0 and 5 at position 1 (the
    # plug-in checks the positions) and freezes both variables.
    r = run_cfg(bin_dir, FREE, {"plug_cfg": dict(ok, watch=[5, -3])})
    seen = {tuple(e) for e in plugin_events(r, "plug_cfg", "onLiteralTrue")}
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(seen == {("5", "1"), ("-3", "0")} and len(models) == 32 and not scripttest.check_failures(r.stderr),
                  f"watches [5, -3]: {seen}, {len(models)} answer sets, {scripttest.check_failures(r.stderr)}")
    for cfg, eliminated in (({}, True), ({"watch": [4]}, False), ({"freeze": [-4]}, False), ({"freeze": "4"}, False)):
        r = run_cfg(bin_dir, GATE, {"plug_cfg": dict(ok, **cfg)})
        results.check((["4"] in plugin_events(r, "plug_cfg", "onAtomElimination")) == eliminated,
                      f"freezing {cfg}: {plugin_events(r, 'plug_cfg', 'onAtomElimination')}")
    r = run_cfg(bin_dir, GATE, {"plug_cfg": ok})
    results.check(plugin_events(r, "plug_cfg", "getLiterals") == [["4"]], f"getLiterals {r.stderr[-300:]!r}")

    # No inference: [] leaves no record of the call, so the plug-in never
    # hears of undone literals; 0 or [0] makes the engine undo it.
    for answer, undo in (("[]", False), ("[0]", True), ("0", True), ("None", False)):
        r = run_cfg(bin_dir, FREE, {"plug_cfg": dict(ok, watch=[2, 3], answers={"2": answer, "3": answer})})
        undone = plugin_events(r, "plug_cfg", "onLiteralsUndefined")
        models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
        results.check(bool(undone) == undo and len(models) == 32, f"answer {answer}: undone {undone[:3]}")

    # Inferences: [4, 5] makes 5 true first, then 4, with the reason [-2].
    heuristic = {"responses": ["[2]"], "sign": -1}
    r = run_cfg(bin_dir, FREE, {"plug_cfg": dict(ok, watch=[2], answers={"2": "[4, 5]"}, reason=[-2])}, heuristic)
    told = heuristic_events(r, "onLiteralsTrue")
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(len(told) > 1 and told[1][:3] == ["2", "5", "4"], f"inferences [4, 5]: {told[:2]}")
    results.check(all({"c", "d"} <= m for m in models if "a" in m) and len(models) == 20,
                  f"inferences [4, 5]: {len(models)} answer sets")

    # A reason at a lower level: the engine goes back to it (undoing the
    # levels above, the plug-in's own literal included) and infers there.
    heuristic = {"responses": ["[2]", "[3]", "[4]", "[5]"], "sign": -1}
    r = run_cfg(bin_dir, FREE, {"plug_cfg": dict(ok, watch=[5], answers={"5": "[6]"}, reason=[-3])}, heuristic,
                args=("-n", "1"))
    undone = heuristic_events(r, "onVariableUndefined")[:2]
    calls = heuristic_events(r, "choiceVars")
    results.check(undone == [["5"], ["4"]] and calls[4] == ["-1", "2", "3", "6"],
                  f"lower reason: undone {undone}, calls {calls[:5]}")
    results.check(plugin_events(r, "plug_cfg", "onLiteralsUndefined")[:1] == [["5"]],
                  f"lower reason: plug-in told {plugin_events(r, 'plug_cfg', 'onLiteralsUndefined')[:2]}")
    results.check(dorvtest.parse_dorv_answer_sets(r.stdout)[0] == [frozenset({"a", "b", "e"})],
                  f"lower reason: {r.stdout!r}")

    # After a plug-in went back below the level of the literal being
    # propagated, the next plug-in watching that literal is not told about it.
    heuristic = {"responses": ["[2]", "[3]", "[4]", "[5]"], "sign": -1}
    r = run_cfg(bin_dir, FREE, {"plug_cfg": dict(ok, watch=[5], answers={"5": "[6]"}, reason=[-3]),
                                "plug_cfg2": dict(ok, watch=[5, -5])}, heuristic, args=("-n", "0"))
    sequence = [(w[1], w[2:]) for w in (line.split() for line in r.stderr.splitlines())
                if w[:1] == ["EV"] and w[1] in ("plug_cfg", "plug_cfg2")]
    after = [e for who, e in sequence[sequence.index(("plug_cfg", ["getReason"])) + 1:] if who == "plug_cfg2"]
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(after[:1] != [["onLiteralTrue", "5", "1"]] and not scripttest.check_failures(r.stderr)
                  and models and all("e" in m for m in models if {"b", "d"} <= m),
                  f"two watches, one going back: {after[:2]}, {len(models)} answer sets, "
                  f"{scripttest.check_failures(r.stderr)}")

    # An inferred literal that is already false (here at a lower level) is a
    # conflict explained by the reason: the engine learns "d implies c",
    # which then holds in every answer set.
    heuristic = {"responses": ["[-4]", "[5]"], "sign": -1}
    r = run_cfg(bin_dir, FREE, {"plug_cfg": dict(ok, watch=[5], answers={"5": "[4]"}, reason=[-5])}, heuristic)
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    learned = heuristic_events(r, "onLearningClause")[:1]
    results.check(len(models) == 24 and all("c" in m for m in models if "d" in m) and learned == [["2", "2", "-5", "4"]]
                  and heuristic_events(r, "onChoiceContradictory")[:1] == [["5"]],
                  f"conflicting inference: {len(models)} answer sets, learned {learned}")

    # A reason with no literals makes the inference a fact.
    r = run_cfg(bin_dir, FREE, {"plug_cfg": dict(ok, watch=[5], answers={"5": "[-6]"}, reason=[])}, {"sign": 1},
                args=("-n", "0"))
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(len(models) >= 1 and all("e" not in m for m in models[1:]) and r.returncode == 0,
                  f"empty reason: {models}")

    # Incoherence declared by the plug-in, or missing: no search.
    for answer, incoherent in ((None, True), ("0", False), ("1", True), ("None", True), ("[0]", False),
                               ("[0, 0]", True), ("True", True), ("False", False), ("'0'", True)):
        cfg = {"watch": []} if answer is None else {"incoherent": answer}
        r = run_cfg(bin_dir, FREE, {"plug_cfg": cfg})
        models, inc = dorvtest.parse_dorv_answer_sets(r.stdout)
        results.check(inc == incoherent and (len(models) == 0 if incoherent else len(models) == 32),
                      f"isProgramIncoherent {answer}: {len(models)} answer sets")
    r = run_cfg(bin_dir, FREE, {"plug_cfg": {"incoherent": "1"}, "plug_cfg2": {"incoherent": "0"}})
    results.check(plugin_events(r, "plug_cfg2", "isProgramIncoherent") == [] and "INCOHERENT" in r.stdout,
                  "the second plug-in is asked after the first declared incoherence")

    # Two plug-ins and the heuristic: every level-0 literal reaches the
    # heuristic, then the plug-ins in order; names reach both plug-ins; one
    # interpreter serves the three scripts and stops once, at the end.
    # a.  {b; c}.  d :- a.  :- c.
    text = scripttest.smodels(["1 2 0 0", "3 2 3 4 0 0", "1 5 1 0 2", "1 1 1 0 4"],
                              {2: "a", 3: "b", 4: "c", 5: "d"})
    r = run_cfg(bin_dir, text, {"plug_cfg": dict(ok, shared=True), "plug_cfg2": dict(ok, shared=True)},
                {"shared": True})
    order = []
    for line in r.stderr.splitlines():
        w = line.split()
        if w[:2] == ["EV", "onLitAtLevelZero"]:
            order.append(("heuristic", w[2]))
        elif len(w) == 4 and w[0] == "EV" and w[2] == "onLitAtLevelZero":
            order.append((w[1], w[3]))
    # The false atom 1 is fixed when the reader starts, before the plug-ins
    # exist.
    lits = [lit for who, lit in order if who == "heuristic"]
    expected = [("heuristic", "-1")] + [(who, lit) for lit in lits[1:] for who in ("heuristic", "plug_cfg", "plug_cfg2")]
    results.check(len(lits) >= 3 and order == expected, f"level-0 order {order}")
    for tag in ("plug_cfg", "plug_cfg2"):
        results.check(plugin_events(r, tag, "addedVarName") == [["2", "a"], ["3", "b"], ["4", "c"], ["5", "d"]],
                      f"names for {tag}: {plugin_events(r, tag, 'addedVarName')}")
    shared = [line for line in r.stderr.splitlines() if line.startswith(("SHARED", "FINALIZED"))]
    results.check(shared == ["SHARED heur_scripted 1", "SHARED plug_cfg 2", "SHARED plug_cfg2 3", "FINALIZED 3"]
                  and r.stderr.splitlines()[-1] == "FINALIZED 3", f"shared interpreter: {shared}")
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(sorted(models, key=sorted) == [frozenset({"a", "b", "d"}), frozenset({"a", "d"})],
                  f"two plug-ins: {models}")


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("plug-in propagators")
    edge_cases(bin_dir, results)
    differential(bin_dir, results)
    results.finish()


if __name__ == "__main__":
    main()
