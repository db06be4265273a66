#!/usr/bin/env python3
"""Two builds of dorv-script side by side: time and peak memory per input.

    bench/old_vs_new.py --old OLD/dorv-script --new build/dorv-script
        [--planning] [--cnf 200,225,250,275,300] [--seeds 4] [--limit 60]
        [--problems HanoiTower,...] [--only 0047,r3sat-250] [--repeat 1] [--cores 2,3]

Each input is solved by both builds at the same time, each pinned to a core
of its own (taskset), first answer set only; the line shows both times, the
ratio old/new (a speed-up above 1 means the new build is faster), both peak
memories (max RSS) and their ratio new/old, and whether the outputs are
equal.  An input only the old build cannot solve in time counts with the
speed-up limit/new (a lower bound); one the new build cannot solve is left
out.  With --repeat K each build runs K times and the median time counts;
the two builds swap cores from one run to the next, so that a core that is
busier than the other does not favour one build.
The medians of the ratios close the report, per family (3-SAT, and each
planning problem) and over all.  Random 3-SAT instances (ratio 4.26) come
from bench/cnf/run.py's generator; planning instances are grounded with
`gringo -o smodels` into the work folder once.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "cnf"))
import run as cnf_run  # noqa: E402  (bench/cnf/run.py)
from same_search import ground  # noqa: E402

DEFAULT_BENCH = os.path.normpath(os.path.join(HERE, "..", "..", "shared", "bench", "asp-planning"))
PROBLEMS = ["HanoiTower", "Labyrinth", "RicochetRobots", "Sokoban"]


def planning_inputs(bench, work, problems):
    os.makedirs(work, exist_ok=True)
    found = []
    for problem in problems:
        folder = os.path.join(bench, problem)
        files = sorted(os.listdir(folder))
        encodings = [f for f in files if f.startswith("encoding")]
        for name in files:
            if name.startswith("encoding") or not name.endswith(".asp"):
                continue
            path = ground(work, [os.path.join(folder, encodings[0]), os.path.join(folder, name)], "%s-%s" % (problem, name))
            if path:
                found.append((problem, path))
    return found


def run_once(binary, path, core, limit):
    """(seconds or None on timeout, max RSS in MB, stdout).

    The peak memory comes from /usr/bin/time, which starts the solver from a
    small process of its own: a child forked from this Python process would
    count Python's own resident size (~15 MB) into its max RSS."""
    with open(path) as f, tempfile.NamedTemporaryFile("r") as rss:
        start = time.perf_counter()
        p = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss.name,
                              "timeout", "-s", "KILL", str(limit),
                              "taskset", "-c", str(core), binary], stdin=f,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        out = p.stdout.read()
        p.wait()
        elapsed = time.perf_counter() - start
        lines = rss.read().split()
    timed_out = p.returncode == 128 + 9
    return (None if timed_out else elapsed), int(lines[-1]) / 1024.0, out


def side_by_side(old, new, path, cores, limit):
    results = {}

    def work(key, binary, core):
        results[key] = run_once(binary, path, core, limit)

    threads = [threading.Thread(target=work, args=("old", old, cores[0])),
               threading.Thread(target=work, args=("new", new, cores[1]))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results["old"], results["new"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--old", required=True)
    ap.add_argument("--new", required=True)
    ap.add_argument("--planning", action="store_true")
    ap.add_argument("--problems", default=",".join(PROBLEMS))
    ap.add_argument("--bench-dir", default=DEFAULT_BENCH)
    ap.add_argument("--cnf", default="", help="3-SAT sizes, e.g. 200,225,250,275,300")
    ap.add_argument("--seeds", type=int, default=4)
    ap.add_argument("--limit", type=float, default=60.0)
    ap.add_argument("--repeat", type=int, default=1)
    ap.add_argument("--cores", default="2,3")
    ap.add_argument("--only", default="", help="comma-separated parts of file names: just those inputs")
    ap.add_argument("--work-dir", default="/tmp/dorv-old-vs-new")
    args = ap.parse_args()
    cores = [int(c) for c in args.cores.split(",")]

    inputs = []
    if args.cnf:
        sizes = [int(s) for s in args.cnf.split(",")]
        inputs += [("3-SAT", p) for p in cnf_run.instances(os.path.join(args.work_dir, "cnf"), sizes, args.seeds)]
    if args.planning:
        inputs += planning_inputs(args.bench_dir, args.work_dir, args.problems.split(","))

    if args.only:
        parts = args.only.split(",")
        inputs = [(f, p) for f, p in inputs if any(x in os.path.basename(p) for x in parts)]
    speedups, memory = {}, {}
    for family, path in inputs:
        old_times, new_times = [], []
        for k in range(args.repeat):
            pair = cores if k % 2 == 0 else cores[::-1]
            (to, mo, oo), (tn, mn, on) = side_by_side(args.old, args.new, path, pair, args.limit)
            old_times.append(to)
            new_times.append(tn)
            if to is None or tn is None:
                break  # a timeout is not repeated
        if None in new_times:
            print("%-44s timeout (old %s, new %s)" % (os.path.basename(path), old_times, new_times), flush=True)
            continue
        if None in old_times:
            # Only the old build ran out of time: the speed-up is at least
            # limit/new and counts as that (its memory at the kill says little).
            tn = statistics.median(new_times)
            ratio = args.limit / tn
            print("%-44s old  timeout                 new %8.2f s %8.1f MB  speed-up >%5.2f" % (os.path.basename(path), tn, mn, ratio), flush=True)
            speedups.setdefault(family, []).append(ratio)
            continue
        to, tn = statistics.median(old_times), statistics.median(new_times)
        same = "same" if oo == on else "DIFFERENT"
        ratio = to / tn if tn > 0 else float("inf")
        print("%-44s old %8.2f s %8.1f MB  new %8.2f s %8.1f MB  speed-up %5.2f  memory %4.2f  %s"
              % (os.path.basename(path), to, mo, tn, mn, ratio, mn / mo, same), flush=True)
        if to >= 0.05:
            speedups.setdefault(family, []).append(ratio)
        memory.setdefault(family, []).append(mn / mo)
    everything = []
    for family in speedups:
        everything += speedups[family]
        print("%-14s median speed-up %5.2f over %d, median memory new/old %4.2f (max %4.2f)"
              % (family, statistics.median(speedups[family]), len(speedups[family]),
                 statistics.median(memory[family]), max(memory[family])))
    if everything:
        print("all            median speed-up %5.2f over %d" % (statistics.median(everything), len(everything)))


if __name__ == "__main__":
    main()
