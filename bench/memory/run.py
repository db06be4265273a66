#!/usr/bin/env python3
"""Peak memory on two large inputs, dorv side by side with its peers.

    bench/memory/run.py [--bin-dir build] [--old-bin-dir OLD] [--rounds 1] [--size 1000000]

The inputs are written once into the work folder (fixed seed):
- chain: a ground program of --size rules, a choice of atom 2 (`3 1 2 0 0`),
  then `1 i+1 1 0 i` for i = 2 .. size+1, atom 2 named; compared with clasp;
- 3-SAT: a random formula of --size variables and 3 * size clauses
  (satisfiable and easy at this ratio); compared with minisat.
Each solver runs under /usr/bin/time (the peak of the solver's own process,
not of this script); with --rounds above 1 the builds alternate and the
medians are printed.  With --old-bin-dir the old build's dorv-script runs
too, so that a change shows against it on the same machine and moment.
Prints max RSS in MB and seconds per solver, and dorv's RSS over the peer's.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def write_chain(path, n):
    with open(path + ".tmp", "w") as f:
        f.write("3 1 2 0 0\n")
        step = 100000
        for start in range(2, n + 2, step):
            f.write("".join("1 %d 1 0 %d\n" % (i + 1, i) for i in range(start, min(start + step, n + 2))))
        f.write("0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n")
    os.replace(path + ".tmp", path)


def write_3sat(path, n, seed=1):
    rng = random.Random(seed)
    m = 3 * n
    with open(path + ".tmp", "w") as f:
        f.write("p cnf %d %d\n" % (n, m))
        lines = []
        for _ in range(m):
            vs = rng.sample(range(1, n + 1), 3)
            lines.append(" ".join(str(v if rng.random() < 0.5 else -v) for v in vs) + " 0\n")
            if len(lines) == 100000:
                f.write("".join(lines))
                lines = []
        f.write("".join(lines))
    os.replace(path + ".tmp", path)


def measure(cmd, path):
    """(max RSS in MB, seconds, exit status) of cmd reading path."""
    with open(path) as f, tempfile.NamedTemporaryFile("r") as rss:
        start = time.monotonic()
        p = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss.name] + cmd, stdin=f,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.monotonic() - start
        return int(rss.read().split()[-1]) / 1024.0, elapsed, p.returncode


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", default=os.path.join(ROOT, "build"))
    ap.add_argument("--old-bin-dir", default=None)
    ap.add_argument("--work-dir", default="/tmp/dorv-bench-memory")
    ap.add_argument("--size", type=int, default=1000000)
    ap.add_argument("--rounds", type=int, default=1)
    args = ap.parse_args()
    os.makedirs(args.work_dir, exist_ok=True)

    chain = os.path.join(args.work_dir, "chain-%d.sm" % args.size)
    sat = os.path.join(args.work_dir, "r3sat-%d.cnf" % args.size)
    if not os.path.exists(chain):
        write_chain(chain, args.size)
    if not os.path.exists(sat):
        write_3sat(sat, args.size)

    solvers = [("dorv", [os.path.join(args.bin_dir, "dorv-script")])]
    if args.old_bin_dir:
        solvers.append(("old", [os.path.join(args.old_bin_dir, "dorv-script")]))
    inputs = [("chain", chain, ("clasp", ["clasp"])), ("3-SAT", sat, ("minisat", ["minisat"]))]

    print("%-6s %-8s %9s %8s" % ("input", "solver", "max MB", "seconds"))
    for name, path, peer in inputs:
        runs = {label: [] for label, _ in solvers + [peer]}
        for _ in range(args.rounds):
            for label, cmd in solvers + [peer]:
                runs[label].append(measure(cmd, path))
        medians = {}
        for label, _ in solvers + [peer]:
            mb = statistics.median(r[0] for r in runs[label])
            sec = statistics.median(r[1] for r in runs[label])
            medians[label] = mb
            print("%-6s %-8s %9.1f %8.2f" % (name, label, mb, sec))
        for label, _ in solvers:
            print("%-6s %-8s %9.2f of %s's max RSS" % (name, label, medians[label] / medians[peer[0]], peer[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
