"""Shared helpers of the end-to-end tests: running the built programs and
the reference solvers, reading DIMACS output, random formulas."""
import argparse
import atexit
import functools
import os
import random
import subprocess
import sys
import tempfile
import threading
import zlib

BANNER_SCRIPT = "c DORV 2.0 [script: PYTHON]"
# The start of the line on standard error of a run whose decision heuristic
# gave no decision (the run ends without a verdict).
NO_DECISION = "The search stopped: the decision heuristic gave no decision"


def parse_args(description=""):
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--bin-dir", required=True, help="folder of the built programs")
    return ap.parse_args()


def quick():
    """True when fewer random cases should run (sanitizer builds)."""
    return os.environ.get("DORV_TEST_QUICK") == "1"


def binary(bin_dir, name="dorv-script"):
    return os.path.join(bin_dir, name)


# ---------------------------------------------------------------------------
# Tiny schedules: a build with DORV_TEST_SCHEDULES takes the engine's
# schedules from the environment variable of that name, so that small inputs
# reach deletion rounds, compactions, watch-list trims, both restart policies
# and the preprocessor's limits.  A differential test calls tiny_schedules()
# once; then a share of the runs of run, run_dorv, run_limited and
# scripttest.run get one setting of the table below (chosen from the command
# and the input, so a failing case fails again when run alone), and
# "--minisat-policy" for the settings of that policy (dorv-script only).
# ---------------------------------------------------------------------------

# (name, DORV_TEST_SCHEDULES, run under --minisat-policy)
SCHEDULES = (
    # A deletion round every few learned clauses, compaction every time, a
    # restart whenever three learned clauses say so, trims at every restart.
    ("glucose-tiny", "reduce=6,increduce=1,specialincreduce=1,lbdqueue=3,K=1.5,compactalways=1,trimevery=1,"
                     "tighttrim=1,simplifyalways=1", False),
    # Restart blocking from the first conflicts on.
    ("glucose-blocking", "reduce=15,increduce=3,specialincreduce=2,lbdqueue=4,K=1.2,trailqueue=3,blockafter=5,R=1.1,"
                         "compactalways=1,trimevery=2", False),
    # Luby restarts in units of two fixpoints, a learned-clause limit that is
    # reached at once.
    ("minisat-tiny", "restart=2,learnedfactor=0.01,adjuststart=2,compactalways=1,trimevery=1,tighttrim=1,"
                     "simplifyalways=1", True),
    ("minisat-rounds", "restart=7,learnedfactor=0.1,adjuststart=5,trimevery=3", True),
    # The preprocessor's limits small: no pass at all over 60 variables,
    # subsumption only by clauses of under four literals, few candidates.
    ("preprocessor-small", "satvars=60,sublimit=4,manyocc=3,elimlits=30,reduce=20,increduce=2,lbdqueue=6,"
                           "compactalways=1", False),
)

_schedules = {"share": 0.0, "counters": None, "runs": 0, "scheduled": 0}
_schedules_lock = threading.Lock()


@functools.lru_cache(maxsize=None)
def test_schedules_build(program):
    """True when program was built with the test schedules (its build
    folder's CMake cache says so)."""
    try:
        with open(os.path.join(os.path.dirname(os.path.abspath(program)), "CMakeCache.txt")) as f:
            return "DORV_TEST_SCHEDULES:BOOL=ON" in f.read()
    except OSError:
        return False


def tiny_schedules(share=0.5):
    """From now on a share of the runs of this test run under a setting of
    SCHEDULES when the program supports it; at exit one line sums the
    engine's path counters of those runs.  DORV_TEST_SCHEDULE_SHARE, when
    set, replaces the share (0: none, 1: every run)."""
    share = float(os.environ.get("DORV_TEST_SCHEDULE_SHARE", share))
    if _schedules["counters"] is None:
        fd, name = tempfile.mkstemp(prefix="dorv-counters-")
        os.close(fd)
        _schedules["counters"] = name

        def summary():
            totals = read_counters(name)
            os.unlink(name)
            if _schedules["scheduled"]:
                print("tiny schedules: %d of %d runs; %s" % (_schedules["scheduled"], _schedules["runs"],
                      " ".join("%s %d" % kv for kv in sorted(totals.items()))))
        atexit.register(summary)
    _schedules["share"] = share


