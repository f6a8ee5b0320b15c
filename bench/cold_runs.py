#!/usr/bin/env python3
"""paired_runs.py with the kernel's caches dropped before every run, so that each program walks
a tree that has to come from the disk again: the same arguments, the same lines out. Needs root
(it writes /proc/sys/vm/drop_caches); warm-up rounds mean nothing here, so pass --warmup 0.
"""
import paired_runs

timed_run = paired_runs.run_once


def cold_run(argv, devnull):
    # Page cache, dentries and inodes: what a walk reads. Writing this is not timed.
    with open("/proc/sys/vm/drop_caches", "w", encoding="ascii") as caches:
        caches.write("3\n")
    return timed_run(argv, devnull)


if __name__ == "__main__":
    paired_runs.run_once = cold_run
    paired_runs.main()
