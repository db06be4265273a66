#!/usr/bin/env python3
"""A kill at any point of the printing leaves whole answers, each with its
own cost, in every output form.  dorv-killpoint (a test driver) sends itself
SIGTERM at the N-th point of its printing: before each call of the output
builder, and after each write(2), made a few bytes at a time; the runs go
through every point.  Then: exit code 11 and "Killed: Bye!"; standard output
is what the run without a kill printed up to the end of one of its answers
(an answer set together with its cost line), nothing cut off; --multi and
--printlatestmodel print one of the answers found, whole, with the cost of
that very answer set.  Then, in the full run, SIGTERM at random times
during a long weighted vertex cover (mgd), sent to dorv-script itself:
the same holds for what it leaves."""
import os
import random
import re
import signal
import subprocess
import sys
import time

import dorvtest as t
from gen_weak_programs import program_cost, random_program

KILLED = "Killed: Bye!\n"


def killed_run(driver, args, text, point):
    env = dict(os.environ)
    env.pop("DORV_KILL_AT", None)
    if point:
        env["DORV_KILL_AT"] = str(point)
    p = subprocess.run([driver] + args, input=text.encode(), capture_output=True, env=env, timeout=60)
    return p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace")


def answer_ends(full, form):
    """The lengths of the prefixes of a whole run's output that end with a
    complete answer (or another whole item: banner, verdict, bound)."""
    ends, pos = {0}, 0
    lines = full.split("\n")[:-1]
    for i, line in enumerate(lines):
        pos += len(line) + 1
        following = lines[i + 1] if i + 1 < len(lines) else None
        # A model line is whole only with its cost line, where costs follow.
        if form in ("competition", "third-competition") and line.startswith("ANSWER"):
            continue
        if following is not None and following.startswith(("COST", "o ")):
            continue
        if form == "dimacs" and (line.startswith("c solution") or line.startswith("s SATISFIABLE")):
            continue
        if form == "default" and i == 0:
            continue
        ends.add(pos)
    return ends


def check_case(f, driver, name, args, text, form, truth, sample):
    """truth(answer, cost) -> None or the fault of one printed answer."""
    code, full, err = killed_run(driver, args, text, 0)
    points = int(err.split()[-1]) if err.startswith("points ") else 0
    f.check(points > 0 and code != 11, "%s: the run without a kill: exit %d, stderr %r" % (name, code, err))
    whole = t.FormOutput(form, full)
    f.check(not whole.bad and len(whole.answers) > 0, "%s: unkilled output %r" % (name, whole.bad[:3]))
    ends = answer_ends(full, form)
    kept = form in ("multi", "printlatestmodel")
    if kept:
        # The answers found on the way are those the default form prints.
        plain = [a for a in args if a not in ("--multi", "--printlatestmodel")]
        found = t.FormOutput("default", killed_run(driver, plain, text, 0)[1]).answers
        bounds = [l for l in full.split("\n") if l.startswith("l ")]
    for point in range(1, points + 1, sample):
        code, out, err = killed_run(driver, args, text, point)
        what = "%s, killed at point %d of %d" % (name, point, points)
        if not f.check(code == 11 and err == KILLED, "%s: exit %d, stderr %r" % (what, code, err)):
            continue
        got = t.FormOutput(form, out)
        faults = list(got.bad[:2])
        if kept:
            # At most one of the answers found, whole; the lower bounds as
            # the run printed them.
            if got.answers and got.answers[0] not in found:
                faults.append("kept %s, not one of the answers found" % (got.answers[0],))
            if bounds[:len(got.bounds)] != ["l %d" % b for b in got.bounds]:
                faults.append("bounds %s" % got.bounds)
        elif not full.startswith(out) or len(out) not in ends:
            faults.append("output is not the run's up to a whole answer: ...%r" % out[-120:])
        for answer, cost in got.answers:
            fault = truth(answer, cost)
            if fault:
                faults.append(fault)
        f.check(not faults, "%s: %s" % (what, "; ".join(faults)))


