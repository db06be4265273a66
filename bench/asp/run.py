#!/usr/bin/env python3
"""Planning instances solved by dorv and clasp side by side under the same
time limit: the tight HanoiTower, RicochetRobots and Sokoban, and the
non-tight Labyrinth, whose positive loops need the unfounded-set checks.

Each instance is grounded once with `gringo -o smodels` (cached in the work
folder), then solved by `dorv-script` and by `clasp` (first answer set).  The
two must agree on whether an answer set exists; an answer set printed by dorv
is checked with clasp (the ground file with the answer set as compute
statements).  Prints per-instance times and ratios and the median ratio
dorv/clasp over the instances clasp solves.

    bench/asp/run.py --bin-dir build [--limit 20] [--jobs 3] [--problems HanoiTower,...] [--translate]

With a counters build of dorv (cmake -DDORV_STATS=ON) each line also shows
dorv's propagations and decisions per second and clasp's decisions per second
(from `clasp --stats`; clasp does not count propagations).  Both peak
memories (max RSS, MB) are shown in any build, with the median ratio of
dorv's over clasp's over the instances both solve.

With --translate, cardinality and weight rules are first turned into normal
rules by clasp (`clasp --trans-ext=all --pre=smodels`), and both solvers get
the translated file; this serves while dorv cannot take weight rules.
"""
import argparse
import concurrent.futures
import os
import statistics
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BENCH = os.path.normpath(os.path.join(HERE, "..", "..", "..", "shared", "bench", "asp-planning"))
TIGHT = ["HanoiTower", "RicochetRobots", "Sokoban"]
NON_TIGHT = ["Labyrinth"]


def ground(instance, encoding, out):
    if not os.path.exists(out):
        with open(out + ".tmp", "w") as f:
            subprocess.run(["gringo", "-o", "smodels", instance, encoding], stdout=f,
                           stderr=subprocess.DEVNULL, check=True)
        os.replace(out + ".tmp", out)
    return out


def translate(path):
    out = path[:-3] + ".tr.sm"
    if not os.path.exists(out):
        with open(out + ".tmp", "w") as f:
            subprocess.run(["clasp", "--trans-ext=all", "--pre=smodels", path], stdout=f,
                           stderr=subprocess.DEVNULL)
        os.replace(out + ".tmp", out)
    return out


class Run:
    def __init__(self, returncode, stdout, stderr, max_rss_kb):
        self.returncode, self.stdout, self.stderr, self.max_rss_kb = returncode, stdout, stderr, max_rss_kb


def timed(cmd, path, limit):
    """(seconds, Run) or (None, None) past the limit; the Run has the peak memory.

    The peak memory comes from /usr/bin/time, which starts the command from a
    small process of its own: a child forked from this Python process would
    count Python's own resident size (~15 MB) into its max RSS."""
    start = time.monotonic()
    with open(path) as f, tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err, \
            tempfile.NamedTemporaryFile("r") as rss:
        p = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss.name] + cmd, stdin=f, stdout=out, stderr=err,
                             text=True, start_new_session=True)
        while p.poll() is None:
            if time.monotonic() - start > limit:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
                return None, None
            time.sleep(0.005)
        elapsed = time.monotonic() - start
        out.seek(0)
        err.seek(0)
        return elapsed, Run(p.returncode, out.read(), err.read(), int(rss.read().split()[-1]))


def dorv_rates(r):
    """(propagations/s, decisions/s) from dorv's "c stats" line, or None."""
    if r is None:
        return None
    for line in r.stderr.splitlines():
        if line.startswith("c stats "):
            words = line.split()[2:]
            s = {k: float(v) for k, v in zip(words[0::2], words[1::2])}
            if s.get("search_s", 0) > 0:
                return s["propagations"] / s["search_s"], s["decisions"] / s["search_s"]
    return None


def clasp_rate(r):
    """clasp's decisions per second over its solving time."""
    if r is None:
        return None
    choices = solving = None
    for line in r.stdout.splitlines():
        if line.startswith("Choices"):
            choices = float(line.split(":")[1].split()[0])
        if line.startswith("Time") and "Solving:" in line:
            solving = float(line.split("Solving:")[1].split("s")[0])
    if choices is None or not solving:
        return None
    return choices / solving


def dorv_verdict(r):
    if r is None:
        return None, None
    if r.returncode not in (0, 10, 20):
        return "ERROR", None
    for line in r.stdout.splitlines():
        if line.startswith("{") and line.endswith("}"):
            inner = line[1:-1]
            return "SAT", inner.split(", ") if inner else []
        if line == "INCOHERENT":
            return "UNSAT", None
    return "ERROR", None


def clasp_verdict(r):
    if r is None:
        return None
    if "UNSATISFIABLE" in r.stdout:
        return "UNSAT"
    if "SATISFIABLE" in r.stdout:
        return "SAT"
    return "ERROR"


