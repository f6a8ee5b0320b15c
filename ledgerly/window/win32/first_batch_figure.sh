#!/usr/bin/env bash
# How long ledgerly.exe takes under Wine from its start to the first batch in its text box,
# and its resident memory then, for a folder of N files; beside it, in the same run, the
# Linux program (Qt) over the same folder when its build is given. Each program lists its
# own folder at start, so a copy of it goes into the folder. Private prefix, Xvfb and HOME.
# Given several counts (N,N,...; 0 for a folder that holds the program alone), each run goes
# through them in turn, so that the figures of one run share the machine's load; BEFORE, a
# folder whose bin/ holds another ledgerly.exe, adds that program in turn beside each.
#
#   [BEFORE=DIR] first_batch_figure.sh WIN_BUILD [LINUX_BUILD] [N[,N...]]  (default 10000; RUNS=3)
set -euo pipefail
win_build=$(readlink -f "$1")
linux_build=${2:+$(readlink -f "$2")}
IFS=, read -ra counts <<<"${3:-10000}"
runs=${RUNS:-3}
before=${BEFORE:+$(readlink -f "$BEFORE")}
export WINEPREFIX=$(mktemp -d)/prefix
trap 'rm -rf "$(dirname "$WINEPREFIX")"' EXIT
. "$(dirname "$0")/../../../tools/wine_session.sh"
trap 'wine_session_cleanup; rm -rf "$(dirname "$WINEPREFIX")"' EXIT
wineboot -i >/dev/null 2>&1
# Wine's desktop process stays between the starts, kept by a window of its own: otherwise it
# ends with each program and a start now and then waits ten seconds for it to come up again,
# which is Wine's and not the program's.
wine notepad >/dev/null 2>&1 &

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# folder N: a folder of N files, made once.
folder() {
  local dir=$work/files-$1
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir"
    (cd "$dir" && seq -f 'report %06g of the quarterly ledger.txt' 1 "$1" | xargs -r -d '\n' touch)
  fi
  echo "$dir"
}
for n in "${counts[@]}"; do folder "$n" >/dev/null; done
probe_exe=$win_build/bin/win32-probe.exe
wine "$probe_exe" wait nothing-at-all 0 || true  # the probe's own first start is not measured

# The Unix process that runs ledgerly.exe in this prefix.
wine_pid() {
  for pid in $(pgrep -f 'ledgerly\.exe' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return; }
  done
}

# measure LABEL BUILD N RUN: one start of BUILD's ledgerly.exe in the folder of N files.
measure() {
  local dir t0 t1 figures pid rss hwm
  dir=$(folder "$3")
  cp "$2/bin/ledgerly.exe" "$dir/ledgerly.exe"
  t0=$(now_ms)
  wine "$probe_exe" first-batch "$(winepath -w "$dir/ledgerly.exe")" "$(winepath -w "$dir")" \
    >"$work/figures" || { echo "$1 n=$3 run $4: no first batch" >&2; exit 1; }
  figures=$(tr -d '\r' <"$work/figures")
  t1=$(now_ms)
  pid=$(wine_pid)
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  echo "n=$3 ${1}ledgerly.exe under Wine, run $4: $figures; Linux view of the process: resident ${rss} kB (peak ${hwm} kB); probe and all: $(( t1 - t0 )) ms"
  wine "$probe_exe" close Ledgerly
  for _ in $(seq 400); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  sleep 1  # the prefix settles before the next start
}

for run in $(seq "$runs"); do
  for n in "${counts[@]}"; do
    if [ -n "$before" ]; then measure "before: " "$before" "$n" "$run"; fi
    measure "${before:+after: }" "$win_build" "$n" "$run"
  done
done

if [ -n "$linux_build" ] && [ -x "$linux_build/bin/ledgerly" ]; then
  for n in "${counts[@]}"; do
    folder=$(folder "$n")
    cp "$linux_build/bin/ledgerly" "$folder/ledgerly"
    for run in $(seq "$runs"); do
      log=$work/qt-log-$run
      t0=$(now_ms)
      (cd "$folder" && QT_LOGGING_RULES="ledgerly.timing.info=true" exec ./ledgerly) 2>"$log" &
      app_pid=$!
      until grep -q 'first batch shown' "$log" 2>/dev/null; do sleep 0.005; done
      t1=$(now_ms)
      rss=$(awk '/^VmRSS/ {print $2}' "/proc/$app_pid/status")
      hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$app_pid/status")
      echo "n=$n Linux ledgerly (Qt), run $run: first batch after $(( t1 - t0 )) ms; resident ${rss} kB (peak ${hwm} kB)"
      kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
      app_pid=""
    done
  done
fi
