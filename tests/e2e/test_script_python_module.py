#!/usr/bin/env python3
"""dorv-script reaches Python through the module dorv-python.so next to the
executable, opened on the first script only: a run without scripts never
loads libpython, scripts may import Python's own extension modules (which
take libpython's symbols from the process), and a module that cannot be
opened ends a scripted run with "Generic error" (110) naming its path."""
import os
import random
import shutil
import subprocess
import tempfile

import dorvtest
import scripttest

MODULE = "dorv-python.so"
# Five free atoms a..e (numbers 2..6): 32 answer sets.
FREE = scripttest.smodels(["3 5 2 3 4 5 6 0 0"], {2: "a", 3: "b", 4: "c", 5: "d", 6: "e"})
CNF = "p cnf 2 2\n1 2 0\n-1 0\n"
# A plug-in that constrains nothing and uses modules built into libpython
# (math, random) and modules of lib-dynload (_json, _queue, _contextvars).
IMPORTING = """import _contextvars
import _json
import _queue
import json
import math
import random
import sys

assert json.decoder.c_scanstring is _json.scanstring
sys.stderr.write("IMPORTED %d %d %s\\n" % (math.factorial(5), random.Random(3).randint(1, 1000),
                                           json.loads('[1, "x"]')))


def getLiterals(numberOfVariables): return []
def onLiteralTrue(lit, position): return [0]
def getReason(): return []
def onLiteralsUndefined(*lits): pass
def getAtomsToFreeze(): return []
def isProgramIncoherent(): return 0
"""
HEURISTIC = ("--heuristic-interpreter=python", "--heuristic-scriptname=importing")
PLUGIN = ("--plugins-interpreter=python", "--plugins-files=importing")


def run(program, folder, stdin, args=(), env=None):
    return subprocess.run([program, *args], input=stdin, capture_output=True, text=True, cwd=folder,
                          env=env or scripttest.environment(None), timeout=60)


def loaded_files(r):
    """The files the dynamic loader opened (LD_DEBUG=files)."""
    return [line for line in r.stderr.splitlines() if "file=" in line]


def scripts_import_extension_modules(program, folder, results):
    expected = "IMPORTED 120 %d [1, 'x']" % random.Random(3).randint(1, 1000)
    r = run(program, folder, FREE, PLUGIN + ("-n", "0"))
    models, _ = dorvtest.parse_dorv_answer_sets(r.stdout)
    results.check(r.returncode == 0 and expected in r.stderr.splitlines() and len(set(models)) == 32,
                  f"plug-in importing extension modules: exit {r.returncode}, {len(models)} answer sets, "
                  f"stderr {r.stderr[-600:]!r}")


def python_loaded_only_for_scripts(program, folder, results):
    env = dict(scripttest.environment(None), LD_DEBUG="files")
    for name, stdin, args in (("CNF", CNF, ()), ("ground program", FREE, ("-n", "0"))):
        r = run(program, folder, stdin, args, env)
        files = loaded_files(r)
        results.check(r.returncode in (0, 10) and files and not any("libpython" in f or MODULE in f for f in files),
                      f"{name} without scripts: exit {r.returncode}, loaded {files}")
    r = run(program, folder, FREE, PLUGIN + ("-n", "0"), env)
    files = loaded_files(r)
    results.check(r.returncode == 0 and any(MODULE in f for f in files) and any("libpython" in f for f in files),
                  f"with a plug-in: exit {r.returncode}, loaded {files}")


def module_missing_or_broken(bin_dir, results):
    """dorv-script copied alone, then next to a file that is no shared object:
    plain solving works, any script option is fatal."""
    folder = tempfile.mkdtemp(prefix="dorv-module-")
    try:
        program = os.path.join(folder, "dorv-script")
        shutil.copy(dorvtest.binary(bin_dir), program)
        with open(os.path.join(folder, "importing.py"), "w") as f:
            f.write(IMPORTING)
        module = os.path.join(folder, MODULE)
        for state in ("missing", "not a shared object"):
            if state != "missing":
                with open(module, "w") as f:
                    f.write("not a shared object\n")
            r = run(program, folder, CNF)
            results.check(r.returncode == 10 and "s SATISFIABLE" in r.stdout, f"module {state}, CNF: {r.returncode}")
            r = run(program, folder, FREE, ("-n", "0"))
            results.check(r.returncode == 0 and len(dorvtest.parse_dorv_answer_sets(r.stdout)[0]) == 32,
                          f"module {state}, ground program: {r.returncode}")
            for args in (HEURISTIC, PLUGIN):
                r = run(program, folder, FREE, args)
                last = r.stderr.splitlines()[-1:]
                prefix = "Generic error: Cannot load the Python module " + module + ": "
                results.check(r.returncode == 110 and len(last) == 1 and last[0].startswith(prefix)
                              and len(last[0]) > len(prefix) and (r.stdout == "" or args == PLUGIN),
                              f"module {state}, {args[0]}: exit {r.returncode}, {r.stdout!r}, {r.stderr!r}")
    finally:
        shutil.rmtree(folder)


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("python module")
    folder = tempfile.mkdtemp(prefix="dorv-importing-")
    try:
        with open(os.path.join(folder, "importing.py"), "w") as f:
            f.write(IMPORTING)
        program = os.path.abspath(dorvtest.binary(bin_dir))
        scripts_import_extension_modules(program, folder, results)
        python_loaded_only_for_scripts(program, folder, results)
        # Through a symbolic link the module is still found next to the
        # executable itself.
        link = os.path.join(folder, "linked-dorv-script")
        os.symlink(program, link)
        scripts_import_extension_modules(link, folder, results)
    finally:
        shutil.rmtree(folder)
    module_missing_or_broken(bin_dir, results)
    results.finish()


if __name__ == "__main__":
    main()
