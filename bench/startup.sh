#!/usr/bin/env bash
# Start-up of the batch command against reading the same file with `wc -l`:
# one whole design of the 4000-reading field sounding (read, classify, design,
# write) as a user runs it, timed from outside, alternating the two commands so
# that both see the same moments of a shared machine. Prints the median wall
# time of each and their ratio.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-201}
batch="$build/src/batch/quarvex-batch"
data=tests/data/field/05_nl_amsterdam_A01-1_5mm_truncated_m-MPa_spaces.txt
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

python3 - "$batch" "$data" "$out" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
batch, data, out, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
design = [batch, data, "--title-lines", "8", "--units", "m-MPa", "--size", "14",
          "--output", os.path.join(out, "run.dat")]
count = ["wc", "-l", data]
def once(cmd):
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - t
for _ in range(5):  # page cache and loader caches warm
    once(design); once(count)
d, w = [], []
for _ in range(runs):
    d.append(once(design)); w.append(once(count))
md, mw = statistics.median(d), statistics.median(w)
print(f"quarvex-batch: median {md * 1e3:.2f} ms over {runs} runs")
print(f"wc -l:         median {mw * 1e3:.2f} ms over {runs} runs")
print(f"ratio:         {md / mw:.2f}")
PY
