"""Shared helpers of the end-to-end tests."""
import argparse
import os
import subprocess
import sys


def bin_dir_from_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    args, _ = parser.parse_known_args()
    return args.bin_dir


def quick():
    """True when only a few random cases should run (sanitizer builds)."""
    return os.environ.get("DORV_TEST_QUICK", "") not in ("", "0")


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


def clasp_answer_sets(ground_text, timeout=120):
    r = subprocess.run(["clasp", "-n", "0"], input=ground_text, capture_output=True, text=True,
                       timeout=timeout)
    models, verdict = parse_clasp_answer_sets(r.stdout)
    if verdict not in ("SATISFIABLE", "UNSATISFIABLE"):
        raise RuntimeError("clasp gave no verdict: " + r.stdout + r.stderr)
    return models


def run_dorv(bin_dir, ground_text, args=("-n", "0"), program="dorv-script", timeout=120):
    return subprocess.run([os.path.join(bin_dir, program), *args], input=ground_text,
                          capture_output=True, text=True, timeout=timeout)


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


class Failures:
    """Collects failures and prints the closing "N passed, N failed" line."""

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
