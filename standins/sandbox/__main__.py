"""What scripts/run does once everything is built."""

import argparse
import contextlib
import fcntl
import os
import signal
import sys

from . import ports, tour
from .sandbox import ACCOUNT, PASSWORD, Sandbox

_SIGNAL_EXIT_BASE = 128


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--products", type=int, default=0)
    parser.add_argument("--tour", action="store_true")
    parser.add_argument("application_arguments", nargs="*")
    return parser.parse_args()


def leave(number, _frame):
    # A second signal must not cut the clean-up short.
    on_signals(signal.SIG_IGN)
    sys.exit(_SIGNAL_EXIT_BASE + number)


def on_signals(handler):
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, handler)


def claim(sandbox):
    """Whether no other run is using the sandbox. The claim lasts as long as the process."""
    sandbox.state.mkdir(parents=True, exist_ok=True)
    try:
        fcntl.flock(os.open(sandbox.state, os.O_RDONLY), fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except BlockingIOError:
        return False


def run_application(sandbox, arguments):
    code = sandbox.launch(arguments).wait()
    if code != 0:
        print(f"Portavo ended with code {code}; its last words are in {sandbox.application_output}", file=sys.stderr)
    return code if code >= 0 else _SIGNAL_EXIT_BASE - code


def main():
    options = parse_arguments()
    sys.stdout.reconfigure(line_buffering=True)
    on_signals(leave)

    sandbox = Sandbox(options.build, options.root, options.products)
    if not claim(sandbox):
        print(f"Portavo is already running in {sandbox.root}")
        with contextlib.closing(sandbox):
            return run_application(sandbox, options.application_arguments)

    taken = ports.taken(options.application_arguments)
    if taken:
        print(*taken, sep="\n", file=sys.stderr)
        print("Another sandbox, or a test, is probably running on this machine's loopback. End it and try again, or give "
              "this run a network of its own: scripts/lib/with-own-network scripts/run", file=sys.stderr)
        return 1

    with sandbox:
        print(f"The sandbox is {sandbox.root}")
        print(f"Sign in as {ACCOUNT} with the password {PASSWORD}")
        try:
            return tour.play(sandbox) if options.tour else run_application(sandbox, options.application_arguments)
        finally:
            on_signals(signal.SIG_IGN)


sys.exit(main())
