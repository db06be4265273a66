#!/usr/bin/env python3
"""Command line and output of dorv-domain: the option guide byte for byte,
option errors, the invalid-value messages (a generic error, exit code 110),
the --heuristic-combined list messages, the banner (printed after the input
has been read), the statistics lines that follow every answer set, and
--heuristic-minisat switching variable elimination on."""
import os
import random
import re
import sys

import dorvtest

HERE = os.path.dirname(os.path.abspath(__file__))
failures = dorvtest.Failures()
check = failures.check

UNSUPPORTED = "Generic error: This option is not supported.\n"
PUP_INVALID = "Generic error: Invalid value for PUP heuristic option. Use QUICKPUP, QUICKPUP*, PRED or PRED*\n"
CCP_INVALID = "Generic error: Invalid value for CPP heuristic option. Use A1A2, A2F, A2FO or A2AFO\n"
COMBINED_FAILED = "Can not use combined heuristic - using Minisat\n"
MINISAT_LINE = re.compile(r"^Number of conflict \(minisat\): (\d+)$")


NOT_USED = " will not be used because the input was not in the correct format"


def without_unused_members(out):
    """stdout without the leading lines of combined-heuristic members that
    found none of their atoms in the input (printed while it is read)."""
    lines = out.split("\n")
    while lines and lines[0].endswith(NOT_USED):
        lines.pop(0)
    return "\n".join(lines)


def answer_set_line(line):
    return line.startswith("{") and line.endswith("}")


def follow_ups(out):
    """For each answer-set line, the lines printed after it up to the next
    answer set, cost line or verdict."""
    lines = out.splitlines()
    result = []
    for i, line in enumerate(lines):
        if not answer_set_line(line):
            continue
        after = []
        for nxt in lines[i + 1:]:
            if answer_set_line(nxt) or nxt.startswith("COST") or nxt in ("OPTIMUM", "INCOHERENT"):
                break
            after.append(nxt)
        result.append(after)
    return result


def is_activity_statistics(after):
    return len(after) == 1 and MINISAT_LINE.match(after[0]) is not None


def is_combined_statistics(after):
    """The fallback's line first, the members' own lines, then the three lines
    of the combined heuristic."""
    if len(after) < 4 or not MINISAT_LINE.match(after[0]):
        return False
    tail = after[-3:]
    return (re.match(r"^solving time: \S+$", tail[0]) is not None
            and tail[1] in ("fallback to minisat: no", "fallback to minisat: yes")
            and re.match(r"^treshold reached: \d+ times $", tail[2]) is not None)


def check_guide(domain):
    with open(os.path.join(HERE, "golden", "help_domain.txt")) as f:
        guide = f.read()
    for args in (["-h"], ["--help"], ["--heuristic-sm", "-h"], ["--heuristic-pup=bad", "--help"],
                 ["-h", "--minisat-policy"]):
        rc, out, err = dorvtest.run([domain] + args, "not read")
        check(rc == 0, "%s: exit code %d" % (args, rc))
        check(out == guide, "%s: guide differs:\n%s" % (args, out))
        check(err == "", "%s: stderr %r" % (args, err))


def check_option_errors(domain):
    cases = [
        ["--minisat-policy"], ["--heuristic-interpreter=python"], ["--heuristic-interpreter", "python"],
        ["--heuristic-scriptname", "h"], ["--plugins-interpreter=python"], ["--plugins-files=a,b"],
        ["--heuristic-pup"], ["--heuristic-combined"], ["--heuristic-ccp"], ["--heuristic-sm=1"],
        ["--heuristic-minisat=yes"], ["--heuristic-no-such"], ["--heuristic-fallback", "--minisat-policy"],
    ]
    for args in cases:
        rc, out, err = dorvtest.run([domain] + args, "p cnf 0 0\n")
        check(rc == 110, "%s: exit code %d" % (args, rc))
        check(out == "", "%s: stdout %r" % (args, out))
        check(err.endswith(UNSUPPORTED) and err.count("\n") <= 2, "%s: stderr %r" % (args, err))


def check_invalid_values(domain):
    """A bad value of --heuristic-pup (without --heuristic-fallback) or
    --heuristic-ccp: a generic error with the message, nothing on stdout,
    exit code 110, the input never read."""
    cases = [
        (["--heuristic-pup", "quickpup"], PUP_INVALID),
        (["--heuristic-pup="], PUP_INVALID),
        (["--heuristic-pup=PRED**"], PUP_INVALID),
        (["--heuristic-pup=PRED "], PUP_INVALID),
        (["--heuristic-pup=QUICKPUP", "--heuristic-pup=Pred"], PUP_INVALID),
        (["--heuristic-ccp=a2afo"], CCP_INVALID),
        (["--heuristic-ccp", "A2"], CCP_INVALID),
        (["--heuristic-ccp="], CCP_INVALID),
        # The last option that sets the policy decides which value is looked at.
        (["--heuristic-pup=PRED", "--heuristic-ccp=PRED"], CCP_INVALID),
        (["--heuristic-ccp=A1A2", "--heuristic-combined=pup", "--heuristic-pup=x"], PUP_INVALID),
        (["--heuristic-fallback", "--heuristic-ccp=x"], CCP_INVALID),
    ]
    for args, message in cases:
        rc, out, err = dorvtest.run([domain] + args, "this input is never read")
        check(rc == 110, "%s: exit code %d" % (args, rc))
        check(out == "", "%s: stdout %r" % (args, out))
        check(err == message, "%s: stderr %r" % (args, err))


