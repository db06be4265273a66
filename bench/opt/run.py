#!/usr/bin/env python3
"""Optimization benchmark: dorv (default algorithm) side by side with clasp,
branch-and-bound (--opt-mode=opt) and core-guided (--opt-strategy=usc), and
dorv with --minimize-unsatcore, on the instances that gen.py writes.  Prints
one line per instance with the times and the optima, and at the end the
median time ratio of dorv (default) to each clasp mode.

    python3 bench/opt/run.py --bin-dir build [--timeout 60]
"""
import argparse
import glob
import os
import statistics
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(cmd, stdin, timeout):
    start = time.monotonic()
    try:
        p = subprocess.run(cmd, input=stdin, capture_output=True, text=True, timeout=timeout)
        return time.monotonic() - start, p.stdout
    except subprocess.TimeoutExpired:
        return None, ""


def optimum(out):
    """The last cost printed and whether the optimum was proven."""
    cost, proven = None, False
    for line in out.splitlines():
        if line.startswith("o "):
            cost = line.split()[1]
        elif line.startswith("COST"):
            cost = " ".join(x.split("@")[0] for x in line.split()[1:])
        elif line.startswith("Optimization:"):
            cost = " ".join(line.split()[1:])
        elif line in ("OPTIMUM", "OPTIMUM FOUND", "s OPTIMUM FOUND"):
            proven = True
    return cost if proven else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", required=True)
    ap.add_argument("--timeout", type=float, default=60)
    args = ap.parse_args()
    if not os.path.isdir(os.path.join(HERE, "instances")):
        subprocess.run(["python3", os.path.join(HERE, "gen.py")], check=True)
    dorv = os.path.join(args.bin_dir, "dorv-script")
    solvers = [("dorv", [dorv]), ("clasp-bb", ["clasp", "--opt-mode=opt"]),
               ("clasp-usc", ["clasp", "--opt-mode=opt", "--opt-strategy=usc"]),
               ("dorv-min", [dorv, "--minimize-unsatcore"])]
    print("%-16s" % "instance" + "".join("%12s" % name for name, _ in solvers) + "   optimum")
    ratios = {name: [] for name, _ in solvers[1:3]}
    for path in sorted(glob.glob(os.path.join(HERE, "instances", "*"))):
        name = os.path.basename(path)
        if name.endswith(".lp"):
            text = subprocess.run(["gringo", "-o", "smodels", os.path.join(HERE, "cover.lp"), path],
                                  capture_output=True, text=True, check=True).stdout
        else:
            text = open(path).read()
        times, optima = [], []
        for _, cmd in solvers:
            t, out = timed(cmd, text, args.timeout)
            times.append(t)
            optima.append(optimum(out) if t is not None else None)
        agree = len({o for o in optima if o is not None}) <= 1
        cells = "".join("%12s" % ("timeout" if t is None else "%.2fs" % t if o else "no optimum")
                        for t, o in zip(times, optima))
        print("%-16s%s   %s%s" % (name, cells, next((o for o in optima if o), "-"), "" if agree else "  DIFFERENT"))
        for (ref, _), t in zip(solvers[1:3], times[1:3]):
            if optima[0] and times[0] is not None and t is not None:
                ratios[ref].append(max(times[0], 0.01) / max(t, 0.01))
    for ref, r in ratios.items():
        if r:
            print("median time ratio dorv / %s: %.2f over %d instances" % (ref, statistics.median(r), len(r)))


if __name__ == "__main__":
    main()
