#!/usr/bin/env bash
# Walk timings over a file share's latency. The tree is shown through latency-fs, which delays
# every directory open and every directory read by 1 ms (a share on the local network), then by
# 10 ms (a remote one), and the programs take turns over it round after round (paired_runs.py):
# ledgerly-dump against find, against fdfind (a parallel walker) and against its own sequential
# walk when it has a switch for one; at 1 ms the same with sizes too (the stats cost no round
# trip, so at 10 ms they would only add minutes). Last a cold-cache run on the local tree:
# ledgerly-dump against find with the kernel's caches dropped before every run (cold_runs.py).
# A ratio < 1 means ledgerly-dump is faster.
#
#   bench/latency_bench.sh [BIN_DIR [TREE [LOCAL_TREE]]]
#
# BIN_DIR holds ledgerly-dump and latency-fs (default build-bench/bin). TREE (default
# /tmp/ledgerly-bench-3level: 50,000 files in 1,110 folders, 3 levels of 10, as regular as
# make_tree.py's 4-level tree but small enough that a sequential walk at 10 ms takes about half
# a minute) and LOCAL_TREE (default /tmp/ledgerly-bench-4level, 200,000 files in 4,680 folders)
# are made by make_tree.py when their names say so; any other folder is taken as it is.
# Rounds: LATENCY_RUNS at 1 ms (default 3; the check of the listings before them warms what a
# warm-up round would), LATENCY_RUNS_10MS (default 1: a walk that spends nearly all its time
# waiting varies little), COLD_RUNS (default 5). With the defaults a whole run takes about
# three and a half minutes, nearly all of it waiting for the delays.
#
# Needs root and FUSE (/dev/fuse, fusermount3, a build with libfuse3); without them it says so
# in one line and exits 0. Every mount and every process it starts is undone by its id, however
# the script ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-bench/bin}
tree=${2:-/tmp/ledgerly-bench-3level}
local_tree=${3:-/tmp/ledgerly-bench-4level}
runs=${LATENCY_RUNS:-3}
runs_10ms=${LATENCY_RUNS_10MS:-1}
cold_runs=${COLD_RUNS:-5}
dump=$bin/ledgerly-dump
fs=$bin/latency-fs
started=$SECONDS

make_or_take() {
  local make=(python3 "$root/bench/make_tree.py" "$1")
  case $1 in
    /tmp/ledgerly-bench*-3level) "${make[@]}" --levels 3 --fanout 10 --files 50000 ;;
    /tmp/ledgerly-bench*-4level) "${make[@]}" --levels 4 --fanout 8 ;;
    /tmp/ledgerly-bench*) "${make[@]}" ;;
  esac
}

# What is running or mounted now, for the exit trap.
mount_point=""
server=""
runner=""

stop_runner() {
  # The paired runs run in a process group of their own, so the program being timed goes too.
  [[ -n $runner ]] || return 0
  kill -- -"$runner" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  runner=""
}

unmount() {
  if [[ -n $mount_point ]]; then
    fusermount3 -u "$mount_point" 2>/dev/null || fusermount3 -uz "$mount_point" 2>/dev/null || true
  fi
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
  fi
  if [[ -n $mount_point ]]; then
    rmdir "$mount_point" 2>/dev/null || true
    mount_point=""
  fi
}

trap 'stop_runner; unmount' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a Python script of this folder in its own process group and waits for it.
in_turn() {
  setsid python3 "$root/bench/$1" "${@:2}" &
  runner=$!
  local status=0
  wait "$runner" || status=$?
  runner=""
  return "$status"
}

# Shows `tree` through latency-fs with DELAY ms on every directory open and read.
mount_with_delay() {
  mount_point=$(mktemp -d /tmp/ledgerly-latency.XXXXXX)
  "$fs" --delay-ms="$1" "$tree" "$mount_point" -f &
  server=$!
  for _ in $(seq 100); do
    mountpoint -q "$mount_point" && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  echo "latency_bench: latency-fs did not mount $tree on $mount_point" >&2
  exit 1
}

