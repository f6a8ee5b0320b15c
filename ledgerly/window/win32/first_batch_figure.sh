#!/usr/bin/env bash
# How long ledgerly.exe takes under Wine from its start to the first batch in its text box,
# and its resident memory then, for a folder of N files; beside it, in the same run, the
# Linux program (Qt) over the same folder when its build is given. Each program lists its
# own folder at start, so a copy of it goes into the folder. Private prefix, Xvfb and HOME.
#
#   first_batch_figure.sh WIN_BUILD [LINUX_BUILD] [N]     (default N 10000; RUNS=3)
set -euo pipefail
win_build=$(readlink -f "$1")
linux_build=${2:+$(readlink -f "$2")}
n=${3:-10000}
runs=${RUNS:-3}
export WINEPREFIX=$(mktemp -d)/prefix
trap 'rm -rf "$(dirname "$WINEPREFIX")"' EXIT
. "$(dirname "$0")/../../../tools/wine_session.sh"
trap 'wine_session_cleanup; rm -rf "$(dirname "$WINEPREFIX")"' EXIT
wineboot -i >/dev/null 2>&1

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
folder=$work/files-$n
mkdir -p "$folder"
(cd "$folder" && seq -f 'report %06g of the quarterly ledger.txt' 1 "$n" | xargs -r -d '\n' touch)
cp "$win_build/bin/ledgerly.exe" "$folder/"
probe_exe=$win_build/bin/win32-probe.exe
wine "$probe_exe" wait nothing-at-all 0 || true  # the probe's own first start is not measured

# The Unix process that runs ledgerly.exe in this prefix.
wine_pid() {
  for pid in $(pgrep -f 'ledgerly\.exe' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return; }
  done
}

for run in $(seq "$runs"); do
  t0=$(now_ms)
  wine "$probe_exe" first-batch "$(winepath -w "$folder/ledgerly.exe")" "$(winepath -w "$folder")" \
    >"$work/figures" || { echo "run $run: no first batch" >&2; exit 1; }
  figures=$(tr -d '\r' <"$work/figures")
  t1=$(now_ms)
  pid=$(wine_pid)
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  echo "n=$n ledgerly.exe under Wine, run $run: $figures; Linux view of the process: resident ${rss} kB (peak ${hwm} kB); probe and all: $(( t1 - t0 )) ms"
  wine "$probe_exe" close Ledgerly
  for _ in $(seq 400); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  sleep 1  # the prefix settles before the next start
done

if [ -n "$linux_build" ] && [ -x "$linux_build/bin/ledgerly" ]; then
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
fi
