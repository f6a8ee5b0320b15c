#!/usr/bin/env bash
# The running clock at rest: resident memory and CPU time over an idle stretch (60 s unless
# given), measured from /proc for the clock's own process under a private Xvfb.
# Usage: bench/vesperdial_idle.sh [PROGRAM [SECONDS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/bin/vesperdial}
seconds=${2:-60}

source "$root/tools/private_x_session.sh"
unset QT_SCALE_FACTOR
"$program" &
app_pid=$!
pid=$app_pid
timeout 20 xdotool search --sync --onlyvisible --name '^VESPERDIAL$' >/dev/null
sleep 3  # let start-up settle

ticks=$(getconf CLK_TCK)
# utime + stime, in clock ticks (fields 14 and 15 of /proc/PID/stat, after the command name)
cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
# run time of every thread in nanoseconds (first field of each task's schedstat), finer than
# the clock ticks of stat
cpu_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
start_cpu=$(cpu_ticks)
start_ns=$(cpu_ns)
start_time=$(date +%s.%N)
sleep "$seconds"
end_cpu=$(cpu_ticks)
end_ns=$(cpu_ns)
end_time=$(date +%s.%N)
threads=$(ls /proc/"$pid"/task | wc -l)

rss=$(awk '/^VmRSS/ {print $2, $3}' "/proc/$pid/status")
hwm=$(awk '/^VmHWM/ {print $2, $3}' "/proc/$pid/status")
awk -v c0="$start_cpu" -v c1="$end_cpu" -v t0="$start_time" -v t1="$end_time" -v hz="$ticks" \
    -v n0="$start_ns" -v n1="$end_ns" -v threads="$threads" -v rss="$rss" -v hwm="$hwm" 'BEGIN {
  cpu = (c1 - c0) / hz; wall = t1 - t0; ns = (n1 - n0) / 1e9;
  printf "vesperdial idle: %.1f s wall, %.2f s CPU by stat, %.3f %% of one core\n", wall, cpu, 100 * cpu / wall;
  printf "vesperdial idle: %.4f s CPU by schedstat over %d threads, %.3f %% of one core, %.0f us a second\n",
         ns, threads, 100 * ns / wall, 1e6 * ns / wall;
  printf "vesperdial resident memory: %s now, %s peak\n", rss, hwm;
}'