def read_counters(path):
    """Sums the counter lines (name value ...) of a counters file."""
    totals = {}
    with open(path) as f:
        for line in f:
            items = line.split()
            for key, value in zip(items[::2], items[1::2]):
                totals[key] = totals.get(key, 0) + int(value)
    return totals


def schedule_for(cmd, stdin):
    """The entry of SCHEDULES a run of cmd on stdin gets (None: defaults)."""
    if _schedules["share"] <= 0 or not cmd or not test_schedules_build(cmd[0]):
        return None
    data = stdin if isinstance(stdin, bytes) else (stdin or "").encode()
    h = zlib.crc32(data + "\0".join(map(str, cmd[1:])).encode())
    if (h % 1000) >= _schedules["share"] * 1000:
        return None
    return SCHEDULES[(h // 1000) % len(SCHEDULES)]


def with_schedule(cmd, stdin, env=None):
    """(cmd, env) for a run: a share of them (see tiny_schedules) with a
    setting of SCHEDULES in env and, for the minisat ones, the option."""
    cmd = list(cmd)
    entry = schedule_for(cmd, stdin)
    if _schedules["share"] > 0 and cmd and test_schedules_build(cmd[0]):
        with _schedules_lock:
            _schedules["runs"] += 1
            _schedules["scheduled"] += entry is not None
    if entry is None:
        return cmd, env
    env = dict(os.environ if env is None else env)
    env["DORV_TEST_SCHEDULES"] = entry[1]
    env["DORV_TEST_COUNTERS"] = _schedules["counters"]
    if entry[2] and os.path.basename(cmd[0]) in ("dorv-script", "dorv-nosimp"):
        cmd.insert(1, "--minisat-policy")
    return cmd, env


def run(cmd, stdin="", timeout=120):
    """Runs cmd (a list) with stdin (a string); returns (exit code, stdout, stderr)."""
    cmd, env = with_schedule(cmd, stdin)
    p = subprocess.run(cmd, input=stdin.encode(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=timeout, env=env)
    return p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace")


def sanitized(program):
    """True when program was built with the sanitizers (its build folder's
    CMake cache says so): they reserve far more address space than any
    limit of run_limited, and keep shadow memory."""
    try:
        with open(os.path.join(os.path.dirname(program), "CMakeCache.txt")) as f:
            return "DORV_SANITIZE:BOOL=ON" in f.read()
    except OSError:
        return False


def run_limited(cmd, stdin="", address_space_mb=1024, cpu_seconds=60):
    """Runs cmd with stdin under an address-space limit (an over-allocation
    then fails at once instead of swapping) and a CPU-time limit; returns
    (exit code, stdout, stderr, maximum resident set size in KB).  A
    sanitizer build runs without the address-space limit and reports 0 KB."""
    import resource
    plain = not sanitized(cmd[0])

    def limits():
        size = address_space_mb * 1024 * 1024
        if plain:
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
        resource.setrlimit(resource.RLIMIT_CPU, (cpu_seconds, cpu_seconds))

    data = stdin.encode() if isinstance(stdin, str) else stdin
    with tempfile.TemporaryFile() as fin, tempfile.TemporaryFile() as fout, tempfile.TemporaryFile() as ferr:
        fin.write(data)
        fin.seek(0)
        cmd, env = with_schedule(cmd, data)
        p = subprocess.Popen(cmd, stdin=fin, stdout=fout, stderr=ferr, preexec_fn=limits, env=env)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        fout.seek(0)
        ferr.seek(0)
        out = fout.read().decode(errors="replace")
        err = ferr.read().decode(errors="replace")
    code = p.returncode if p.returncode >= 0 else 128 - p.returncode
    return code, out, err, usage.ru_maxrss if plain else 0


def cnf_text(num_vars, clauses, comment=None):
    lines = ["c " + comment] if comment else []
    lines.append("p cnf %d %d" % (num_vars, len(clauses)))
    lines += [" ".join(map(str, c)) + " 0" for c in clauses]
    return "\n".join(lines) + "\n"


def v_lines(out):
    """The literals of each model printed on v lines, one list per model
    (a model may span several v lines until a 0 or the next solution)."""
    models, current = [], None
    for line in out.splitlines():
        if line.startswith("c solution"):
            if current is not None:
                models.append(current)
            current = []
        elif line.startswith("v"):
            if current is None:
                current = []
            for tok in line.split()[1:]:
                if tok == "0":
                    continue
                current.append(int(tok))
    if current is not None:
        models.append(current)
    return models


def s_line(out):
    """The verdict of an s line ('SATISFIABLE', 'UNSATISFIABLE', ...), or None."""
    for line in out.splitlines():
        if line.startswith("s "):
            return line[2:].strip()
    return None


def satisfies(model, clauses):
    true = set(model)
    return all(any(l in true for l in c) for c in clauses)


def _with_file(text, suffix, fn):
    with tempfile.NamedTemporaryFile("w", suffix=suffix, delete=False) as f:
        f.write(text)
        name = f.name
    try:
        return fn(name)
    finally:
        os.unlink(name)


def minisat_verdict(text, timeout=300):
    """'SAT' or 'UNSAT' from minisat on a DIMACS text."""
    def go(name):
        p = subprocess.run(["minisat", "-verb=0", name], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=timeout)
        return {10: "SAT", 20: "UNSAT"}[p.returncode]
    return _with_file(text, ".cnf", go)


def clasp(args, stdin, timeout=300):
    """Runs clasp on stdin; returns (exit code, stdout)."""
    code, out, _ = run(["clasp"] + list(args), stdin, timeout)
    return code, out


def random_kcnf(rng, num_vars, num_clauses, k=3):
    """Random k-CNF: k distinct variables per clause, random signs."""
    return [[v if rng.random() < 0.5 else -v for v in rng.sample(range(1, num_vars + 1), k)]
            for _ in range(num_clauses)]


def pigeonhole(holes):
    """holes + 1 pigeons into holes holes (unsatisfiable); variable p*holes+h+1."""
    pigeons = holes + 1
    var = lambda p, h: p * holes + h + 1
    clauses = [[var(p, h) for h in range(holes)] for p in range(pigeons)]
    for h in range(holes):
        for p in range(pigeons):
            for q in range(p + 1, pigeons):
                clauses.append([-var(p, h), -var(q, h)])
    return pigeons * holes, clauses


class Failures:
    """Collects failed checks; report() prints a summary and gives the exit code."""

    def __init__(self):
        self.items = []

    def check(self, cond, what):
        if not cond:
            self.items.append(what)
            print("FAIL:", what, flush=True)
        return cond

    def report(self, name):
        if self.items:
            print("%s: %d failure(s)" % (name, len(self.items)))
            return 1
        print("%s: all checks passed" % name)
        return 0


def bin_dir_from_args():
    """The folder of the built programs (--bin-dir)."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", required=True)
    args, _ = ap.parse_known_args()
    return args.bin_dir


# ---------------------------------------------------------------------------
# Ground programs: grounding, dorv's and clasp's answer sets
# ---------------------------------------------------------------------------

def ground(text=None, files=()):
    """Grounds an ASP text (or files) with `gringo -o smodels`."""
    r = subprocess.run(["gringo", "-o", "smodels", *files], input=text, capture_output=True,
                       text=True, timeout=120)
    if r.returncode != 0:
        raise RuntimeError("gringo failed: " + r.stderr)
    return r.stdout


def corpus_programs():
    """Ground texts of the test programs under tests/e2e/asp: gringo's output
    of the .lp files and the hand-written .sm ones, as (file name, text)."""
    import glob
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "asp")
    texts = []
    for path in sorted(glob.glob(os.path.join(here, "*.lp"))):
        texts.append((os.path.basename(path), ground(files=[path])))
    for path in sorted(glob.glob(os.path.join(here, "*.sm"))):
        with open(path) as f:
            texts.append((os.path.basename(path), f.read()))
    return texts


def parse_dorv_answer_sets(stdout):
    """The answer sets printed by the default output: one "{a, b}" line each.
    Returns (list of frozensets in print order, incoherent flag)."""
    models, incoherent = [], False
    for line in stdout.splitlines():
        if line.startswith("{") and line.endswith("}"):
            inner = line[1:-1]
            models.append(frozenset(inner.split(", ")) if inner else frozenset())
        elif line == "INCOHERENT":
            incoherent = True
    return models, incoherent


def parse_clasp_answer_sets(stdout):
    """Answer sets of clasp's default output ("Answer: k" then the atoms).
    Returns (list of frozensets, verdict word such as SATISFIABLE)."""
    models, verdict = [], None
    lines = stdout.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("Answer:"):
            atoms = lines[i + 1].split() if i + 1 < len(lines) else []
            models.append(frozenset(atoms))
        elif line in ("SATISFIABLE", "UNSATISFIABLE", "UNKNOWN", "OPTIMUM FOUND"):
            verdict = line
    return models, verdict


def clasp_answer_sets(ground_text, timeout=120, options=()):
    r = subprocess.run(["clasp", "-n", "0", *options], input=ground_text, capture_output=True, text=True,
                       timeout=timeout)
    models, verdict = parse_clasp_answer_sets(r.stdout)
    if verdict not in ("SATISFIABLE", "UNSATISFIABLE"):
        raise RuntimeError("clasp gave no verdict: " + r.stdout + r.stderr)
    return models


def compare_with_clasp(dorv_models, dorv_incoherent, clasp_models, ground_text):
    """compare_answer_sets against clasp's answer sets; on a difference the
    program is solved again by clasp without its equivalence preprocessing
    (`--eq=0`), which clasp 3.3.5 gets wrong on a few disjunctive programs,
    and dorv passes when it agrees with that run."""
    diff = compare_answer_sets(dorv_models, dorv_incoherent, clasp_models)
    if diff is None:
        return None
    again = clasp_answer_sets(ground_text, options=("--eq=0",))
    if compare_answer_sets(dorv_models, dorv_incoherent, again) is None:
        return None
    return diff


def run_dorv(bin_dir, ground_text, args=("-n", "0"), program="dorv-script", timeout=120):
    cmd, env = with_schedule([os.path.join(bin_dir, program), *args], ground_text)
    return subprocess.run(cmd, input=ground_text, capture_output=True, text=True, timeout=timeout, env=env)


def dorv_answer_sets(bin_dir, ground_text, args=("-n", "0"), program="dorv-script"):
    """Runs dorv and returns (answer sets, incoherent flag, completed process)."""
    r = run_dorv(bin_dir, ground_text, args, program)
    models, incoherent = parse_dorv_answer_sets(r.stdout)
    return models, incoherent, r


def compare_answer_sets(dorv_models, dorv_incoherent, clasp_models):
    """None when both agree (answer sets compared as multisets, so a repeated
    answer set is a difference), otherwise a description of the difference."""
    if dorv_incoherent and dorv_models:
        return "printed answer sets and INCOHERENT"
    if not clasp_models:
        return None if dorv_incoherent else "expected INCOHERENT"
    if dorv_incoherent:
        return f"INCOHERENT, but clasp has {len(clasp_models)} answer sets"
    key = lambda m: sorted(m)
    mine, theirs = sorted(dorv_models, key=key), sorted(clasp_models, key=key)
    if mine == theirs:
        return None
    extra = [sorted(m) for m in set(dorv_models) - set(clasp_models)]
    missing = [sorted(m) for m in set(clasp_models) - set(dorv_models)]
    return (f"{len(dorv_models)} answer sets, clasp {len(clasp_models)}; "
            f"not in clasp: {extra[:3]}; missing: {missing[:3]}")


def check_answer_sets(results, bin_dir, text, expected, name, programs=("dorv-script",)):
    """Solves a ground text with each program (a name in bin_dir or a path)
    and checks a clean exit and the answer sets against `expected` (clasp's)."""
    for program in programs:
        models, incoherent, r = dorv_answer_sets(bin_dir, text, program=program)
        diff = compare_answer_sets(models, incoherent, expected)
        if r.returncode != 0 or r.stderr:
            diff = f"exit {r.returncode}, stderr {r.stderr!r}"
        results.check(diff is None, f"{name} ({os.path.basename(program)}): {diff}")


def dorv_diff_with_clasp(bin_dir, ground_text, expected, args=("-n", "0"), program="dorv-script"):
    """Solves a ground text with dorv-script (or `program`); None when it
    exits cleanly with clasp's answer sets `expected` (as compare_with_clasp
    judges them), otherwise a description of the difference."""
    models, incoherent, r = dorv_answer_sets(bin_dir, ground_text, args=args, program=program)
    diff = compare_with_clasp(models, incoherent, expected, ground_text)
    if r.returncode != 0 or r.stderr:
        diff = f"exit {r.returncode}, stderr {r.stderr!r}"
    return diff


def nosimp_binary(bin_dir):
    """The test driver that switches the engine's simplifications off."""
    return os.path.abspath(os.path.join(bin_dir, "dorv-nosimp"))


class Tally:
    """Counts checks and prints the closing "N passed, N failed" line."""

    def __init__(self, name):
        self.name, self.passed, self.failed = name, 0, []

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed.append(what)
            print("FAIL:", what, flush=True)

    def finish(self):
        print(f"{self.name}: {self.passed} passed, {len(self.failed)} failed")
        sys.exit(1 if self.failed else 0)
# ---------------------------------------------------------------------------
# Optimization: costs and optima of dorv and clasp, WCNF formulas
# ---------------------------------------------------------------------------

def parse_dorv_optimization(stdout):
    """The default output of an optimization run. Returns (list of (answer
    set, cost vector highest level first) in print order, OPTIMUM printed,
    INCOHERENT printed); a model without a COST line gets cost None."""
    runs, optimum, incoherent = [], False, False
    for line in stdout.splitlines():
        if line.startswith("{") and line.endswith("}"):
            inner = line[1:-1]
            runs.append([frozenset(inner.split(", ")) if inner else frozenset(), None])
        elif line.startswith("COST"):
            costs = [int(item.split("@")[0]) for item in line.split()[1:]]
            if runs and runs[-1][1] is None:
                runs[-1][1] = costs
            else:
                runs.append([None, costs])
        elif line == "OPTIMUM":
            optimum = True
        elif line == "INCOHERENT":
            incoherent = True
    return [tuple(r) for r in runs], optimum, incoherent


def clasp_optimum(text, timeout=120, options=()):
    """clasp's optimum of a ground program or a WCNF text: None when there is
    no model, otherwise the cost vector, highest level first (empty when
    clasp found nothing left to optimize: every cost is 0)."""
    _, out = clasp(["--opt-mode=opt", *options], text, timeout)
    costs, verdict = None, None
    for line in out.splitlines():
        if line.startswith("Optimization:"):
            costs = [int(x) for x in line.split()[1:]]
        elif line.startswith("o "):
            costs = [int(line.split()[1])]
        elif line in ("OPTIMUM FOUND", "UNSATISFIABLE", "SATISFIABLE", "s OPTIMUM FOUND", "s UNSATISFIABLE",
                      "s SATISFIABLE"):
            verdict = line[2:] if line.startswith("s ") else line
    if verdict == "UNSATISFIABLE":
        return None
    if verdict == "SATISFIABLE" and costs is None:
        return []
    if verdict != "OPTIMUM FOUND":
        raise RuntimeError("clasp found no optimum: " + out)
    return costs


def write_wcnf(variables, hard, soft, top_weight=True):
    """A WCNF text: hard and soft clauses as lists of signed numbers, soft
    ones as (weight, clause).  Without top_weight the header has none, and
    every clause is soft (hard must be empty)."""
    top = sum(w for w, _ in soft) + 1
    if not top_weight:
        assert not hard, "a WCNF without a top weight has no hard clauses"
    header = "p wcnf %d %d" % (variables, len(hard) + len(soft))
    lines = [header + (" %d" % top if top_weight else "")]
    lines += ["%d %s 0" % (top, " ".join(map(str, c))) for c in hard]
    lines += ["%d %s 0" % (w, " ".join(map(str, c))) for w, c in soft]
    return "\n".join(lines) + "\n"


def wcnf_cost(model, soft):
    """Weight of the soft clauses that the model (set of true signed
    literals) violates."""
    true = set(model)
    return sum(w for w, c in soft if not any(l in true for l in c))


def brute_force_wcnf(variables, hard, soft):
    """The least cost of a model of the hard clauses, None without one."""
    best = None
    for m in range(1 << variables):
        true = {v if (m >> (v - 1)) & 1 else -v for v in range(1, variables + 1)}
        if all(any(l in true for l in c) for c in hard):
            cost = wcnf_cost(true, soft)
            if best is None or cost < best:
                best = cost
    return best


def parse_dimacs_optimization(stdout):
    """DIMACS output of a WCNF run. Returns (list of (model, cost of the
    first o line after it)), lower bounds, final s verdict); an o line that
    follows no new model is a lower bound."""
    models, bounds, verdict = [], [], None
    for line in stdout.splitlines():
        if line.startswith("v"):
            models.append([[int(x) for x in line.split()[1:]], None])
        elif line.startswith("o "):
            if models and models[-1][1] is None:
                models[-1][1] = int(line.split()[1])
            else:
                bounds.append(int(line.split()[1]))
        elif line.startswith("c lower bound "):
            bounds.append(int(line.split()[3]))
        elif line.startswith("s "):
            verdict = line[2:]
    return [tuple(m) for m in models], bounds, verdict


def clasp_all_answer_sets(ground_text, timeout=120, options=()):
    """Every answer set of a ground program, weak constraints ignored."""
    _, out = clasp(["-n", "0", "--opt-mode=ignore", *options], ground_text, timeout)
    models, verdict = parse_clasp_answer_sets(out)
    if verdict not in ("SATISFIABLE", "UNSATISFIABLE"):
        raise RuntimeError("clasp gave no verdict: " + out)
    return models


# ---------------------------------------------------------------------------
# Queries: cautious consequences of dorv and clasp
# ---------------------------------------------------------------------------

def parse_clasp_cautious(stdout):
    """The cautious consequences printed by `clasp -e cautious -n 0`: the
    atoms of its last answer (names for a ground program, the true variables
    as ints for a CNF), as a frozenset; None when there is no model."""
    lines = stdout.splitlines()
    last, verdict = None, None
    for i, line in enumerate(lines):
        if line.startswith("Answer:"):
            last = frozenset(lines[i + 1].split()) if i + 1 < len(lines) else frozenset()
        elif line.startswith("c Answer:"):
            values = []
            for follow in lines[i + 1:]:
                if not follow.startswith("v"):
                    break
                values += [int(x) for x in follow.split()[1:] if x != "0"]
            last = frozenset(v for v in values if v > 0)
        else:
            word = line[2:] if line.startswith("s ") else line
            if word in ("SATISFIABLE", "UNSATISFIABLE", "UNKNOWN", "OPTIMUM FOUND"):
                verdict = word
    if verdict == "UNSATISFIABLE":
        return None
    if verdict != "SATISFIABLE" or last is None:
        raise RuntimeError("clasp gave no cautious consequences: " + stdout)
    return last


def clasp_cautious(text, timeout=120, options=()):
    """clasp's cautious consequences of a ground program or CNF text (weak
    constraints ignored); None when there is no model."""
    _, out = clasp(["-e", "cautious", "-n", "0", "--opt-mode=ignore", *options], text, timeout)
    return parse_clasp_cautious(out)


class QueryOutput:
    """The default output of a query: `answers` (the names of the printed
    model in print order, None when no model line was printed),
    `incoherent`, `certain` (the names of the "Certain answer: " lines),
    `counts` (the numbers of the "Number of possible answers: " lines) and
    `other` (every further line except the banner and empty lines)."""

    def __init__(self, stdout):
        self.answers, self.incoherent, self.certain, self.counts, self.other = None, False, [], [], []
        self.models = 0
        for line in stdout.splitlines():
            if line.startswith("{") and line.endswith("}"):
                self.models += 1
                self.answers = line[1:-1].split(", ") if line != "{}" else []
            elif line == "INCOHERENT":
                self.incoherent = True
            elif line.startswith("Certain answer: "):
                self.certain.append(line[len("Certain answer: "):])
            elif line.startswith("Number of possible answers: "):
                self.counts.append(int(line[len("Number of possible answers: "):]))
            elif line and not line.startswith("DORV "):
                self.other.append(line)

    def consequences(self):
        """The printed answers as a frozenset, None for INCOHERENT (and a
        description string when the output is malformed)."""
        if self.other or self.models > 1 or (self.incoherent and self.models):
            return "malformed output: %d models, incoherent %s, other %r" % (
                self.models, self.incoherent, self.other[:3])
        if self.incoherent:
            return None
        if self.models == 0:
            return "neither a model nor INCOHERENT"
        if len(set(self.answers)) != len(self.answers):
            return "repeated answers %r" % self.answers
        return frozenset(self.answers)


QUERY_ALGORITHMS = ("--query-algorithm=ict", "--query-algorithm=or")


# ---------------------------------------------------------------------------
# Runs whose decision heuristic may give up
# ---------------------------------------------------------------------------

def run_dorv_in_time(bin_dir, ground_text, args, program="dorv-script", timeout=60):
    """run_dorv, or None when the run does not end within timeout seconds."""
    try:
        return run_dorv(bin_dir, ground_text, args, program, timeout)
    except subprocess.TimeoutExpired:
        return None


def gave_up(r):
    """Whether a run (a completed process) stopped because its heuristic gave
    no decision: the one line on standard error, and an exit code that claims
    no proof."""
    return r is not None and (r.stderr.startswith(NO_DECISION) and r.stderr.count("\n") == 1
            and r.returncode not in (20, 30))


def stderr_fault(r):
    """A description of an unexpected exit code or standard error (or of a
    run that did not end in time, None), or None."""
    if r is None:
        return "no end within the timeout"
    if gave_up(r) or (not r.stderr and r.returncode in (0, 10, 20, 30)):
        return None
    return "exit %d, stderr %r" % (r.returncode, r.stderr[:300])


def optimum_fault(r, expected):
    """None when an optimization run (default output) claims only what holds:
    clasp's optimum `expected` (None: no answer set) proven with OPTIMUM and
    exit 30, INCOHERENT exactly when there is none, or, when the heuristic
    gave up, neither OPTIMUM nor INCOHERENT."""
    fault = stderr_fault(r)
    if fault:
        return fault
    runs, optimum, incoherent = parse_dorv_optimization(r.stdout)
    if gave_up(r):
        return "OPTIMUM or INCOHERENT after giving up" if optimum or incoherent else None
    if expected is None:
        return None if incoherent and not runs and not optimum else "expected INCOHERENT"
    got = runs[-1][1] if runs else None
    if optimum and r.returncode == 30 and (got == expected or (expected == [] and got is not None and not any(got))):
        return None
    return "optimum %s (OPTIMUM %s, exit %d), clasp %s" % (got, optimum, r.returncode, expected)


def cautious_fault(r, expected):
    """None when a query run claims only what holds: clasp's cautious
    consequences `expected` (None: no answer set) as its one answer line, or
    INCOHERENT, or, when the heuristic gave up, neither.  Lines other than
    the answer line and the verdict (statistics of a heuristic) are ignored."""
    fault = stderr_fault(r)
    if fault:
        return fault
    answers = [l for l in r.stdout.splitlines() if l.startswith("{") and l.endswith("}")]
    incoherent = "INCOHERENT" in r.stdout.splitlines()
    if gave_up(r):
        return "consequences or INCOHERENT after giving up" if answers or incoherent else None
    if expected is None:
        return None if incoherent and not answers else "expected INCOHERENT, got %r" % answers
    if incoherent or len(answers) != 1:
        return "%d answer lines, INCOHERENT %s" % (len(answers), incoherent)
    got = answers[0][1:-1].split(", ") if answers[0] != "{}" else []
    if len(set(got)) != len(got) or frozenset(got) != expected:
        return "consequences %s, clasp %s" % (sorted(got), sorted(expected))
    return None


def dorv_query(bin_dir, text, algorithm, extra=(), program="dorv-script"):
    """Runs a query; returns (QueryOutput, completed process)."""
    r = run_dorv(bin_dir, text, (algorithm, *extra), program)
    return QueryOutput(r.stdout), r


def query_checks(bin_dir, text, expected, name, extra=(), program="dorv-script"):
    """The checks of check_query as a list of (passed, description), for
    callers that run programs in parallel and tally in one place."""
    checks = []
    for algorithm in QUERY_ALGORITHMS:
        out, r = dorv_query(bin_dir, text, algorithm, extra, program)
        got = out.consequences()
        ok = r.returncode == 0 and not r.stderr and got == expected
        checks.append((ok, "%s (%s) %s: exit %d, stderr %r, got %s, expected %s" % (
            name, program, algorithm, r.returncode, r.stderr, sorted(got) if isinstance(got, frozenset) else got,
            sorted(expected) if expected is not None else None)))
    return checks


def check_query(results, bin_dir, text, expected, name, extra=(), program="dorv-script"):
    """Checks both query algorithms on a ground text against `expected`
    (frozenset of names, None for no answer set): clean exit, the answers
    printed once each, "INCOHERENT" alone when there is no answer set."""
    for ok, what in query_checks(bin_dir, text, expected, name, extra, program):
        results.check(ok, what)


# ---------------------------------------------------------------------------
# The output forms: one parser for what each of them prints
# ---------------------------------------------------------------------------

# Each output form and its option (dorv-script; the DIMACS form is also the
# one of every DIMACS input).
OUTPUT_FORMS = [
    ("default", []), ("silent", ["--silent"]), ("competition", ["--competition-output"]),
    ("third-competition", ["--third-competition-output"]), ("multi", ["--multi"]),
    ("printlatestmodel", ["--printlatestmodel"]), ("dimacs", ["--dimacs"]),
]


class FormOutput:
    """What a run printed in one output form.  `answers`: (answer set as a
    frozenset of names, or for the DIMACS form the list of v-line literals;
    cost vector highest level first, or None) in print order (the DIMACS
    form's o line is a one-element vector); `optimum`, `incoherent`
    (INCOHERENT, INCONSISTENT or s UNSATISFIABLE), `bounds` (l lines, c lower
    bound lines), `verdicts` (s lines) and `bad` (lines that do not fit the
    form, or a last line without its newline: a text cut off)."""

    def __init__(self, form, stdout):
        self.form = form
        self.answers, self.bounds, self.verdicts, self.bad = [], [], [], []
        self.optimum = self.incoherent = False
        if stdout and not stdout.endswith("\n"):
            self.bad.append("no newline at the end: %r" % stdout[-60:])
        lines = stdout.split("\n")[:-1] if stdout.endswith("\n") or not stdout else stdout.split("\n")
        getattr(self, "_" + form.replace("-", "_"))(lines)

    def _cost(self, line):
        costs = [int(item.split("@")[0]) for item in line.split()[1:]]
        if self.answers and self.answers[-1][1] is None:
            self.answers[-1] = (self.answers[-1][0], costs)
        else:
            self.bad.append("a cost line without its model: %r" % line)

    def _braces(self, lines, banner):
        if banner:
            if lines[:2] not in (["DORV 2.0 [script: PYTHON]", ""], ["DORV 2.0", ""]):
                self.bad.append("banner %r" % lines[:2])
            lines = lines[2:]
        for line in lines:
            if line.startswith("{") and line.endswith("}"):
                inner = line[1:-1]
                self.answers.append((frozenset(inner.split(", ")) if inner else frozenset(), None))
            elif line.startswith("COST "):
                self._cost(line)
            elif line == "OPTIMUM":
                self.optimum = True
            elif line == "INCOHERENT":
                self.incoherent = True
            else:
                self.bad.append(line)

    def _default(self, lines):
        self._braces(lines, True)

    def _silent(self, lines):
        self._braces(lines, False)

    def _atoms(self, line):
        """A names line of the competition forms: "a. b. " (or empty)."""
        if line != "" and not line.endswith(". "):
            return None
        return frozenset(line[:-2].split(". ")) if line else frozenset()

    def _competition_like(self, lines, header, multi):
        i = 0
        while i < len(lines):
            line = lines[i]
            if line == header:
                atoms = self._atoms(lines[i + 1]) if i + 1 < len(lines) else None
                if atoms is None:
                    self.bad.append("%s without its names line" % header)
                else:
                    self.answers.append((atoms, None))
                    i += 1
            elif line.startswith("COST"):
                self._cost(line)
            elif line == "OPTIMUM":
                self.optimum = True
            elif line == "INCONSISTENT":
                self.incoherent = True
            elif multi and line.startswith("l ") and line[2:].isdigit():
                self.bounds.append(int(line[2:]))
            elif multi and (line == "v" or line == ""):
                pass
            else:
                self.bad.append(line)
            i += 1

    def _competition(self, lines):
        self._competition_like(lines, "ANSWER", False)

    def _third_competition(self, lines):
        self._competition_like(lines, "ANSWER SET FOUND", False)

    def _multi(self, lines):
        # The kept answer: "v", "ANSWER", the names, the cost line (or an
        # empty one), "OPTIMUM" when proven; lower bounds before it.
        self._competition_like(lines, "ANSWER", True)
        body = [l for l in lines if not l.startswith("l ")]
        head = ["v"] if self.form == "multi" else []
        if body and not (body[:len(head) + 1] == head + ["ANSWER"] or body[:len(head) + 1] == head + ["INCONSISTENT"]):
            self.bad.append("kept answer starts with %r" % body[:2])
        if len(self.answers) > 1:
            self.bad.append("%d answers kept" % len(self.answers))

    def _printlatestmodel(self, lines):
        self._multi(lines)

    def _dimacs(self, lines):
        for line in lines:
            if line.startswith("c lower bound "):
                self.bounds.append(int(line.split()[3]))
            elif line.startswith("c "):
                pass
            elif line == "v" or line.startswith("v "):
                self.answers.append(([int(x) for x in line.split()[1:]], None))
            elif line.startswith("o "):
                self._cost(line)
            elif line.startswith("s "):
                self.verdicts.append(line[2:])
                self.optimum = self.optimum or line == "s OPTIMUM FOUND"
                self.incoherent = self.incoherent or line == "s UNSATISFIABLE"
            else:
                self.bad.append(line)
