#!/usr/bin/env bash
# Whole-process figures of the listing sort: `ledgerly-dump --sort-lines FILE` against
# `sort -V --parallel=1 FILE` (a natural sort) and against `LC_ALL=C sort --parallel=1 FILE`
# (a plain byte sort, the floor), run in turn round after round (paired_runs.py) for each
# input, warm cache. Prints the median times and both ratios, of wall time and of user +
# system time.
#
#   bench/sort_bench.sh [LEDGERLY_DUMP [DATA_DIR]]
#
# Makes its inputs once under DATA_DIR (default /tmp/ledgerly-sort-bench): shuffled
# listing-like lines of about 57 characters, 'home/dir12/sub3/2019-04 Garden/Photo0042.JPG -
# 1,234,567' style, all different in natural order, 1,000,000 and 1,048,576 of them (a power
# of two gives the sort's worst gap sequence); the same with K = 1, 1,000 and 30,000 lines
# made equal in natural order to another line (one letter of the name in the other case, or
# a zero before its number), the pairs whose order only the Shell sort's passes decide; the
# same with a tenth of the lines replaced by names that differ from another line only in
# letter case or leading zeros; and the worst order for the sort's gaps, such variants where
# every line on an odd position comes before every line on an even one.
#
# The shaped* inputs are lines as a listing writes them: paths of 2-5 components of mixed depth,
# about half with a size, with 0, 3, 1,000 and 30,000 pairs equal in natural order.
#
# With BEFORE set to another ledgerly-dump, that one runs in the same rounds too, and its
# ratios are printed beside. ONLY, a pattern, picks the inputs whose file names match it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dump=${1:-$root/build/bin/ledgerly-dump}
data=${2:-/tmp/ledgerly-sort-bench}
runs=${RUNS:-5}
before=${BEFORE:-}
only=${ONLY:-}
[ -x "$dump" ] || { echo "sort_bench: no ledgerly-dump at $dump (build it first)" >&2; exit 1; }
mkdir -p "$data"

make_input() {  # KIND COUNT FILE
  [ -s "$3" ] && return
  python3 - "$1" "$2" "$3.tmp" <<'PY'
import random, sys
kind, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rnd = random.Random(12345)
albums = ["Holiday", "Family", "Work", "Garden", "Concert", "Trip", "Misc", "Scans"]
names = ["Photo", "IMG_", "Report", "notes", "Track ", "scan-", "Invoice", "Draft"]
exts = ["JPG", "png", "txt", "pdf", "mp3", "docx"]
seen, lines = set(), []
base = count * 9 // 10 if kind in ("variants", "worst") else 0 if kind.startswith("shaped") else count
while len(lines) < base:
    t = (rnd.randrange(40), rnd.randrange(12), rnd.randrange(2010, 2025), rnd.randrange(8),
         rnd.randrange(8), rnd.randrange(10000))
    if t in seen:
        continue
    seen.add(t)
    d, s, y, a, n, num = t
    name = f"{names[n]}{num:04d}.{exts[num % 6]}"
    lines.append((t, f"home/dir{d}/sub{s}/{y}-{a + 1:02d} {albums[a]}/", name,
                  f" - {rnd.randrange(1, 50_000_000):,}"))
out_lines = [p + n + s for _, p, n, s in lines]
if kind.startswith("shaped"):
    # Lines shaped as a listing writes them: paths of 2-5 components, about half with a size.
    words = ["src", "lib", "share", "doc", "include", "Music", "Photos", "backup", "tests",
             "Projects", "data", "old", "build", "assets", "Reports", "x86_64-linux-gnu"]
    stems = ["Photo", "IMG_", "report", "Notes", "track", "scan-", "invoice", "README",
             "config", "module", "Chapter ", "v"]
    exts = [".JPG", ".png", ".txt", ".pdf", ".mp3", ".h", ".so", ".json", ""]
    def component():
        word = rnd.choice(words)
        return word + str(rnd.randrange(100)) if rnd.randrange(3) == 0 else word
    seen, lines = set(), []
    while len(lines) < count:
        parts = [component() for _ in range(rnd.randrange(1, 5))]
        num = rnd.randrange(100000)
        name = f"{rnd.choice(stems)}{num}{rnd.choice(exts)}"
        path = "/".join(parts + [name])
        key = path.lower()
        if key in seen:
            continue
        seen.add(key)
        size = f" - {rnd.randrange(1, 50_000_000):,}" if rnd.randrange(2) else ""
        lines.append(((num,), path, size))
    out_lines = [path + size for _, path, size in lines]
    for k in range(int(kind[6:])):
        (num,), path, size = lines[2 * k]
        head, name = path.rsplit("/", 1)
        if k % 2 == 0:
            name = name[0].swapcase() + name[1:]
        else:
            name = name.replace(str(num), "0" + str(num), 1)
        out_lines[2 * k + 1] = head + "/" + name + size
elif kind.startswith("pairs"):
    # Line 2k + 1 becomes equal to line 2k in natural order; the lines were made in random
    # order, and are shuffled below.
    for k in range(int(kind[5:])):
        t, prefix, name, size = lines[2 * k]
        if k % 2 == 0:
            name = name[0].swapcase() + name[1:]
        else:
            name = name.replace(f"{t[5]:04d}", f"0{t[5]:04d}", 1)
        out_lines[2 * k + 1] = prefix + name + size
while kind in ("variants", "worst") and len(out_lines) < count:  # equal in natural order, not identical
    t, prefix, name, size = rnd.choice(lines)
    pick = rnd.randrange(3)
    if pick == 0:
        name = name.upper()
    elif pick == 1:
        name = name.lower()
    else:
        name = name.replace(f"{t[5]:04d}", str(t[5]), 1)
    out_lines.append(prefix + name + size)
rnd.shuffle(out_lines)
if kind == "worst":
    # Every line on an odd position before every line on an even one: with a power-of-two
    # count the gaps keep the two apart until the last pass.
    out_lines = [("a/" if k % 2 else "z/") + line for k, line in enumerate(out_lines)]
with open(out, "w") as f:
    f.write("\n".join(out_lines) + "\n")
PY
  mv "$3.tmp" "$3"
}

