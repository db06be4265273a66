#!/usr/bin/env python3
"""Plug-in propagators on random programs against clasp (fixed seeds).

Random programs with 1 to 3 minimize levels get a plug-in that forbids
one or two random atoms (inferred false with an empty reason, a fact
whatever the level at which it comes), one that allows at most k atoms of a
random group (with real reasons, wholly at level 0 when some of the group
are facts), or both; each runs alone and with a heuristic that only
chooses (scripts/heur_scripted.py, a seeded order).  Every combination runs
under the seven --weakconstraints-algorithm words, both --query-algorithm
words and `-n 0` (the program without its minimize statements), and must
agree with clasp on the program with the plug-ins' constraints written in
ASP: the optimum proven with OPTIMUM and exit 30 (every printed answer set
one, with its costs), the cautious consequences, the answer sets; never
INCOHERENT for a program with an answer set.  The plug-ins and the
heuristic check the events they get (no level-0 literal undone, no literal
reported true with its complement).

DORV_PLUGIN_CASES=n runs n programs (150 by default, 30 with
DORV_TEST_QUICK=1)."""
import concurrent.futures
import os
import random
import re

import dorvtest as dt
import scripttest
from scripttest import HEURISTIC, plugins
from test_opt_random import program_cost, random_program
from test_script_heuristic_restarts import optimization_fault

ALGORITHMS = ["oll", "pmres", "opt", "basic", "mgd", "interleaving-choices", "interleaving-restarts"]
TIMEOUT = 60


def plugin_setup(rng, case, text):
    """The plug-in configurations of a case and their constraints in ASP."""
    atoms = sorted(set(re.findall(r"\ba\d+\b", text)), key=lambda a: int(a[1:]))
    configs, asp = {}, ""
    if case % 3 != 1:
        forbidden = rng.sample(atoms, rng.randint(1, min(2, len(atoms))))
        configs["plug_never"] = {"atoms": forbidden}
        asp += "".join(":- %s.\n" % a for a in forbidden)
    if case % 3 != 0:
        group = rng.sample(atoms, rng.randint(2, min(4, len(atoms))))
        k = rng.randint(1, len(group) - 1)
        configs["plug_at_most"] = {"atoms": group, "k": k}
        asp += ":- #count { %s } > %d.\n" % ("; ".join("%s:%s" % (a, a) for a in group), k)
    return configs, asp


def without_minimize(text):
    return "".join(line + "\n" for line in text.splitlines() if not line.startswith("#minimize"))


def run(bin_dir, ground, plugin_cfgs, heuristic_cfg, args):
    full = plugins(*plugin_cfgs) + tuple(args)
    configs = dict(plugin_cfgs)
    if heuristic_cfg is not None:
        full = HEURISTIC + full
        configs["heur_scripted"] = heuristic_cfg
    return scripttest.without_models(scripttest.run_in_time(bin_dir, ground, full, configs, timeout=TIMEOUT))


def enumeration_fault(r, expected):
    fault = dt.stderr_fault(r)
    if fault or dt.gave_up(r):
        return fault or "the heuristic gave up"
    models, incoherent = dt.parse_dorv_answer_sets(r.stdout)
    return dt.compare_answer_sets(models, incoherent, expected)


def case_runs(bin_dir, case):
    rng = random.Random(9100 + case)
    text, elements = random_program(rng, tight=case % 4 != 3)
    plugin_cfgs, asp = plugin_setup(rng, case, text)
    constrained = dt.ground(text + asp)
    answer_sets = set(dt.clasp_all_answer_sets(constrained))
    optimum = min((program_cost(m, elements) for m in answer_sets), default=None)
    cautious = dt.clasp_cautious(constrained)
    ground, plain = dt.ground(text), dt.ground(without_minimize(text))
    plain_sets = dt.clasp_answer_sets(dt.ground(without_minimize(text) + asp))
    heuristics = [("alone", None),
                  ("choosing heuristic", {"order": "seeded", "seed": case, "fallback": True, "exhausted": [1, 2, 0]})]
    results = []
    for name, heuristic_cfg in heuristics:
        what = "program %d, %s, %s" % (case, plugin_cfgs, name)
        for algorithm in ALGORITHMS:
            r = run(bin_dir, ground, plugin_cfgs, heuristic_cfg, ("--weakconstraints-algorithm=" + algorithm,))
            gave_up, fault = optimization_fault(r, optimum, answer_sets, elements)
            results.append((fault or ("the heuristic gave up" if gave_up else None), "%s, %s" % (what, algorithm),
                            text + asp))
        for algorithm in dt.QUERY_ALGORITHMS:
            r = run(bin_dir, ground, plugin_cfgs, heuristic_cfg, (algorithm,))
            fault = dt.cautious_fault(r, cautious)
            results.append((fault or ("the heuristic gave up" if dt.gave_up(r) else None),
                            "%s, %s" % (what, algorithm), text + asp))
        r = run(bin_dir, plain, plugin_cfgs, heuristic_cfg, ("-n", "0"))
        results.append((enumeration_fault(r, plain_sets), "%s, -n 0" % what, without_minimize(text) + asp))
    return results


def main():
    dt.tiny_schedules()
    bin_dir = dt.bin_dir_from_args()
    t = dt.Tally("plug-ins on random programs with weak constraints")
    cases = int(os.environ.get("DORV_PLUGIN_CASES", "30" if dt.quick() else "150"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        for job in [pool.submit(case_runs, bin_dir, c) for c in range(cases)]:
            for fault, what, text in job.result():
                t.check(fault is None, "%s: %s\n%s" % (what, fault, text))
    t.finish()


if __name__ == "__main__":
    main()