def check_model(path, atoms):
    """The answer set as compute statements: clasp must find it stable."""
    with open(path) as f:
        lines = f.read().split("\n")
    end_rules = lines.index("0")
    end_table = lines.index("0", end_rules + 1)
    names = {}
    for line in lines[end_rules + 1:end_table]:
        num, name = line.split(" ", 1)
        names[name] = num
    chosen = set(atoms)
    bplus = [names[a] for a in chosen]
    bminus = ["1"] + [n for a, n in names.items() if a not in chosen]
    text = "\n".join(lines[:end_table + 1] + ["B+"] + bplus + ["0", "B-"] + bminus + ["0", "1", ""])
    r = subprocess.run(["clasp"], input=text, capture_output=True, text=True, timeout=300)
    return clasp_verdict(r) == "SAT"


def run_instance(args, problem, name, path):
    limit = args.limit
    dorv = os.path.join(args.bin_dir, "dorv-script")
    t_dorv, r_dorv = timed([dorv], path, limit)
    t_clasp, r_clasp = timed(["clasp", "--stats"], path, limit)
    v_dorv, model = dorv_verdict(r_dorv)
    v_clasp = clasp_verdict(r_clasp)
    note = ""
    if v_dorv == "ERROR":
        note = "dorv error: " + (r_dorv.stderr.strip().splitlines() or ["exit %d" % r_dorv.returncode])[-1]
    elif v_dorv and v_clasp and v_dorv != v_clasp:
        note = "DISAGREE"
    elif v_dorv == "SAT" and not check_model(path, model):
        note = "WRONG MODEL"
    return problem, name, t_dorv, v_dorv, t_clasp, v_clasp, note, r_dorv, r_clasp


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--bench-dir", default=DEFAULT_BENCH)
    parser.add_argument("--work-dir", default="/tmp/dorv-bench-asp")
    parser.add_argument("--limit", type=float, default=20.0)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--problems", default=",".join(TIGHT + NON_TIGHT))
    parser.add_argument("--translate", action="store_true",
                        help="turn weight rules into normal rules with clasp first")
    args = parser.parse_args()
    os.makedirs(args.work_dir, exist_ok=True)

    jobs = []
    for problem in args.problems.split(","):
        folder = os.path.join(args.bench_dir, problem)
        encoding = os.path.join(folder, "encoding_single.asp")
        for inst in sorted(os.listdir(folder)):
            if inst == "encoding_single.asp" or not inst.endswith(".asp"):
                continue
            out = os.path.join(args.work_dir, f"{problem}-{inst[:-4]}.sm")
            path = ground(os.path.join(folder, inst), encoding, out)
            jobs.append((problem, inst[:-4], translate(path) if args.translate else path))

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        rows = list(pool.map(lambda j: run_instance(args, *j), jobs))

    fmt = lambda t: "   -   " if t is None else f"{t:7.2f}"
    print(f"{'problem':15} {'instance':28} {'dorv':>7} {'':5} {'clasp':>7} {'':5} {'ratio':>7} "
          f"{'MB':>6} {'clasp':>6} {'prop/s':>9} {'dec/s':>8} {'clasp':>8}  note")
    ratios, mem_ratios, unsolved, bad = [], [], [], []
    for problem, name, t_d, v_d, t_c, v_c, note, r_d, r_c in rows:
        ratio = ""
        if t_c is not None:
            # An instance dorv does not solve counts with the time limit.
            r = (t_d if t_d is not None else args.limit) / max(t_c, 0.01)
            ratios.append(r)
            ratio = f"{r:7.2f}" + ("+" if t_d is None else "")
            if t_d is None:
                unsolved.append(name)
        if t_c is not None and t_d is not None:
            mem_ratios.append(r_d.max_rss_kb / r_c.max_rss_kb)
        if note:
            bad.append(f"{name}: {note}")
        mb = lambda r: "   -  " if r is None else f"{r.max_rss_kb / 1024:6.0f}"
        rates = dorv_rates(r_d)
        c_rate = clasp_rate(r_c)
        counts = (f"{rates[0]:9.0f} {rates[1]:8.0f}" if rates else f"{'-':>9} {'-':>8}") + \
            (f" {c_rate:8.0f}" if c_rate else f" {'-':>8}")
        print(f"{problem:15} {name:28} {fmt(t_d)} {v_d or 'TIME':5} {fmt(t_c)} {v_c or 'TIME':5} {ratio:>7} "
              f"{mb(r_d)} {mb(r_c)} {counts}  {note}")
    solved_by_clasp = sum(1 for row in rows if row[4] is not None)
    solved_by_both = sum(1 for row in rows if row[4] is not None and row[2] is not None)
    print()
    print(f"instances: {len(rows)}, solved by clasp within {args.limit:g} s: {solved_by_clasp}, "
          f"also by dorv: {solved_by_both}")
    if ratios:
        print(f"median ratio dorv/clasp: {statistics.median(ratios):.2f}")
    if mem_ratios:
        print(f"median max RSS dorv/clasp over the {len(mem_ratios)} instances both solve: "
              f"{statistics.median(mem_ratios):.2f} (max {max(mem_ratios):.2f})")
    if unsolved:
        print("not solved by dorv: " + ", ".join(unsolved))
    if bad:
        print("problems: " + "; ".join(bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
