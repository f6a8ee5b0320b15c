#!/usr/bin/env bash
# Walk timings over a real file-sharing protocol: a tree served by an OpenSSH server of this
# script's own on 127.0.0.1 (its sftp-server), mounted with sshfs through a small proxy that
# delays every packet each way (delay_proxy.py), at a 2 ms and a 20 ms round trip. The programs
# take turns round after round (paired_runs.py): ledgerly-dump against find, fdfind -u and its
# own sequential walk. Also printed: the floor of any walk there, folders x 2.1 round trips
# (an open and a read of each) x the round trip / the requests sshfs keeps in flight at once.
#
#   bench/sshfs_bench.sh [BIN_DIR [TREE]]
#
# BIN_DIR holds ledgerly-dump (default build-bench/bin); TREE defaults to
# /tmp/ledgerly-bench-share, 20,000 files in 584 folders made by make_tree.py. Rounds:
# SSHFS_RUNS at 2 ms (default 3), SSHFS_RUNS_20MS at 20 ms (default 1); SSHFS_ROUND_TRIPS_MS
# picks other round trips (default "2 20"; 0 shows what the mount costs with no delay at all,
# SSHFS_RUNS rounds each). With BEFORE set to another ledgerly-dump, that one runs in the same
# rounds too. After each round trip's runs, the proxy's own report: how late it sent what it
# was given, beyond the round trip asked for. Needs root, FUSE, sshd
# and sshfs (scripts/setup installs them); without them it says so in one line and exits 0.
# Every mount and process it starts is undone by its id, however the script ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-bench/bin}
tree=${2:-/tmp/ledgerly-bench-share}
runs=${SSHFS_RUNS:-3}
runs_20ms=${SSHFS_RUNS_20MS:-1}
dump=$bin/ledgerly-dump
before=${BEFORE:-}
sftp_server=/usr/lib/openssh/sftp-server
# Requests sshfs keeps in flight at once, as the floor counts them: the threads its FUSE
# library answers the kernel with (at most 10; a thread waits for the server's reply to each
# request it took).
in_flight=10

missing=""
if [[ $(id -u) != 0 ]]; then missing="it needs root"
elif [[ ! -c /dev/fuse ]]; then missing="there is no /dev/fuse"
elif ! command -v sshfs >/dev/null; then missing="sshfs is not installed"
elif [[ ! -x /usr/sbin/sshd || ! -x $sftp_server ]]; then missing="sshd is not installed (openssh-server)"
elif ! command -v fusermount3 >/dev/null; then missing="fusermount3 is not installed (fuse3)"
fi
if [[ -n $missing ]]; then
  echo "sshfs_bench: walks over sshfs skipped: $missing"
  exit 0
fi

case $tree in
  /tmp/ledgerly-bench*) python3 "$root/bench/make_tree.py" "$tree" --files 20000 --dirs 584 ;;
esac
folders=$(find "$tree" -type d | wc -l)

