"""Helpers of the end-to-end tests of scripted heuristics and plug-ins: runs
dorv-script in the folder of the test scripts with their configurations."""
import json
import os
import subprocess

import dorvtest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripts")
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lsan-python.supp")
HEURISTIC = ("--heuristic-interpreter=python", "--heuristic-scriptname=heur_scripted")


def plugins(*names):
    return ("--plugins-interpreter=python", "--plugins-files=" + ",".join(names))


def environment(configs):
    env = dict(os.environ)
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    # The embedded interpreter keeps some of its own memory until the
    # process ends: the leak checker of the sanitizer build ignores it.
    env["LSAN_OPTIONS"] = "suppressions=" + SUPPRESSIONS + ":print_suppressions=0"
    for module, cfg in (configs or {}).items():
        env["DORV_CFG_" + module] = json.dumps(cfg)
    return env


def run(bin_dir, stdin, args=(), configs=None, timeout=120):
    """Runs dorv-script with args on stdin; configs maps a script module to
    its configuration.  Returns the completed process (texts)."""
    cmd, env = dorvtest.with_schedule([os.path.abspath(dorvtest.binary(bin_dir)), *args], stdin, environment(configs))
    return subprocess.run(cmd, input=stdin, capture_output=True, text=True, cwd=SCRIPTS, env=env, timeout=timeout)


def check_failures(stderr):
    return [line for line in stderr.splitlines() if line.startswith("CHECKFAIL")]


def events(stderr, tag=None):
    """The EV lines of stderr as lists of words (without "EV"), optionally
    only those of one plug-in tag."""
    out = []
    for line in stderr.splitlines():
        words = line.split()
        if not words or words[0] != "EV":
            continue
        if tag is None or (len(words) > 1 and words[1] == tag):
            out.append(words[1:] if tag is None else words[2:])
    return out


def without_models(r):
    """The completed process r with the MODEL lines of the test heuristic
    taken off its standard error (what is left there is a fault)."""
    if r is None:
        return None
    kept = [line for line in r.stderr.splitlines(True) if not line.startswith("MODEL")]
    return subprocess.CompletedProcess(r.args, r.returncode, r.stdout, "".join(kept))


def run_in_time(bin_dir, stdin, args=(), configs=None, timeout=60):
    """run, or None when the run does not end within timeout seconds."""
    try:
        return run(bin_dir, stdin, args, configs, timeout)
    except subprocess.TimeoutExpired:
        return None


def models_from_script(stderr):
    """The answer sets the heuristic was told about (MODEL lines)."""
    return [frozenset(line.split()[1:]) for line in stderr.splitlines() if line.startswith("MODEL")]


def smodels(rules, names, true_atoms=(), false_atoms=(1,)):
    """A ground program in the numeric format from rule lines and a map of
    atom numbers to names."""
    lines = list(rules) + ["0"]
    lines += [f"{a} {n}" for a, n in sorted(names.items())] + ["0", "B+"]
    lines += [str(a) for a in true_atoms] + ["0", "B-"] + [str(a) for a in false_atoms] + ["0", "1"]
    return "\n".join(lines) + "\n"
