#!/usr/bin/env bash
# The Windows clock at rest under Wine beside the Linux clock, over the same idle stretch (60 s
# unless given): CPU time and memory of vesperdial.exe's own process and of the whole Wine process
# set it needs (wineserver, the desktop, the services), each on its own private Xvfb. The Linux
# figures come from bench/vesperdial_idle.sh, run at the same time.
# Usage: bench/vesperdial_wine_idle.sh [VESPERDIAL.exe [LINUX_VESPERDIAL [SECONDS]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build-win64/bin/vesperdial.exe}
linux=${2:-$root/build/bin/vesperdial}
seconds=${3:-60}
# A prefix of the benchmark's own, kept in the Windows build tree between runs.
export WINEPREFIX=$root/build-win64/bench-wine-prefix
. "$root/tools/wine_session.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

bash "$root/bench/vesperdial_idle.sh" "$linux" "$seconds" >"$work/linux.txt" 2>&1 &
linux_bench=$!
wine "$exe" &
app_pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^VESPERDIAL$' >/dev/null
sleep 3  # let start-up settle, as the Linux script does

# The processes of this prefix: Wine's own programs (wineserver and the Windows processes) that
# carry its WINEPREFIX; this script's shells and the Linux clock carry it too but are not Wine.
wine_pids() {
  for dir in /proc/[0-9]*; do
    case $(readlink "$dir/exe" 2>/dev/null) in */wine/*) ;; *) continue ;; esac
    { tr '\0' '\n' <"$dir/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "${dir#/proc/}"; } 2>/dev/null
  done || true
}
clock_pid=$(for p in $(wine_pids); do
  { tr '\0' ' ' <"/proc/$p/cmdline" | grep -q 'vesperdial\.exe' && echo "$p"; } 2>/dev/null
done | head -n1 || true)
[ -n "$clock_pid" ] || { echo "no vesperdial.exe process found" >&2; exit 1; }
set_pids=$(wine_pids)
# Run time of the live threads in ns (fine; the clock's threads live throughout), and utime +
# stime in ns from the clock ticks of stat (coarse, but it keeps the time of threads that ended,
# which the Wine services start and end now and then).
cpu_ns() { for p in "$@"; do cat /proc/"$p"/task/*/schedstat 2>/dev/null; done | awk '{s += $1} END {print s + 0}'; }
hz=$(getconf CLK_TCK)
stat_ns() {
  for p in "$@"; do sed 's/^.*) //' "/proc/$p/stat" 2>/dev/null; done |
    awk -v hz="$hz" '{s += $12 + $13} END {printf "%.0f\n", s * 1e9 / hz}'
}
kib() { awk -v key="^$1:" '$0 ~ key {s += $2} END {print s + 0}' $(for p in "${@:2}"; do echo /proc/"$p"/smaps_rollup; done) 2>/dev/null; }

declare -A start_ns
for p in $set_pids; do start_ns[$p]=$(stat_ns "$p"); done
clock0=$(cpu_ns "$clock_pid") set0=$(stat_ns $set_pids) t0=$(date +%s.%N)
sleep "$seconds"
clock1=$(cpu_ns "$clock_pid") set1=$(stat_ns $set_pids) t1=$(date +%s.%N)
# Each process's share, largest first: what the set's figure is made of.
shares=$(for p in $set_pids; do
  { name=$(basename "$(tr '\0' '\n' <"/proc/$p/cmdline" | head -n1 | tr '\\' /)"); } 2>/dev/null || continue
  echo "$(( $(stat_ns "$p") - ${start_ns[$p]} )) $name $(kib Pss "$p")"
done | sort -rn | awk -v wall="$seconds" '{printf "  %-16s %8.0f us CPU a second, %6d kB proportional\n", $2, $1 / 1e3 / wall, $3}')
names=$(for p in $set_pids; do
  { basename "$(tr '\0' '\n' <"/proc/$p/cmdline" | head -n1 | tr '\\' /)"; } 2>/dev/null
done | sort | uniq -c | awk '{printf "%s%s x%d", sep, $2, $1; sep=", "}')

wait "$linux_bench" || true
cat "$work/linux.txt"
awk -v c0="$clock0" -v c1="$clock1" -v s0="$set0" -v s1="$set1" -v t0="$t0" -v t1="$t1" \
    -v rss="$(kib Rss "$clock_pid")" -v pss="$(kib Pss "$clock_pid")" \
    -v setrss="$(kib Rss $set_pids)" -v setpss="$(kib Pss $set_pids)" -v n="$(wc -w <<<"$set_pids")" 'BEGIN {
  wall = t1 - t0;
  printf "vesperdial.exe under Wine idle: %.1f s wall, %.4f s CPU, %.3f %% of one core, %.0f us a second\n",
         wall, (c1 - c0) / 1e9, 100 * (c1 - c0) / 1e9 / wall, 1e6 * (c1 - c0) / 1e9 / wall;
  printf "vesperdial.exe resident memory: %d kB (proportional share %d kB)\n", rss, pss;
  printf "whole Wine process set (%d processes): %.4f s CPU, %.3f %% of one core; %d kB resident, %d kB proportional\n",
         n, (s1 - s0) / 1e9, 100 * (s1 - s0) / 1e9 / wall, setrss, setpss;
}'
echo "Wine process set: $names"
echo "$shares"
