"""What scripts/bench does once everything is built."""

import argparse
import os
import signal
import statistics
import sys
from pathlib import Path

from . import installation, lists, window
from .bench import Bench

GROUPS = {
    "start": window.start,
    "rest": window.rest,
    "install": installation.install,
    "sign-in": lists.sign_in,
    "rescan": lists.rescan,
    "stall": lists.stall,
}


def parse_arguments():
    parser = argparse.ArgumentParser(prog="scripts/bench")
    parser.add_argument("--build", type=Path, required=True, help=argparse.SUPPRESS)
    parser.add_argument("--runs", type=int, default=5, help="how many runs each median is taken of")
    parser.add_argument("groups", nargs="*", metavar="GROUP", help=f"any of {', '.join(GROUPS)}; by default all")
    options = parser.parse_args()
    if options.runs < 1 or not set(options.groups) <= set(GROUPS):
        parser.error(f"it takes at least one run, and the groups are {', '.join(GROUPS)}")
    return options


def describe(samples, unit):
    median, least, most = (f"{pick(samples) / unit.size:.1f}" for pick in (statistics.median, min, max))
    return f"{median} {unit.name}" + (f" ({least} to {most})" if len(samples) > 1 else "")


def report(figure):
    """Returns whether the target holds."""
    ratio = statistics.median(figure.measured) / statistics.median(figure.baseline)
    holds = ratio <= figure.target
    print(f"{figure.name:<48} {ratio:7.3f}   at most {figure.target:<5} {'ok' if holds else 'MISS'}", flush=True)
    print(f"    {describe(figure.measured, figure.unit)} against {describe(figure.baseline, figure.unit)}, "
          f"at a load of {os.getloadavg()[0]:.1f}", file=sys.stderr)
    return holds


def main():
    options = parse_arguments()
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, signal.default_int_handler)

    bench = Bench(options.build, options.runs)
    verdicts = [report(figure) for group in options.groups or GROUPS for figure in GROUPS[group](bench)]
    return 0 if all(verdicts) else 1


try:
    sys.exit(main())
except KeyboardInterrupt:
    sys.exit("Interrupted")
