#!/usr/bin/env python3
"""Standard output that cannot be written (a full device, a closed
descriptor): both programs end with "Generic error" and exit code 110
instead of the exit code of the run, also after the option guide; output
that can be written keeps the run's own exit code.  The first write that
fails ends the run at once: an enumeration of 2^40 answer sets into
/dev/full stops within seconds, in every form that prints as it goes."""
import os
import subprocess
import sys

import dorvtest

failures = dorvtest.Failures()
check = failures.check

FAILED = "Generic error: Cannot write to standard output.\n"


def run_to(target, cmd, stdin, timeout=120):
    """Runs cmd with standard output on target: "full" (/dev/full), "closed"
    (descriptor 1 closed) or "null" (/dev/null)."""
    if target == "closed":
        p = subprocess.run(cmd, input=stdin.encode(), stderr=subprocess.PIPE, timeout=timeout,
                           preexec_fn=lambda: os.close(1))
    else:
        with open("/dev/full" if target == "full" else "/dev/null", "wb") as out:
            p = subprocess.run(cmd, input=stdin.encode(), stdout=out, stderr=subprocess.PIPE, timeout=timeout)
    return p.returncode, p.stderr.decode(errors="replace")


def main():
    bin_dir = dorvtest.parse_args().bin_dir
    script = dorvtest.binary(bin_dir)
    domain = dorvtest.binary(bin_dir, "dorv-domain")
    program = dorvtest.ground("{a;b}. :- a, b.\n")
    weak = dorvtest.ground("{a;b}. :- not a, not b. :~ a. [2@1] :~ b. [1@1]\n")
    cnf = "p cnf 2 1\n1 2 0\n"
    wcnf = "p wcnf 2 2 9\n9 1 2 0\n1 -1 0\n"
    # (programs, arguments, input, exit code when the output can be written)
    cases = [
        ((script, domain), [], cnf, 10),
        ((script, domain), ["-n", "0"], program, 0),
        ((script, domain), ["--competition-output"], program, 10),
        ((script,), ["--multi", "-n", "0"], program, 10),
        ((script,), ["--silent"], program, 0),
        ((script, domain), [], weak, 30),
        ((script,), [], wcnf, 10),
        ((script,), ["--printprogram"], program, 0),
        ((script,), ["--printdimacs"], cnf, 0),
        ((script,), ["--query-algorithm"], program, 0),
        ((domain,), ["--heuristic-colouring", "--heuristic-fallback"], program, 0),
        ((script, domain), ["-h"], "", 0),
    ]
    for programs, args, stdin, code in cases:
        for binary in programs:
            cmd = [binary] + args
            name = os.path.basename(binary)
            rc, err = run_to("null", cmd, stdin)
            check(rc == code and "error" not in err, "%s %s to /dev/null: exit %d, stderr %r" % (name, args, rc, err))
            for target in ("full", "closed"):
                rc, err = run_to(target, cmd, stdin)
                check(rc == 110, "%s %s, output %s: exit code %d" % (name, args, target, rc))
                check(err.endswith(FAILED), "%s %s, output %s: stderr %r" % (name, args, target, err))
    # An enumeration that would never end: the first answer set that cannot
    # be written ends it.  (--multi prints nothing before the end.)
    endless = dorvtest.ground("{a(1..40)}.\n")
    for binary in (script, domain):
        for args in ([], ["--competition-output"], ["--third-competition-output"], ["--silent"], ["--dimacs"]):
            name = "%s -n 0 %s" % (os.path.basename(binary), args)
            try:
                rc, err = run_to("full", [binary, "-n", "0"] + args, endless, timeout=10)
            except subprocess.TimeoutExpired:
                check(False, "%s into /dev/full: still running after 10 seconds" % name)
                continue
            check(rc == 110 and err.endswith(FAILED), "%s into /dev/full: exit %d, stderr %r" % (name, rc, err[-200:]))
    return failures.report("test_unwritable_output")


if __name__ == "__main__":
    sys.exit(main())