def check_accepted(domain, program):
    """Options that choose a heuristic and are accepted; each run ends
    normally with the banner after any message of the options."""
    accepted = [
        [], ["--heuristic-minisat"], ["--heuristic-sm", "--heuristic-minisat"],
        ["--heuristic-pup", "QUICKPUP"], ["--heuristic-pup=QUICKPUP*"], ["--heuristic-pup=PRED"],
        ["--heuristic-pup=PRED*"], ["--heuristic-fallback", "--heuristic-pup=quickpup"],
        ["--heuristic-pup=quickpup", "--heuristic-fallback"], ["--heuristic-fallback", "--heuristic-colouring"],
        ["--heuristic-fallback", "--heuristic-binpacking"], ["--heuristic-combined=PUP;Colouring"],
        ["--heuristic-combined", "binpacking;ccp;pup;colouring"], ["--heuristic-ccp=A1A2"],
        ["--heuristic-ccp=A2F"], ["--heuristic-ccp=A2FO"], ["--heuristic-ccp", "A2AFO"],
        ["--heuristic-pup=bad", "--heuristic-minisat"], ["--heuristic-ccp=bad", "--heuristic-colouring",
                                                         "--heuristic-fallback"],
        ["--heuristic-fallback"], ["--heuristic-minisat", "--heuristic-sm", "--heuristic-minisat"],
    ]
    for args in accepted:
        rc, out, err = dorvtest.run([domain] + args, program)
        check(rc == 0, "%s: exit code %d" % (args, rc))
        check(err == "", "%s: stderr %r" % (args, err))
        check(without_unused_members(out).startswith("DORV 2.0\n"), "%s: stdout %r" % (args, out))


def check_combined_lists(domain, program):
    cases = [
        ("pup;foo;bar", "Can not find heuristic foo\nCan not find heuristic bar\n"),
        ("pup;", "Can not find heuristic \n"),
        ("", "Can not find heuristic \n"),
        ("pup;;ccp", "Can not find heuristic \n"),
        ("minisat", "Can not find heuristic minisat\n"),
        ("Pup;Foo", "Can not find heuristic Foo\n"),
    ]
    for value, messages in cases:
        args = ["-n", "0", "--heuristic-combined=" + value]
        rc, out, err = dorvtest.run([domain] + args, program)
        expected = messages + COMBINED_FAILED + "DORV 2.0\n"
        check(rc == 0 and err == "", "%s: exit %d, stderr %r" % (args, rc, err))
        check(out.startswith(expected), "%s: stdout %r" % (args, out))
        # The activity heuristic decides alone: one statistics line per answer set.
        after = follow_ups(out)
        check(after and all(is_activity_statistics(a) for a in after), "%s: statistics %r" % (args, after))
    for value in ("pup", "PUP;Colouring", "ccp;binpacking"):
        args = ["-n", "0", "--heuristic-combined=" + value]
        rc, out, err = dorvtest.run([domain] + args, program)
        check(without_unused_members(out).startswith("DORV 2.0\n") and "Can not" not in out,
              "%s: stdout %r" % (args, out))
        after = follow_ups(out)
        check(after and all(is_combined_statistics(a) for a in after), "%s: statistics %r" % (args, after))


def check_banner(domain, script, program):
    rc, out, err = dorvtest.run([domain], program)
    check(out.startswith("DORV 2.0\n") and not out.startswith("DORV 2.0 ["), "banner: %r" % out)
    rc, out, err = dorvtest.run([domain], "p cnf 1 1\n1 0\n")
    check(out.startswith("c DORV 2.0\n"), "DIMACS banner: %r" % out)
    # The banner comes once the input has been read: malformed input gives
    # the parse error and no banner (dorv-script prints its banner first).
    broken = program.replace("\n0\n", "\nx\n", 1)
    for text in (broken, "p cnf 2 1\n1 x 0\n"):
        rc, out, err = dorvtest.run([domain], text)
        check(rc == 100 and out == "" and err.startswith("Error during parsing: "),
              "malformed input %r: exit %d, stdout %r, stderr %r" % (text[:20], rc, out, err))
        rc, out, err = dorvtest.run([script], text)
        check(rc == 100 and (out.startswith("DORV 2.0 [script: PYTHON]\n") or out.startswith("c DORV 2.0 [")),
              "dorv-script on malformed input %r: stdout %r" % (text[:20], out))


