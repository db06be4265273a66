#!/usr/bin/env python3
"""Scripted heuristics that send the engine back or give up, against clasp.

- The reproducer: a heuristic that restarts at its first request, asked at
  the level of the assumptions, under every weak-constraint algorithm: the
  optimum must still be clasp's.
- Random programs with 1 to 3 minimize levels under all seven
  --weakconstraints-algorithm words, and random programs with cautious
  consequences under both --query-algorithm words (fixed seeds), each with
  two heuristics (scripts/heur_restarting.py): one that restarts at every
  other request, and one that also gives up at a random request k.  A run
  that claims an optimum, INCOHERENT or consequences must agree with clasp;
  a run whose heuristic gave up claims nothing (no OPTIMUM, no INCOHERENT,
  no consequences, exit code neither 20 nor 30), prints only answer sets
  with their right costs, and says why in one line on standard error; every
  run ends within its timeout.
- Under the restarts of the minisat policy, a heuristic that checks what
  the events tell it against every partial interpretation
  (scripts/heur_scripted.py) on programs with weak constraints.

DORV_RESTART_CASES=n runs n programs of each kind (150 by default, 30 with
DORV_TEST_QUICK=1)."""
import concurrent.futures
import os
import random
import subprocess
import sys

import dorvtest as dt
import gen_programs
import scripttest
from test_opt_random import program_cost, random_program

ALGORITHMS = ["oll", "pmres", "opt", "basic", "mgd", "interleaving-choices", "interleaving-restarts"]
QUERY_ALGORITHMS = ["ict", "or"]
TIMEOUT = 60
MODULE = "heur_restarting"


