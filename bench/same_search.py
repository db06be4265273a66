#!/usr/bin/env python3
"""Checks that two dorv builds search alike: both run on the same inputs and
their outputs must match byte for byte.  A model found first (or the sequence
of models, or of improving models when optimising) depends on every decision
and learned clause, so an engine change that keeps the search keeps them.

    bench/same_search.py --old OLD/dorv-script --new build/dorv-script
                         [--limit 60] [--jobs 4] [--quick] [--planning N] [--random K]

Inputs: random 3-SAT near the threshold and random mixed-width CNF (models
with -n 1 and a few models with -n 5), the CNF benchmark instances, the WCNF
and weighted ASP instances of bench/opt, the small programs of tests/e2e/asp
(all models), and the first N instances of each planning problem (-n 1).
With --random K, also K random CNF formulas of mixed widths (three models
each) and K random ground programs from the differential tests' generators
(tight, non-tight, weight rules, and programs with weak constraints through
gringo; all answer sets, or the optimum).  A
run that exceeds the limit in either build is reported as skipped, not as a
difference.  With two counters builds (cmake -DDORV_STATS=ON) the "c stats"
lines are compared too, without their times: decisions, conflicts,
propagations and restarts must match.  Exit status 1 when some output
differs.
"""
import argparse
import concurrent.futures
import glob
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PLANNING = os.path.normpath(os.path.join(ROOT, "..", "shared", "bench", "asp-planning"))


def random_cnf(rng, n, m, widths):
    lines = ["p cnf %d %d" % (n, m)]
    for _ in range(m):
        vs = rng.sample(range(1, n + 1), rng.choice(widths))
        lines.append(" ".join(str(v if rng.random() < 0.5 else -v) for v in vs) + " 0")
    return "\n".join(lines) + "\n"


def random_inputs(work, count, put):
    sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
    import gen_mixed
    import gen_nontight
    import gen_programs
    import gen_weight_programs
    cases = []
    for seed in range(count):
        rng = random.Random(15485863 + seed)
        n = rng.randint(20, 160)
        p = put("rand-%d.cnf" % seed, random_cnf(rng, n, int(n * rng.uniform(2.5, 6.0)), [2, 3, 3, 3, 4, 5, 8]))
        cases.append(("rand-%d.cnf" % seed, p, ["-n", "3"]))
    for seed in range(count):
        kind = seed % 4
        if kind == 0:
            p = put("rand-tight-%d.sm" % seed, gen_programs.smodels_program(seed))
        elif kind == 1:
            p = put("rand-nontight-%d.sm" % seed, gen_nontight.smodels_program(seed))
        elif kind == 2:
            p = put("rand-weight-%d.sm" % seed, gen_weight_programs.smodels_program(seed, recursive=seed % 8 == 2))
        else:
            lp = put("rand-mixed-%d.lp" % seed, gen_mixed.text(seed, scale=2))
            p = ground(work, [lp])
        cases.append((os.path.basename(p), p, [] if kind == 3 else ["-n", "0"]))
    return cases


def make_inputs(work, quick, planning, count=0):
    os.makedirs(work, exist_ok=True)
    cases = []  # (name, path, args)

    def put(name, text):
        path = os.path.join(work, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    seeds = 4 if quick else 12
    for n in (80, 150, 200):
        for seed in range(seeds):
            rng = random.Random(7919 * n + seed)
            p = put("r3-%d-%d.cnf" % (n, seed), random_cnf(rng, n, int(4.26 * n), [3]))
            cases.append(("r3-%d-%d" % (n, seed), p, ["-n", "1"]))
    for seed in range(seeds):
        rng = random.Random(104729 + seed)
        n = rng.randint(40, 120)
        p = put("mix-%d.cnf" % seed, random_cnf(rng, n, int(n * rng.uniform(3.0, 7.0)), [2, 3, 3, 4, 5, 7, 11]))
        cases.append(("mix-%d" % seed, p, ["-n", "5"]))
    for p in sorted(glob.glob(os.path.join(ROOT, "bench", "out", "cnf", "*.cnf"))):
        cases.append((os.path.basename(p), p, ["-n", "1"]))
    for p in sorted(glob.glob(os.path.join(ROOT, "bench", "opt", "instances", "*.wcnf"))):
        cases.append((os.path.basename(p), p, []))
    for p in sorted(glob.glob(os.path.join(ROOT, "bench", "opt", "instances", "*.lp"))):
        cases.append((os.path.basename(p), ground(work, [p]), []))
    for p in sorted(glob.glob(os.path.join(ROOT, "tests", "e2e", "asp", "*.lp"))):
        cases.append((os.path.basename(p), ground(work, [p]), ["-n", "0"]))
    for p in sorted(glob.glob(os.path.join(ROOT, "tests", "e2e", "asp", "*.sm"))):
        cases.append((os.path.basename(p), p, ["-n", "0"]))
    if planning and os.path.isdir(PLANNING):
        for problem in sorted(os.listdir(PLANNING)):
            folder = os.path.join(PLANNING, problem)
            encoding = os.path.join(folder, "encoding_single.asp")
            instances = sorted(f for f in glob.glob(os.path.join(folder, "*.asp")) if f != encoding)
            for inst in instances[:planning]:
                name = "%s-%s" % (problem, os.path.basename(inst))
                cases.append((name, ground(work, [encoding, inst], name), ["-n", "1"]))
    if count:
        cases += random_inputs(work, count, put)
    return [c for c in cases if c[1]]


def ground(work, files, name=None):
    out = os.path.join(work, (name or os.path.basename(files[0])) + ".sm")
    if not os.path.exists(out):
        r = subprocess.run(["gringo", "-o", "smodels"] + files, capture_output=True)
        if r.returncode not in (0, 10, 20, 30):
            return None
        with open(out, "wb") as f:
            f.write(r.stdout)
    return out


def counts_only(stderr):
    """A counters build's "c stats" line without its times (which vary)."""
    lines = []
    for line in stderr.split(b"\n"):
        if line.startswith(b"c stats "):
            words = line.split()[2:]
            line = b"c stats " + b" ".join(k + b" " + v for k, v in zip(words[0::2], words[1::2]) if not k.endswith(b"_s"))
        lines.append(line)
    return b"\n".join(lines)


def run(binary, path, args, limit):
    with open(path, "rb") as f:
        try:
            r = subprocess.run([binary] + args, stdin=f, capture_output=True, timeout=limit)
        except subprocess.TimeoutExpired:
            return None
    return r.returncode, r.stdout, counts_only(r.stderr)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--old", required=True)
    ap.add_argument("--new", required=True)
    ap.add_argument("--limit", type=float, default=60.0)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--planning", type=int, default=3, help="instances per planning problem (0: none)")
    ap.add_argument("--random", type=int, default=0, help="random CNF formulas and ground programs, this many of each")
    ap.add_argument("--work-dir", default="/tmp/dorv-same-search")
    a = ap.parse_args()

    cases = make_inputs(a.work_dir, a.quick, a.planning, a.random)

    def compare(case):
        name, path, args = case
        old = run(a.old, path, args, a.limit)
        new = run(a.new, path, args, a.limit)
        if old is None or new is None:
            return name, "skipped (time limit)"
        return name, "same" if old == new else "DIFFERENT"

    differ = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for name, verdict in pool.map(compare, cases):
            print("%-50s %s" % (name, verdict), flush=True)
            differ += verdict == "DIFFERENT"
    print("%d inputs, %d different" % (len(cases), differ))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
