"""Imported by several scripts of one run: the count of importers shows
whether they share one interpreter, and the exit handler whether it is
stopped once."""
import atexit
import sys

count = 0


@atexit.register
def _stopped():
    print("FINALIZED", count, file=sys.stderr, flush=True)
