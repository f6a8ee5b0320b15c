#!/usr/bin/env python3
"""Whole-process timings of commands run in turn, round after round, so that what loads a
shared machine meanwhile falls on all of them alike. Each pair's ratio is the median of its
per-round ratios, which a slow stretch of the machine moves far less than a ratio of two
medians taken apart.

  paired_runs.py [--runs N] [--warmup N] --cmd NAME 'COMMAND LINE' ... \\
                 --pair LABEL OURS OTHER TARGET ...

Commands run without a shell (the line is split as a shell would split it), with standard
output and error to /dev/null. Prints one line per command (median wall and user + system
time) and one per pair (the median per-round ratios of wall and of CPU time, and the target).
"""
import argparse
import os
import shlex
import statistics
import sys
import time


def run_once(argv, devnull):
    started = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        try:
            os.dup2(devnull, 1)
            os.dup2(devnull, 2)
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - started
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"paired_runs: {' '.join(argv)} failed ({os.waitstatus_to_exitcode(status)})")
    return wall * 1e3, (usage.ru_utime + usage.ru_stime) * 1e3


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--cmd", nargs=2, action="append", metavar=("NAME", "LINE"), default=[])
    parser.add_argument("--pair", nargs=4, action="append",
                        metavar=("LABEL", "OURS", "OTHER", "TARGET"), default=[])
    args = parser.parse_args()

    commands = {name: shlex.split(line) for name, line in args.cmd}
    times = {name: [] for name in commands}
    devnull = os.open(os.devnull, os.O_WRONLY)
    for round_number in range(args.warmup + args.runs):
        for name, argv in commands.items():
            measured = run_once(argv, devnull)
            if round_number >= args.warmup:
                times[name].append(measured)

    print(f"{'command':40} {'wall ms':>9} {'CPU ms':>9}   ({args.runs} interleaved rounds, medians)")
    for name, runs in times.items():
        print(f"{name:40} {statistics.median(t[0] for t in runs):9.1f}"
              f" {statistics.median(t[1] for t in runs):9.1f}")
    print(f"{'pair (median of per-round ratios)':48} {'wall':>6} {'CPU':>6}  target")
    for label, ours, other, target in args.pair:
        wall = statistics.median(a[0] / b[0] for a, b in zip(times[ours], times[other]))
        cpu = statistics.median(a[1] / b[1] for a, b in zip(times[ours], times[other]))
        print(f"{label:48} {wall:6.2f} {cpu:6.2f}  {target}")


if __name__ == "__main__":
    main()