def run_script(bin_dir, module, ground, args, cfg=None):
    """dorv-script with the heuristic module; None when it does not end in time."""
    try:
        return scripttest.run(bin_dir, ground, ("--heuristic-interpreter=python",
                                                "--heuristic-scriptname=" + module) + tuple(args),
                              configs={module: cfg or {}}, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None


def optimization_fault(r, expected, answer_sets, elements):
    """(gave up, fault): the claims of dorvtest.optimum_fault, and every
    printed answer set is one, with its right costs, never worse at the
    highest level than the one before."""
    if r is None:
        return False, "no end within %d s" % TIMEOUT
    fault = dt.optimum_fault(r, expected)
    runs, _, _ = dt.parse_dorv_optimization(r.stdout)
    previous = None
    for answer_set, costs in runs:
        if fault:
            break
        if answer_set not in answer_sets:
            fault = "%s is no answer set" % sorted(answer_set or [])
        elif costs != program_cost(answer_set, elements):
            fault = "COST %s after %s" % (costs, sorted(answer_set))
        elif previous is not None and costs[0] > previous:
            fault = "highest level %s after %s" % (costs, previous)
        previous = costs[0] if costs else previous
    return dt.gave_up(r), fault


def query_fault(r, expected):
    if r is None:
        return False, "no end within %d s" % TIMEOUT
    return dt.gave_up(r), dt.cautious_fault(r, expected)


def heuristics(rng, case):
    """The two heuristic configurations of a case: restarting, and
    restarting until it gives up at request k."""
    return [("restarts", {"seed": case}), ("gives up", {"seed": case, "giveUpAt": rng.randint(1, 10)})]


def optimization_case(bin_dir, case):
    rng = random.Random(7100 + case)
    text, elements = random_program(rng, tight=case % 3 != 2)
    ground = dt.ground(text)
    answer_sets = set(dt.clasp_all_answer_sets(ground))
    expected = min((program_cost(m, elements) for m in answer_sets), default=None)
    results = []
    for name, cfg in heuristics(rng, case):
        for algorithm in ALGORITHMS:
            r = run_script(bin_dir, MODULE, ground, ("--weakconstraints-algorithm=" + algorithm,), cfg)
            gave_up, fault = optimization_fault(r, expected, answer_sets, elements)
            results.append((gave_up, fault, "program %d, heuristic that %s %s, %s: %s\n%s" % (
                case, name, cfg, algorithm, fault, text)))
    return results


def query_case(bin_dir, case):
    rng = random.Random(7300 + case)
    text = gen_programs.cautious_program(7300 + case, loops=case % 4 == 3)
    ground = dt.ground(text)
    expected = dt.clasp_cautious(ground)
    results = []
    for name, cfg in heuristics(rng, case):
        for algorithm in QUERY_ALGORITHMS:
            r = run_script(bin_dir, MODULE, ground, ("--query-algorithm=" + algorithm,), cfg)
            gave_up, fault = query_fault(r, expected)
            results.append((gave_up, fault, "query program %d, heuristic that %s %s, %s: %s\n%s" % (
                case, name, cfg, algorithm, fault, text)))
    return results


def restart_at_the_assumption_level(t, bin_dir):
    """{a; b} with a costing 1: the first request comes at the level of the
    bound's or the cores' assumptions, and the restart goes back to level 0."""
    ground = dt.ground("{a; b}. #minimize {1,a:a}.")
    answer_sets = set(dt.clasp_all_answer_sets(ground))
    elements = [(1, 1, "a", True)]
    for algorithm in ALGORITHMS:
        r = run_script(bin_dir, "heur_restart_first", ground, ("--weakconstraints-algorithm=" + algorithm,))
        gave_up, fault = optimization_fault(r, [0], answer_sets, elements)
        t.check(fault is None and not gave_up, "restart at the first request, %s: %s (gave up %s)" % (
            algorithm, fault, gave_up))


COLOURING = """node(1..N) :- n(N).
col(1..4).
1 { c(X,C) : col(C) } 1 :- node(X).
:- edge(X,Y), c(X,C), c(Y,C).
#minimize { 1@2,X : c(X,2), node(X) }.
#show c/2.
"""


def colouring(seed, n=25):
    """Four colours on a random graph, colours 1 and 2 costly: enough search
    for the minisat policy's restarts under the optimization algorithms."""
    rng = random.Random(seed)
    edges = {tuple(sorted(rng.sample(range(1, n + 1), 2))) for _ in range(int(n * 2.2))}
    text = COLOURING + "n(%d).\n" % n + "".join("edge(%d,%d).\n" % e for e in sorted(edges))
    costs = "; ".join("%d@1,%d : c(%d,1)" % (rng.randint(1, 5), x, x) for x in range(1, n + 1))
    return text + "#minimize { %s }.\n" % costs


def reports_survive_restarts(t, bin_dir):
    """The literals made true since the heuristic's last report and still
    true after a restart (level 0, the assumptions' levels) are reported at
    its next request: scripts/heur_scripted.py compares what the events told
    it with every partial interpretation ("CHECKFAIL" when they differ)."""
    for seed in (6, 7, 8, 9):
        ground = dt.ground(colouring(seed))
        expected = dt.clasp_optimum(ground)
        cfg = {"order": "seeded", "seed": seed, "fallback": True, "exhausted": [1, 2, 0]}
        for algorithm in ("oll", "interleaving-choices"):
            r = run_script(bin_dir, "heur_scripted", ground, ("--minisat-policy",
                           "--weakconstraints-algorithm=" + algorithm), cfg)
            r = r and scripttest.without_models(r)
            fails = [l for l in r.stderr.splitlines() if l.startswith("CHECKFAIL")] if r else []
            fault = None if fails else dt.optimum_fault(r, expected)
            t.check(not fails and fault is None, "colouring %d under the restarts of the minisat policy, %s: %s %s" % (
                seed, algorithm, fault, fails[:2]))


def main():
    dt.tiny_schedules()
    bin_dir = dt.bin_dir_from_args()
    t = dt.Tally("scripted heuristics that restart or give up")
    restart_at_the_assumption_level(t, bin_dir)
    reports_survive_restarts(t, bin_dir)
    cases = int(os.environ.get("DORV_RESTART_CASES", "30" if dt.quick() else "150"))
    gave_up_runs = finished_runs = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        jobs = [pool.submit(optimization_case, bin_dir, c) for c in range(cases)]
        jobs += [pool.submit(query_case, bin_dir, c) for c in range(cases)]
        for job in jobs:
            for gave_up, fault, what in job.result():
                t.check(fault is None, what)
                gave_up_runs += gave_up
                finished_runs += not gave_up
    # Both outcomes must have been seen for the sweep to mean anything.
    t.check(gave_up_runs > 0 and finished_runs > 0, "runs that gave up: %d, that finished: %d" % (
        gave_up_runs, finished_runs))
    print("runs that gave up: %d, that finished: %d" % (gave_up_runs, finished_runs))
    t.finish()


if __name__ == "__main__":
    main()
