#!/usr/bin/env python3
"""A register scanned with `quarvex-batch site --summary-only`, timed as a user runs it.

Generates registers of generated 1000-reading soundings in a temporary folder
(a few hundred distinct files, each register sounding a hard link to one of
them, so that a register of 100 000 takes no more disk than one of 200), runs
the batch command on one and on two workers, alternating, and prints per
register and worker count the median soundings per second of wall time and the
median peak resident memory of the batch process (its ru_maxrss, read when it
has been waited for). The temporary folder is removed at the end.

    bench/register.py [BUILD_DIR] [--sizes 10000,100000] [--runs 3] [--jobs 1,2]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

READINGS = 1000
DISTINCT = 200


def write_sounding(path, s):
    # Soft clay over sand, each sounding a little stronger or weaker.
    strength = 0.7 + 0.6 * ((s * 7919) % 1000) / 1000.0
    lines = ["Generated register sounding %d\r\nBenchmark\r\n" % (s + 1)]
    for k in range(1, READINGS + 1):
        depth = k * 0.065
        base = 10 + depth * 0.2 if depth < 30 else 60 + depth * 0.8
        tip = strength * (base + 12 * ((k * 37 + s) % 101) / 100.0)
        sleeve = (0.5 if depth < 30 else 0.3) + ((k * 53 + s) % 89) / 200.0
        lines.append("%7.3f, %8.3f, %6.4f\r\n" % (depth, tip, sleeve))
    with open(path, "w", newline="") as f:
        f.write("".join(lines))


def make_register(root, size):
    distinct = os.path.join(root, "distinct")
    if not os.path.isdir(distinct):
        os.makedirs(distinct)
        for s in range(DISTINCT):
            write_sounding(os.path.join(distinct, "D%04d.txt" % s), s)
    folder = os.path.join(root, "register-%d" % size)
    os.makedirs(folder)
    for s in range(size):
        os.link(os.path.join(distinct, "D%04d.txt" % (s % DISTINCT)), os.path.join(folder, "S%07d.txt" % s))
    return folder


def run_once(batch, folder, out, jobs):
    args = [batch, "site", folder, "--title-lines", "2", "--size", "14", "--output-dir", out,
            "--jobs", str(jobs), "--quiet", "--summary-only"]
    start = time.monotonic()
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - start
    if status != 0:
        sys.exit("quarvex-batch failed: %s" % " ".join(args))
    return seconds, usage.ru_maxrss  # KiB on Linux


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--sizes", default="10000,100000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--jobs", default="1,2")
    a = parser.parse_args()
    batch = os.path.join(a.build, "src", "batch", "quarvex-batch")
    sizes = [int(v) for v in a.sizes.split(",")]
    jobs = [int(v) for v in a.jobs.split(",")]

    root = tempfile.mkdtemp(prefix="quarvex-register-")
    try:
        folders = {size: make_register(root, size) for size in sizes}
        print("register  jobs  soundings/s (median, runs)            peak MiB (median)")
        for size in sizes:
            times = {j: [] for j in jobs}
            peaks = {j: [] for j in jobs}
            for _ in range(a.runs):
                for j in jobs:  # alternating, so that a noisy minute hits both
                    seconds, peak = run_once(batch, folders[size], os.path.join(root, "out"), j)
                    times[j].append(size / seconds)
                    peaks[j].append(peak / 1024.0)
            for j in jobs:
                rates = ", ".join("%.0f" % r for r in times[j])
                print("%8d  %4d  %8.0f  (%s)  %8.1f" % (size, j, statistics.median(times[j]), rates,
                                                       statistics.median(peaks[j])))
            sys.stdout.flush()
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
