#!/usr/bin/env python3
"""The engine's rare paths under each setting of the tiny schedules
(dorvtest.SCHEDULES), on a build with the test schedules: a batch of inputs
per setting, every answer checked against minisat and clasp (verdicts,
models, model counts, answer sets of non-tight and disjunctive programs),
and the path counters summed over the batch must show each path the
setting is meant to reach taken many times, and no learned clause given up
while it was still the reason of an assignment.  A build without the test
schedules has nothing to check here."""
import concurrent.futures
import os
import random
import sys
import tempfile

import dorvtest as dt
import gen_nontight

# The least sum over a batch, per setting, of the counters that setting is
# meant to drive; far below what the batch reaches, far above what the
# default schedules reach on these inputs (mostly 0).
EXPECTED = {
    "glucose-tiny": {"restarts": 1100, "deletionRounds": 120, "learnedDeleted": 2200, "compactions": 300,
                     "trims": 1200, "listsTrimmed": 80000, "simplifications": 180, "satisfiedRemoved": 4000},
    "glucose-blocking": {"restarts": 400, "blockedRestarts": 380, "deletionRounds": 65, "compactions": 170,
                         "trims": 240},
    "minisat-tiny": {"restarts": 6500, "deletionRounds": 2700, "learnedDeleted": 9000, "compactions": 3000,
                     "trims": 9000, "listsTrimmed": 100000, "simplifications": 210},
    "minisat-rounds": {"restarts": 1300, "deletionRounds": 390, "learnedDeleted": 4300, "trims": 800},
    "preprocessor-small": {"preprocessings": 80, "preprocessingsSkipped": 48, "eliminated": 72,
                           "deletionRounds": 32, "compactions": 140},
}

HAMILTON = """node(1..N) :- n(N).
{ in(X,Y) } :- edge(X,Y).
:- node(X), 2 { in(X,Y) : edge(X,Y) }.
:- node(Y), 2 { in(X,Y) : edge(X,Y) }.
reach(1).
reach(Y) :- reach(X), in(X,Y).
:- node(X), not reach(X).
#show in/2.
"""


