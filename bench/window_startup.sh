#!/usr/bin/env bash
# How long ledgerly takes from start to its first batch on screen, and how much memory it
# holds then, for a folder of N files, under a private Xvfb. The program lists its own
# folder at start, so a copy of it is put into the folder of files. Beside each figure:
# the engine alone over the same folder (ledgerly-dump), and how long the window then
# takes to answer Ctrl+A Ctrl+C (the clipboard round trip through xdotool and xclip).
#
#   bench/window_startup.sh [BUILD_DIR] [N ...]      (default: build, 10000 200000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$root/build}")
shift $(( $# > 0 ? 1 : 0 ))
counts=("${@:-10000}")
[ $# -eq 0 ] && counts=(10000 200000)
runs=${RUNS:-3}

source "$root/tools/private_x_session.sh"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

for n in "${counts[@]}"; do
  folder=$work/files-$n
  mkdir -p "$folder"
  (cd "$folder" && seq -f 'report %06g of the quarterly ledger.txt' 1 "$n" | xargs -r -d '\n' touch)
  cp "$build/bin/ledgerly" "$folder/ledgerly"

  if [ -x "$build/bin/ledgerly-dump" ]; then
    t0=$(now_ms)
    "$build/bin/ledgerly-dump" "$folder" >/dev/null 2>&1
    echo "n=$n engine alone (ledgerly-dump, whole listing to /dev/null): $(( $(now_ms) - t0 )) ms"
  fi

  for run in $(seq "$runs"); do
    log=$work/log-$n-$run
    t0=$(now_ms)
    (cd "$folder" && QT_LOGGING_RULES="ledgerly.timing.info=true" exec ./ledgerly) 2>"$log" &
    app_pid=$!
    until grep -q 'first batch shown' "$log" 2>/dev/null; do
      kill -0 "$app_pid" 2>/dev/null || { echo "ledgerly ended: $(cat "$log")" >&2; exit 1; }
      sleep 0.005
    done
    t1=$(now_ms)
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$app_pid/status")
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$app_pid/status")

    window=$(xdotool search --onlyvisible --name '^Ledgerly$' | head -n1)
    xdotool windowfocus "$window" 2>/dev/null || true
    printf '' | xclip -selection clipboard
    t2=$(now_ms)
    xdotool key --clearmodifiers ctrl+a ctrl+c
    until [ -n "$(xclip -o -selection clipboard 2>/dev/null | head -c 1)" ]; do sleep 0.005; done
    t3=$(now_ms)

    engine=$(grep -o 'engine: .*' "$log" | head -n1)
    echo "n=$n run $run: first batch on screen after $(( t1 - t0 )) ms ($engine);" \
         "resident ${rss} kB (peak ${hwm} kB); Ctrl+A Ctrl+C answered in $(( t3 - t2 )) ms"
    kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
    app_pid=""
  done
done
