#!/usr/bin/env python3
"""CNF benchmark: dorv-script against minisat on fixed random 3-SAT (ratio 4.26).

Usage: bench/cnf/run.py [--dorv CMD] [--sizes 250,275,300] [--seeds 4]
Prints one line per instance (verdict, both times, ratio dorv/minisat) and
the median ratio.  Instances go to bench/out/cnf.  With a counters build of
dorv (cmake -DDORV_STATS=ON) each line also shows the propagations per second
of both solvers (minisat's from `minisat -verb=1`), and their median ratio.
"""
import argparse
import os
import random
import shlex
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def random_3sat(rng, n, m):
    lines = ["p cnf %d %d" % (n, m)]
    for _ in range(m):
        vs = rng.sample(range(1, n + 1), 3)
        lines.append(" ".join(str(v if rng.random() < 0.5 else -v) for v in vs) + " 0")
    return "\n".join(lines) + "\n"


def instances(out, sizes, seeds):
    os.makedirs(out, exist_ok=True)
    paths = []
    for n in sizes:
        for seed in range(seeds):
            path = os.path.join(out, "r3sat-%d-%d.cnf" % (n, seed))
            if not os.path.exists(path):
                with open(path, "w") as f:
                    f.write(random_3sat(random.Random(1000 * n + seed), n, int(round(4.26 * n))))
            paths.append(path)
    return paths


def dorv_stats(stderr):
    """The fields of dorv's "c stats" line (counters build), or None."""
    for line in stderr.splitlines():
        if line.startswith("c stats "):
            words = line.split()[2:]
            return {k: float(v) for k, v in zip(words[0::2], words[1::2])}
    return None


def propagations_per_second(stats):
    """dorv: propagations over the search time; None without counters."""
    if not stats or stats.get("search_s", 0) <= 0:
        return None
    return stats["propagations"] / stats["search_s"]


def minisat_propagations_per_second(out):
    for line in out.splitlines():
        if line.startswith("propagations"):
            return float(line.split("(")[1].split()[0])
    return None


def timed(cmd, path):
    with open(path) as f:
        start = time.perf_counter()
        p = subprocess.run(cmd, stdin=f, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        elapsed = time.perf_counter() - start
    out = p.stdout
    if "UNSATISFIABLE" in out:
        verdict = "UNSAT"
    elif "SATISFIABLE" in out:
        verdict = "SAT"
    else:
        verdict = "?"
    return verdict, elapsed, p


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dorv", default=os.path.join(ROOT, "build", "dorv-script"))
    ap.add_argument("--minisat", default="minisat")
    ap.add_argument("--sizes", default="250,275,300")
    ap.add_argument("--seeds", type=int, default=4)
    args = ap.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    paths = instances(os.path.join(ROOT, "bench", "out", "cnf"), sizes, args.seeds)
    dorv = shlex.split(args.dorv)
    minisat = [args.minisat, "-verb=1"]
    ratios, rate_ratios = [], []
    print("%-20s %-6s %9s %9s %7s %12s %12s" % ("instance", "result", "dorv[s]", "minisat", "ratio",
                                                  "dorv prop/s", "minisat"))
    for path in paths:
        dv, dt, dp = timed(dorv, path)
        mv, mt, mp = timed(minisat + [path], os.devnull)
        ratio = dt / max(mt, 1e-3)
        ratios.append(ratio)
        d_rate = propagations_per_second(dorv_stats(dp.stderr))
        m_rate = minisat_propagations_per_second(mp.stdout)
        rates = ""
        if d_rate and m_rate:
            rates = " %12.0f %12.0f" % (d_rate, m_rate)
            rate_ratios.append(m_rate / d_rate)
        flag = "" if dv == mv else "  VERDICTS DIFFER (minisat %s)" % mv
        print("%-20s %-6s %9.2f %9.2f %7.2f%s%s" % (os.path.basename(path), dv, dt, mt, ratio, rates, flag), flush=True)
        if dv != mv:
            sys.exit(1)
    print("median ratio dorv/minisat: %.2f" % statistics.median(ratios))
    if rate_ratios:
        print("median ratio of propagations per second minisat/dorv: %.2f" % statistics.median(rate_ratios))


if __name__ == "__main__":
    main()
