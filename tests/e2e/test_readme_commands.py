#!/usr/bin/env python3
"""The commands of the README's running sections ("Running", the guides of
dorv-script's scripts and dorv-domain's heuristics), taken from README.md as
written and run from the top of the tree with the built programs, give right
answers: answer sets that clasp finds (all of them with -n 0, as many as
asked otherwise, none twice), clasp's optimum, minisat's verdict with a model
of the formula, clasp's WCNF optimum.  Every file under examples/ is used by
one of these commands."""
import os
import re
import shlex
import subprocess
import sys

import dorvtest as dt

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
SECTIONS = ("## Running", "## Scripted heuristics and plug-ins (dorv-script)", "## Domain heuristics (dorv-domain)")
# What a plug-in of examples/scripts does to the program, as a constraint
# that clasp is given instead.
PLUGIN_CONSTRAINTS = {"at_most_k": ":- 3 { pick(X) : item(X) }."}
BUILD = re.compile(r"(?:\.\./)*build/(dorv-\w+)")
# The lines besides answers that the domain guide says dorv-domain prints.
N = r"\d+"
X = r"\d[0-9.e+-]*"
DOMAIN_LINES = [re.compile(p + "$") for p in (
    r"DORV 2\.0", r"", r"Number of conflict \(minisat\): " + N, N + r" bins specified; " + N + r" bins used in solution",
    r"PuP", r"Heuristic time \((preprocessing|decision making)\) " + X + r" seconds", N + r" conflicts occured",
    N + r" orders were created", N + r" heuristic decisions made",
    X + r" suggestions where already set to (false|true) " + X + r" \(on average\)",
    N + r" partnerunits were (specified|used)",
    N + r" times the last element in the order was handled without finding a solution \(current solution was "
    r"checked\)", r"fallback to minisat: (no|yes|yes \(no solution found\))", r"CCP", r"fallback",
    r"Number of (conflict|Choices|Iterations): " + N, r"solving time: " + X, r"treshold reached: " + N + r" times ",
    r"(colouring heuristic |bin packing heuristic|PuP heuristic|ccp heuristic|stable marriage heuristic)"
    r" will not be used because the input was not in the correct format",
    r"\{.*\}")]

failures = dt.Failures()
check = failures.check


def readme_commands():
    """The indented command lines of the running sections, without their
    trailing comments."""
    commands, inside = [], False
    with open(os.path.join(TOP, "README.md")) as f:
        for line in f:
            if line.startswith("#"):
                inside = any(line.startswith(s) for s in SECTIONS) or (inside and line.startswith("###"))
            elif inside and line.startswith("    ") and re.match(r"(gringo|build/|cd )", line.strip()):
                commands.append(line.strip().split("  #")[0].strip())
    return commands


class Command:
    """A README command: its folder, the input file, the program's arguments."""

    def __init__(self, text):
        self.text = text
        parts = text.split(" && ")
        self.folder = TOP
        if len(parts) == 2 and parts[0].startswith("cd "):
            self.folder = os.path.join(TOP, parts[0][3:])
        pipeline = parts[-1]
        words = shlex.split(pipeline)
        if words[0] == "gringo":
            self.input, self.ground = words[3], True
            words = words[words.index("|") + 1:]
        else:
            self.input, self.ground = words[words.index("<") + 1], False
            words = words[:words.index("<")]
        self.program = BUILD.fullmatch(words[0]).group(1)
        self.args = words[1:]
        self.path = os.path.join(self.folder, self.input)

    def run(self, bin_dir):
        shell = BUILD.sub(lambda m: os.path.join(os.path.abspath(bin_dir), m.group(1)), self.text)
        p = subprocess.run(shell, shell=True, cwd=TOP, capture_output=True, text=True, timeout=300)
        return p.returncode, p.stdout, p.stderr

    def models_asked(self):
        n = 1
        for i, a in enumerate(self.args):
            if a == "-n":
                n = int(self.args[i + 1])
        return n

    def plugins(self):
        return [a.split("=", 1)[1] for a in self.args if a.startswith("--plugins-files=")]