def vertex_cover():
    """A weighted vertex cover of 250 nodes that mgd takes seconds over;
    returns the ground text and the weight of each in(X) atom by name."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "kill", "vertex_cover.lp")
    with open(path) as f:
        text = f.read()
    weight = {"in(%s)" % x: int(w) for x, w in re.findall(r"w\((\d+),(\d+)\)", text)}
    return t.ground(text), weight


def timed_kills(f, dorv, runs):
    g, weight = vertex_cover()
    rng = random.Random(25)
    forms = [("competition", ["--competition-output"]), ("multi", ["--multi"]), ("default", [])]
    for run in range(runs):
        form, options = forms[run % len(forms)]
        p = subprocess.Popen([dorv, "--weakconstraints-algorithm=mgd"] + options, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        p.stdin.write(g.encode())
        p.stdin.close()
        p.stdin = None
        time.sleep(rng.uniform(0.05, 1.5))
        p.send_signal(signal.SIGTERM)
        out, err = p.communicate(timeout=60)
        got = t.FormOutput(form, out.decode(errors="replace"))
        faults = list(got.bad[:2])
        for answer, cost in got.answers:
            if cost != [sum(weight[a] for a in answer)]:
                faults.append("an answer set of cost %d printed with COST %s" % (sum(weight[a] for a in answer), cost))
        f.check(p.returncode == 11 and not faults, "vertex cover, %s, killed after a while: exit %d, %s"
                % (form, p.returncode, "; ".join(faults[:3])))


def main():
    bin_dir = t.parse_args(__doc__).bin_dir
    driver = os.path.join(bin_dir, "dorv-killpoint")
    f = t.Failures()
    if not t.quick():
        timed_kills(f, t.binary(bin_dir), 60)
    if not f.check(os.path.exists(driver), "no test driver %s" % driver):
        return f.report("test_kill_while_printing")
    sample = 4 if t.quick() else 1

    # Optimization: several improving answer sets over two or three levels.
    for seed, algorithms in ((53, ["basic", "mgd"]), (134, ["oll", "opt"])):
        text, elements = random_program(random.Random(seed), levels=(2, 3))
        g = t.ground(text)
        answer_sets = set(t.clasp_all_answer_sets(g))

        def truth(answer, cost, answer_sets=answer_sets, elements=elements):
            if isinstance(answer, list):  # DIMACS form: nothing named "1"
                return None if cost is not None and len(cost) == 1 else "v line with o %s" % cost
            if answer not in answer_sets:
                return "%s is no answer set" % sorted(answer)
            if cost != program_cost(answer, elements):
                return "%s printed with COST %s" % (sorted(answer), cost)
            return None
        for algorithm in algorithms:
            for form, options in t.OUTPUT_FORMS:
                check_case(f, driver, "program %d, %s, %s" % (seed, algorithm, form),
                           ["--weakconstraints-algorithm=" + algorithm] + options, g, form, truth, sample)

    # Enumeration: whole answer sets without costs.
    g = t.ground("{a; b; c; d}. :- a, b, c.\n")
    answer_sets = set(t.clasp_all_answer_sets(g))

    def enumerated(answer, cost):
        if isinstance(answer, list):
            return None
        return None if answer in answer_sets and cost is None else "%s (cost %s)" % (sorted(answer), cost)
    for form, options in t.OUTPUT_FORMS:
        check_case(f, driver, "enumeration, %s" % form, ["-n", "0"] + options, g, form, enumerated, sample)

    # DIMACS input: every v line lists each variable; each model has its o
    # line on WCNF, the weight its v line leaves unsatisfied.
    hard = [[1, 2, 3], [-1, -2], [-2, -3], [4, 5, -1], [-4, -5, 6]]
    soft = [(3, [1]), (2, [2]), (4, [3]), (1, [-4]), (1, [-5]), (2, [-6]), (5, [4, 6])]
    wcnf = t.write_wcnf(6, hard, soft)

    def weighted(answer, cost):
        if sorted(abs(l) for l in answer) != list(range(1, 7)) or not t.satisfies(answer, hard):
            return "v line %s" % answer
        return None if cost == [t.wcnf_cost(answer, soft)] else "o %s after %s" % (cost, answer)
    for algorithm in ("basic", "oll"):
        check_case(f, driver, "wcnf, %s" % algorithm, ["--weakconstraints-algorithm=" + algorithm], wcnf,
                   "dimacs", weighted, sample)
    cnf = t.cnf_text(6, hard)

    def model(answer, cost):
        ok = sorted(abs(l) for l in answer) == list(range(1, 7)) and t.satisfies(answer, hard) and cost is None
        return None if ok else "v line %s" % answer
    check_case(f, driver, "cnf enumeration", ["-n", "0"], cnf, "dimacs", model, sample)
    return f.report("test_kill_while_printing")


if __name__ == "__main__":
    sys.exit(main())