def check_statistics_after_models(domain):
    text = dorvtest.ground("{a;b;c}.\n:- a, b.\n")
    rc, out, err = dorvtest.run([domain, "-n", "0"], text)
    after = follow_ups(out)
    check(len(after) == 6 and all(is_activity_statistics(a) for a in after),
          "one statistics line after each of the 6 answer sets: %r" % out)
    counts = [int(MINISAT_LINE.match(a[0]).group(1)) for a in after if a]
    check(counts == sorted(counts), "the conflict count is a running total: %r" % counts)
    # An unsatisfiable program: no answer set, no statistics.
    rc, out, err = dorvtest.run([domain, "-n", "0"], dorvtest.ground("a :- not a.\n"))
    check(out == "DORV 2.0\n\nINCOHERENT\n" or ("INCOHERENT" in out and "Number" not in out),
          "incoherent program: %r" % out)

    # Optimization: each improving model, then its cost line (the two are
    # one answer), then its statistics.
    text = dorvtest.ground("{a;b;c;d}.\n:- not a, not b.\n:- not c, not d.\n"
                           "#minimize{3,a:a; 2,b:b; 2,c:c; 1,d:d}.\n")
    for alg in ("basic", "opt", "mgd", "oll", "pmres"):
        rc, out, err = dorvtest.run([domain, "--weakconstraints-algorithm=" + alg], text)
        lines = out.splitlines()
        ok = rc == 30 and lines[-1] == "OPTIMUM" and lines[-3] == "COST 3@1"
        for i, line in enumerate(lines):
            if answer_set_line(line):
                ok = ok and i + 2 < len(lines) and lines[i + 1].startswith("COST ") \
                    and MINISAT_LINE.match(lines[i + 2]) is not None
        check(ok, "optimization with %s: exit %d, stdout %r" % (alg, rc, out))


def clauses_of(out):
    return [l for l in out.splitlines() if l and not l.startswith("c") and not l.startswith("p ")]


def variables_of(printed):
    return {abs(int(x)) for line in printed for x in line.split()[:-1]}


def check_elimination(domain, script):
    """Only --heuristic-minisat lets the preprocessor eliminate variables:
    --printdimacs then shows dorv-script's formula; otherwise the formula
    keeps the variables that elimination would remove."""
    import test_preprocess
    rng = random.Random(11)
    differs = 0
    cases = 12 if dorvtest.quick() else 40
    # A gate 1 <-> (2 and 3) whose output occurs in one more clause: the
    # preprocessor eliminates variable 1 when it may.
    gate = [[-1, 2], [-1, 3], [1, -2, -3], [1, 4, 5], [-4, -5, 6], [2, -6, 5], [-2, -3, -6]]
    formulas = [(6, gate)]
    for _ in range(cases):
        n = rng.randint(6, 14)
        formulas.append((n, test_preprocess.gate_formula(rng, n)))
    for case, (n, clauses) in enumerate(formulas):
        text = dorvtest.cnf_text(n, clauses)
        verdict = dorvtest.minisat_verdict(text)
        _, reference, _ = dorvtest.run([script, "--printdimacs"], text)
        _, eliminating, _ = dorvtest.run([domain, "--printdimacs", "--heuristic-minisat"], text)
        _, last_wins, _ = dorvtest.run([domain, "--printdimacs", "--heuristic-sm", "--heuristic-minisat"], text)
        check(clauses_of(eliminating) == clauses_of(reference) and clauses_of(last_wins) == clauses_of(reference),
              "case %d: --heuristic-minisat formula differs from dorv-script's" % case)
        if clauses_of(reference) == ["s UNSATISFIABLE"]:
            check(verdict == "UNSAT", "case %d: dorv-script finds a wrong contradiction" % case)
            continue
        for args in ([], ["--heuristic-minisat", "--heuristic-sm"], ["--heuristic-combined=pup"],
                     ["--heuristic-fallback", "--heuristic-colouring"]):
            _, kept, _ = dorvtest.run([domain, "--printdimacs"] + args, text)
            printed = clauses_of(kept)
            if printed == ["s UNSATISFIABLE"]:
                check(verdict == "UNSAT", "case %d %s: wrong contradiction" % (case, args))
                continue
            gone = variables_of(clauses_of(reference)) - variables_of(printed)
            check(not gone, "case %d %s: variables %s eliminated" % (case, args, sorted(gone)))
            if variables_of(printed) - variables_of(clauses_of(reference)):
                differs += 1
            elif case == 0:
                check(False, "the gate output was eliminated with %s:\n%s" % (args, kept))
            body = "\n".join(l for l in kept.splitlines() if not l.startswith("c")) + "\n"
            check(dorvtest.minisat_verdict(body) == verdict, "case %d %s: verdict changed" % (case, args))
    check(differs > 4, "elimination hardly ever made a difference: the cases test little")


def main():
    bin_dir = dorvtest.parse_args().bin_dir
    domain = dorvtest.binary(bin_dir, "dorv-domain")
    script = dorvtest.binary(bin_dir, "dorv-script")
    program = dorvtest.ground("{a;b}.\nc :- a.\n:- a, b, c.\n")
    check_guide(domain)
    check_option_errors(domain)
    check_invalid_values(domain)
    check_accepted(domain, program)
    check_combined_lists(domain, program)
    check_banner(domain, script, program)
    check_statistics_after_models(domain)
    check_elimination(domain, script)
    return failures.report("test_domain_cli")


if __name__ == "__main__":
    sys.exit(main())