def check_ground(cmd, rc, out):
    with open(cmd.path) as f:
        text = f.read()
    text += "".join("\n" + PLUGIN_CONSTRAINTS[p] for p in cmd.plugins())
    ground = dt.ground(text)
    if "#minimize" in text:
        runs, optimum, _ = dt.parse_dorv_optimization(out)
        expected = dt.clasp_optimum(ground)
        check(rc == 30 and optimum and runs and runs[-1][1] == expected,
              "%s: exit %d, optimum %s, clasp's %s" % (cmd.text, rc, runs[-1:] if runs else None, expected))
        return
    models, incoherent = dt.parse_dorv_answer_sets(out)
    expected = dt.clasp_answer_sets(ground)
    n = cmd.models_asked()
    if n == 0:
        diff = dt.compare_answer_sets(models, incoherent, expected)
        check(diff is None, "%s: %s" % (cmd.text, diff))
    else:
        check(len(models) == min(n, len(expected)) and len(set(models)) == len(models)
              and set(models) <= set(expected),
              "%s: %d answer sets printed, %d asked, clasp has %d; not clasp's: %s"
              % (cmd.text, len(models), n, len(expected), [sorted(m) for m in set(models) - set(expected)][:2]))
    check(rc == 0, "%s: exit %d" % (cmd.text, rc))


def check_dimacs(cmd, rc, out):
    with open(cmd.path) as f:
        text = f.read()
    if cmd.input.endswith(".wcnf"):
        models, _, verdict = dt.parse_dimacs_optimization(out)
        expected = dt.clasp_optimum(text)
        check(rc == 10 and verdict == "OPTIMUM FOUND" and models and [models[-1][1]] == expected,
              "%s: exit %d, %s, last o %s, clasp's %s" % (cmd.text, rc, verdict, models[-1:], expected))
        return
    clauses = [[int(x) for x in line.split()[:-1]] for line in text.splitlines()
               if line and line[0] not in "cp"]
    verdict = {"SAT": "SATISFIABLE", "UNSAT": "UNSATISFIABLE"}[dt.minisat_verdict(text)]
    models = dt.v_lines(out)
    check(dt.s_line(out) == verdict and rc == {"SATISFIABLE": 10, "UNSATISFIABLE": 20}[verdict]
          and all(dt.satisfies(m, clauses) for m in models) and (models or verdict == "UNSATISFIABLE"),
          "%s: exit %d, %r" % (cmd.text, rc, out))


def main():
    bin_dir = dt.parse_args().bin_dir
    commands = [Command(text) for text in readme_commands()]
    check(len(commands) >= 10, "only %d commands found in the README" % len(commands))
    for cmd in commands:
        rc, out, err = cmd.run(bin_dir)
        check(err == "", "%s: stderr %r" % (cmd.text, err))
        if cmd.program == "dorv-domain":
            odd = [l for l in out.split("\n") if not any(p.match(l) for p in DOMAIN_LINES)]
            check(not odd, "%s: lines the guide does not describe: %r" % (cmd.text, odd[:3]))
        (check_ground if cmd.ground else check_dimacs)(cmd, rc, out)
    # Every example is run by a command: inputs by their path, modules by name.
    used = " ".join(c.text for c in commands)
    for folder, _, files in os.walk(os.path.join(TOP, "examples")):
        for name in files:
            if name.endswith(".pyc"):
                continue
            rel = os.path.relpath(os.path.join(folder, name), TOP)
            mentioned = (name[:-3] in used) if name.endswith(".py") else (
                rel in used or any(c.path == os.path.join(TOP, rel) for c in commands))
            check(mentioned, "%s is run by no command of the README" % rel)
    return failures.report("test_readme_commands")


if __name__ == "__main__":
    sys.exit(main())
