#!/usr/bin/env python3
"""SIGINT, SIGTERM and SIGXCPU during a long search: "Killed: Bye!" on
standard error, exit code 11, nothing more on standard output; with --multi
the last answer set is printed whole."""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

import dorvtest

BANNER = "c DORV 2.0 [script: PYTHON]\n"
failures = dorvtest.Failures()
check = failures.check


def killed_run(command, text, sig, wait_for, delay):
    """Starts the program, waits until stdout holds wait_for, lets it run for
    delay seconds more, sends sig and collects what it wrote."""
    p = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    p.stdin.write(text.encode())
    p.stdin.close()
    p.stdin = None
    seen = b""
    while wait_for.encode() not in seen:
        chunk = os.read(p.stdout.fileno(), 4096)
        if not chunk:
            break
        seen += chunk
    time.sleep(delay)
    still_running = p.poll() is None
    p.send_signal(sig)
    out, err = p.communicate(timeout=60)
    return still_running, p.returncode, (seen + out).decode(errors="replace"), err.decode(errors="replace")


def main():
    binary = dorvtest.binary(dorvtest.parse_args().bin_dir)
    php = dorvtest.cnf_text(*dorvtest.pigeonhole(10))  # 11 pigeons: minutes of search

    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGXCPU):
        for args in ([], ["--competition-output"], ["--minisat-policy"]):
            name = "%s %s" % (sig.name, args)
            running, rc, out, err = killed_run([binary] + args, php, sig, BANNER, 0.7)
            check(running, "%s: finished before the signal" % name)
            check(rc == 11, "%s: exit code %d" % (name, rc))
            check(err == "Killed: Bye!\n", "%s: stderr %r" % (name, err))
            check(out == BANNER, "%s: stdout %r" % (name, out))

    # --multi keeps the last answer set and prints it whole when killed.
    # The ground program has 2^40 answer sets, so enumeration never ends.
    gringo = shutil.which("gringo")
    ground = subprocess.run([gringo, "-o", "smodels"], input=b"{ a(1..40) }.\n",
                            stdout=subprocess.PIPE, check=True).stdout.decode()
    for sig in (signal.SIGTERM, signal.SIGINT):
        for args, head in ((["--multi"], "v\n"), (["--printlatestmodel"], "")):
            name = "%s %s" % (sig.name, args)
            running, rc, out, err = killed_run([binary, "-n", "0"] + args, ground, sig, "", 1.0)
            check(running, "%s: finished before the signal" % name)
            check(rc == 11, "%s: exit code %d" % (name, rc))
            check(err == "Killed: Bye!\n", "%s: stderr %r" % (name, err))
            m = re.fullmatch(re.escape(head) + r"ANSWER\n((?:a\(\d+\)\. )*)\n\n", out)
            check(m is not None, "%s: stdout %r" % (name, out[:300]))
            if m:
                atoms = re.findall(r"a\((\d+)\)", m.group(1))
                check(len(atoms) == len(set(atoms)) and all(1 <= int(a) <= 40 for a in atoms),
                      "%s: not an answer set: %r" % (name, m.group(1)))

    return failures.report("test_signals")


if __name__ == "__main__":
    sys.exit(main())