def cnf_cases(rng, count):
    """(name, variables, clauses, enumerate): 3-SAT near the threshold, and
    small satisfiable formulas whose models are counted."""
    cases = []
    for i in range(count):
        if i % 3 == 2:
            n = rng.randint(12, 18)
            cases.append(("count-%d" % i, n, dt.random_kcnf(rng, n, int(n * 3.0)), True))
        else:
            n = rng.randint(60, 110)
            cases.append(("3sat-%d" % i, n, dt.random_kcnf(rng, n, int(round(n * rng.uniform(4.1, 4.4)))), False))
    for i in range(count // 3):
        cases.append(("gates-%d" % i, *gates(rng), False))
    n, clauses = dt.pigeonhole(6)
    cases.append(("pigeonhole-6", n, clauses, False))
    return cases


def gates(rng):
    """A random circuit of and-gates, each variable defined by its gate
    (what the preprocessor eliminates), with random 3-clauses over all."""
    inputs = rng.randint(15, 30)
    n, clauses = inputs, []
    for _ in range(rng.randint(20, 50)):
        n += 1
        a, b = [v if rng.random() < 0.5 else -v for v in rng.sample(range(1, n), 2)]
        clauses += [[-n, a], [-n, b], [n, -a, -b]]
    clauses += dt.random_kcnf(rng, n, rng.randint(n, 2 * n))
    return n, clauses


def hamilton(rng, i):
    n = rng.randint(6, 9)
    edges = {(x, x % n + 1) for x in range(1, n + 1)} if i % 2 else set()
    while len(edges) < int(n * 2.5):
        x, y = rng.sample(range(1, n + 1), 2)
        edges.add((x, y))
    facts = "n(%d).\n" % n + "".join("edge(%d,%d).\n" % e for e in sorted(edges))
    return dt.ground(HAMILTON + facts)


def cnf_fault(dorv, env, name, n, clauses, enumerate_all):
    text = dt.cnf_text(max(abs(l) for c in clauses for l in c), clauses)
    p = dt.subprocess.run([*dorv, *(["-n", "0"] if enumerate_all else [])], input=text.encode(),
                          capture_output=True, env=env, timeout=600)
    out, err = p.stdout.decode(), p.stderr.decode()
    if err or p.returncode not in (10, 20):
        return "%s: exit %d, stderr %r" % (name, p.returncode, err[:300])
    models = dt.v_lines(out)
    if any(not dt.satisfies(m, clauses) for m in models):
        return "%s: a printed model breaks a clause" % name
    if enumerate_all:
        _, ref = dt.clasp(["-n", "0", "-q"], text)
        expected = next(int(l.split(":")[1].split()[0]) for l in ref.splitlines() if l.startswith("c Models"))
        got = len({frozenset(m) for m in models})
        if got != expected or got != len(models):
            return "%s: %d models (%d distinct), clasp %d" % (name, len(models), got, expected)
        return None
    verdict = {10: "SAT", 20: "UNSAT"}[p.returncode]
    expected = dt.minisat_verdict(text)
    return None if verdict == expected else "%s: %s, minisat %s" % (name, verdict, expected)


def program_fault(dorv, env, name, text):
    p = dt.subprocess.run([*dorv, "-n", "0"], input=text, capture_output=True, text=True, env=env, timeout=600)
    if p.stderr or p.returncode != 0:
        return "%s: exit %d, stderr %r" % (name, p.returncode, p.stderr[:300])
    models, incoherent = dt.parse_dorv_answer_sets(p.stdout)
    diff = dt.compare_with_clasp(models, incoherent, dt.clasp_answer_sets(text), text)
    return None if diff is None else "%s: %s" % (name, diff)


def main():
    bin_dir = dt.bin_dir_from_args()
    program = os.path.abspath(dt.binary(bin_dir))
    if not dt.test_schedules_build(program):
        print("engine schedule paths: a build without the test schedules, nothing to check")
        return 0
    quick = dt.quick()
    rng = random.Random(240)
    cnfs = cnf_cases(rng, 60 if quick else 150)
    programs = [("hamilton-%d" % i, hamilton(rng, i)) for i in range(20 if quick else 50)]
    programs += [("qbf-%d" % s, dt.ground(gen_nontight.qbf_program(s))) for s in range(20 if quick else 50)]
    programs += [("nontight-%d" % s, gen_nontight.smodels_program(s)) for s in range(20 if quick else 50)]
    f = dt.Failures()
    for name, settings, minisat in dt.SCHEDULES:
        fd, counters = tempfile.mkstemp(prefix="dorv-counters-")
        os.close(fd)
        env = dict(os.environ, DORV_TEST_SCHEDULES=settings, DORV_TEST_COUNTERS=counters)
        dorv = [program] + (["--minisat-policy"] if minisat else [])
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            jobs = [pool.submit(cnf_fault, dorv, env, *case) for case in cnfs]
            jobs += [pool.submit(program_fault, dorv, env, *case) for case in programs]
            for job in jobs:
                fault = job.result()
                f.check(fault is None, "%s: %s" % (name, fault))
        totals = dt.read_counters(counters)
        os.unlink(counters)
        print("%s: %s" % (name, " ".join("%s %d" % kv for kv in sorted(totals.items()))))
        f.check(totals.get("reasonsDeleted", 0) == 0,
                "%s: %d learned clauses given up while reasons" % (name, totals.get("reasonsDeleted", 0)))
        for counter, least in EXPECTED[name].items():
            least = least // 2 if quick else least
            f.check(totals.get(counter, 0) >= least,
                    "%s: %s %d, expected at least %d" % (name, counter, totals.get(counter, 0), least))
    return f.report("engine schedule paths")


if __name__ == "__main__":
    sys.exit(main())