work=$(mktemp -d)
sshd_pid="" proxy_pid="" sshfs_pid="" mount_point="" runner="" made_privsep="" checked=""
cleanup() {
  [[ -z $runner ]] || { kill -- -"$runner" 2>/dev/null || true; wait "$runner" 2>/dev/null || true; }
  unmount
  [[ -z $sshd_pid ]] || { kill "$sshd_pid" 2>/dev/null || true; wait "$sshd_pid" 2>/dev/null || true; }
  [[ -z $made_privsep ]] || rmdir /run/sshd 2>/dev/null || true
  rm -rf "$work"
}
unmount() {
  if [[ -n $mount_point ]]; then
    fusermount3 -u "$mount_point" 2>/dev/null || fusermount3 -uz "$mount_point" 2>/dev/null || true
  fi
  [[ -z $sshfs_pid ]] || { kill "$sshfs_pid" 2>/dev/null || true; wait "$sshfs_pid" 2>/dev/null || true; }
  [[ -z $proxy_pid ]] || { kill "$proxy_pid" 2>/dev/null || true; wait "$proxy_pid" 2>/dev/null || true; }
  [[ -z $mount_point ]] || rmdir "$mount_point" 2>/dev/null || true
  sshfs_pid="" proxy_pid="" mount_point=""
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server: its own keys and settings, root by key only, on a free port of 127.0.0.1.
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/client_key"
cp "$work/client_key.pub" "$work/authorized_keys"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/sshd_config" <<CONFIG
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp $sftp_server
CONFIG
[[ -d /run/sshd ]] || { mkdir -p /run/sshd && made_privsep=yes; }
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
sshd_pid=$!

# Mounts the tree through a proxy that delays each way by half of ROUND_TRIP_MS.
mount_at() {
  local half
  half=$(python3 -c "print($1 / 2)")
  coproc PROXY { exec python3 "$root/bench/delay_proxy.py" --to "$port" --delay-ms "$half" \
                  --report "$work/proxy.txt"; }
  proxy_pid=$PROXY_PID
  local proxy_port
  read -r proxy_port <&"${PROXY[0]}"
  mount_point=$(mktemp -d /tmp/ledgerly-sshfs.XXXXXX)
  # No caches: every round asks the server again.
  sshfs -f -p "$proxy_port" \
    -o IdentityFile="$work/client_key",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null \
    -o LogLevel=ERROR,dir_cache=no,entry_timeout=0,attr_timeout=0,negative_timeout=0 \
    "root@127.0.0.1:$tree" "$mount_point" 2>"$work/sshfs.log" &
  sshfs_pid=$!
  for _ in $(seq 100); do
    mountpoint -q "$mount_point" && return 0
    kill -0 "$sshfs_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "sshfs_bench: sshfs did not mount $tree: $(cat "$work/sshfs.log" "$work/sshd.log")" >&2
  exit 1
}

bench_at() {  # ROUND_TRIP_MS ROUNDS TARGET_AGAINST_FIND
  mount_at "$1"
  local m=${mount_point@Q}
  echo "=== sshfs at a $1 ms round trip: $tree ($folders folders); floor $(python3 -c \
    "print(f'{$folders * 2.1 * $1 / $in_flight / 1000:.2f} s')"); sshfs's bound $(python3 -c \
    "print(f'{$folders * 3 * $1 / $in_flight / 1000:.2f} s')") (a lookup, an open and a read of \
each folder, one after another, on the $in_flight threads that answer the kernel's requests)"
  # The listing through the mount must be the tree's, once, before any time means something.
  if [[ -z $checked ]] && ! diff <("$dump" --subdirs --unsorted "$mount_point" 2>/dev/null | tr -d '\r' | sort) \
            <(find "$tree" -mindepth 1 \( -type d -printf '%P/\n' \) -o -printf '%P\n' | sort) >/dev/null; then
    echo "sshfs_bench: ledgerly-dump through sshfs does not list what find lists in $tree" >&2
    exit 1
  fi
  checked=yes
  local with_before=()
  if [[ -n $before ]]; then
    with_before=(--cmd "dump before" "$before --subdirs --unsorted $m"
                 --pair "dump / dump before" "dump" "dump before" "-")
  fi
  setsid python3 "$root/bench/paired_runs.py" --runs "$2" --warmup 0 \
    --cmd "dump" "$dump --subdirs --unsorted $m" \
    --cmd "find" "find $m -printf '%P\\n'" \
    --cmd "fdfind -u" "fdfind -u . $m" \
    --cmd "dump --sequential" "$dump --subdirs --unsorted --sequential $m" \
    --pair "dump / find" "dump" "find" "<= $3" \
    --pair "dump / fdfind -u" "dump" "fdfind -u" "<= 0.35" \
    --pair "dump / its --sequential" "dump" "dump --sequential" "-" "${with_before[@]}" &
  runner=$!
  wait "$runner"
  runner=""
  unmount
  echo "proxy: $(cat "$work/proxy.txt" 2>/dev/null || echo "no report")"
  rm -f "$work/proxy.txt"
}

for round_trip in ${SSHFS_ROUND_TRIPS_MS:-2 20}; do
  case $round_trip in
    2) bench_at 2 "$runs" 0.20 ;;
    20) bench_at 20 "$runs_20ms" 0.15 ;;
    *) bench_at "$round_trip" "$runs" - ;;
  esac
done