inputs=(
  "distinct 1000000 lines-1000000.txt"
  "distinct 1048576 lines-1048576.txt"
  "pairs1 1000000 pairs1-1000000.txt"
  "pairs1 1048576 pairs1-1048576.txt"
  "pairs1000 1000000 pairs1000-1000000.txt"
  "pairs1000 1048576 pairs1000-1048576.txt"
  "pairs30000 1000000 pairs30000-1000000.txt"
  "pairs30000 1048576 pairs30000-1048576.txt"
  "variants 1000000 variants-1000000.txt"
  "variants 1048576 variants-1048576.txt"
  "worst 1048576 worst-1048576.txt"
  "shaped0 1048576 shaped0-1048576.txt"
  "shaped3 1048576 shaped3-1048576.txt"
  "shaped1000 1048576 shaped1000-1048576.txt"
  "shaped30000 1048576 shaped30000-1048576.txt"
)
for input in "${inputs[@]}"; do
  read -r kind count name <<<"$input"
  [[ -z $only || $name == $only ]] || continue
  file=$data/$name
  make_input "$kind" "$count" "$file"
  # The sort must keep every line: compare the multisets of input and output.
  if ! cmp -s <(LC_ALL=C sort "$file") \
      <("$dump" --sort-lines "$file" 2>/dev/null | LC_ALL=C sort); then
    echo "sort_bench: the sorted output of $name does not hold the same lines" >&2
    exit 1
  fi
  # And the order must be the same as the one before, where there is one to compare.
  if [ -n "$before" ] && ! cmp -s <("$dump" --sort-lines "$file" 2>/dev/null) \
      <("$before" --sort-lines "$file" 2>/dev/null); then
    echo "sort_bench: $dump and $before sort $name differently" >&2
    exit 1
  fi
  echo "== $name ($count lines)"
  before_args=()
  if [ -n "$before" ]; then
    before_args=(--cmd "before: ledgerly-dump" "$before --sort-lines $file"
                 --pair "before / C sort (floor)" "before: ledgerly-dump" "C sort (byte order)" ""
                 --pair "ledgerly / before" "ledgerly-dump --sort-lines" "before: ledgerly-dump" "")
  fi
  python3 "$root/bench/paired_runs.py" --runs "$runs" --warmup 1 \
    --cmd "ledgerly-dump --sort-lines" "$dump --sort-lines $file" \
    --cmd "sort -V" "env LC_ALL=C sort -V --parallel=1 $file" \
    --cmd "C sort (byte order)" "env LC_ALL=C sort --parallel=1 $file" \
    --pair "ledgerly / sort -V" "ledgerly-dump --sort-lines" "sort -V" "<= 0.40" \
    --pair "ledgerly / C sort (floor)" "ledgerly-dump --sort-lines" "C sort (byte order)" "<= 1.00" \
    "${before_args[@]}"
  echo "    ledgerly stages, one run: $("$dump" --sort-lines "$file" 2>&1 >/dev/null)"
done