# The listing of the tree through the mount must be the tree's own, and ledgerly-dump must list
# it as find does, before any time means something.
check_listings() {
  local mount=$1
  if ! diff <(find "$tree" -mindepth 1 -printf '%P %y %s %l\n' | sort) \
            <(find "$mount" -mindepth 1 -printf '%P %y %s %l\n' | sort) >/dev/null; then
    echo "latency_bench: the tree through latency-fs differs from $tree" >&2
    exit 1
  fi
  if ! diff <("$dump" --subdirs --unsorted "$mount" 2>/dev/null | tr -d '\r' | sort) \
            <(find "$mount" -mindepth 1 \( -type d -printf '%P/\n' \) -o -printf '%P\n' | sort) \
            >/dev/null; then
    echo "latency_bench: ledgerly-dump and find list different entries through latency-fs" >&2
    exit 1
  fi
}

# One mount, one set of interleaved rounds: DELAY_MS RUNS TARGET_AGAINST_FIND [sizes].
bench_at() {
  local delay=$1 rounds=$2 target=$3 sizes=${4:-}
  mount_with_delay "$delay"
  local m=${mount_point@Q}
  local commands=(
    --cmd "dump names" "$dump --subdirs --unsorted $m"
    --cmd "find names" "find $m -printf '%P\\n'"
  )
  local pairs=(--pair "dump --subdirs --unsorted / find" "dump names" "find names" "<= $target")
  if [[ -n $sizes ]]; then
    commands+=(--cmd "dump sizes" "$dump --subdirs --unsorted --sizes $m"
               --cmd "find sizes" "find $m -printf '%P %s\\n'")
    pairs+=(--pair "dump ... --sizes / find -printf %s" "dump sizes" "find sizes" "<= $target")
  fi
  if [[ -n $fdfind ]]; then
    commands+=(--cmd "fdfind names" "$fdfind -u . $m")
    pairs+=(--pair "dump --subdirs --unsorted / fdfind -u" "dump names" "fdfind names" "<= 0.50"
            --pair "fdfind -u / find" "fdfind names" "find names" "-")
  fi
  if [[ $sequential == yes ]]; then
    commands+=(--cmd "dump --sequential names" "$dump --sequential --subdirs --unsorted $m")
    pairs+=(--pair "dump / dump --sequential" "dump names" "dump --sequential names" "-"
            --pair "dump --sequential / find" "dump --sequential names" "find names" "-")
  fi
  echo "=== latency: $delay ms on every directory open and read ($tree through latency-fs)"
  [[ $delay != 1 ]] || check_listings "$mount_point"
  in_turn paired_runs.py --runs "$rounds" --warmup 0 "${commands[@]}" "${pairs[@]}"
  unmount
}

# The cold-cache run needs no FUSE: the local tree is read from the disk itself.
cold_run() {
  echo "=== cold cache: $local_tree, caches dropped before every run"
  if [[ $(id -u) != 0 ]] || ! (echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
    echo "latency_bench: cold-cache run skipped: dropping the kernel's caches is not permitted here"
    return 0
  fi
  make_or_take "$local_tree"
  local t=${local_tree@Q}
  in_turn cold_runs.py --runs "$cold_runs" --warmup 0 \
    --cmd "dump names (cold)" "$dump --subdirs --unsorted $t" \
    --cmd "find names (cold)" "find $t -printf '%P\\n'" \
    --pair "dump --subdirs --unsorted / find (cold)" "dump names (cold)" "find names (cold)" "-"
}

fuse_missing=""
if [[ ! -c /dev/fuse ]]; then
  fuse_missing="there is no /dev/fuse"
elif [[ $(id -u) != 0 ]]; then
  fuse_missing="it needs root"
elif ! command -v fusermount3 >/dev/null; then
  fuse_missing="fusermount3 is not installed (Debian's fuse3)"
elif [[ ! -x $fs ]]; then
  fuse_missing="$fs was not built (no libfuse3-dev when the benchmarks were configured)"
fi

if [[ -n $fuse_missing ]]; then
  echo "latency_bench: walks over latency skipped: $fuse_missing"
else
  make_or_take "$tree"
  fdfind=$(command -v fdfind || true)
  [[ -n $fdfind ]] || echo "latency_bench: fdfind pairs skipped: fdfind is not installed (fd-find)"
  help=$("$dump" --help 2>&1 || true)
  if [[ $help == *--sequential* ]]; then
    sequential=yes
  else
    sequential=no
    echo "latency_bench: sequential pairs skipped: ledgerly-dump has no --sequential switch"
  fi
  bench_at 1 "$runs" 0.25 sizes
  bench_at 10 "$runs_10ms" 0.15
fi
cold_run
echo "latency_bench: whole run took $((SECONDS - started)) s"
