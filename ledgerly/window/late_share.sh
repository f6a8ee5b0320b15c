# Sourced by ledgerly's end-to-end tests of long listings, on either front end: a share whose
# directory requests are answered late (latency-fs through FUSE) in front of a tree in
# $work/tree, and how to tell that a program has ended when a thread of it is held in the
# kernel by such a request. The test sets $latency_fs, $work and $app_pid, and calls
# unmount_share before its scratch folder goes.

share=$work/share
fs_pid=""

unmount_share() {
  if mountpoint -q "$share" 2>/dev/null; then fusermount3 -u -z "$share" 2>/dev/null || true; fi
  # Killed, not asked: a request it is answering late would hold it for as long.
  if [ -n "$fs_pid" ]; then
    kill -KILL "$fs_pid" 2>/dev/null || true
    wait "$fs_pid" 2>/dev/null || true
  fi
  fs_pid=""
}

# mount_share DELAY_MS [--hang=NAME:MS]: $work/tree at $share, each directory request answered
# DELAY_MS late. Ends the test with 77 (skipped) where FUSE cannot be mounted.
mount_share() {
  unmount_share
  mkdir -p "$share"
  "$latency_fs" --delay-ms="$1" ${2:+"$2"} "$work/tree" "$share" -f 2>"$work/fs.log" &
  fs_pid=$!
  for _ in $(seq 50); do mountpoint -q "$share" && return 0; sleep 0.1; done
  echo "skip: FUSE cannot be mounted here: $(cat "$work/fs.log")"
  exit 77
}

# make_tree PROGRAM: 400 folders of 3 files, and PROGRAM, which lists its own folder at start.
# With 250 ms a request, minutes for a walk that reads one folder at a time, seconds with many
# reads in flight.
make_tree() {
  mkdir -p "$work/tree"
  cp "$1" "$work/tree/"
  for d in $(seq 400); do
    mkdir "$work/tree/folder $d"
    touch "$work/tree/folder $d/a" "$work/tree/folder $d/b" "$work/tree/folder $d/c"
  done
  mkdir -p "$work/tree/hangs/inside"
  touch "$work/tree/hangs/inside/x"
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The program has ended: gone, or a zombie whose last threads are still held in the kernel by a
# request to the share (it goes once the share answers or goes away).
app_ended() {
  ! kill -0 "$app_pid" 2>/dev/null && return 0
  [ "$(sed -E 's/^[0-9]+ \(.*\) (.).*/\1/' "/proc/$app_pid/stat" 2>/dev/null)" = Z ]
}

# Every thread still there is held in the kernel (by the share's late answer): none can be
# ended from user space, and every other one has ended.
only_held_threads_left() {
  local task state
  for task in /proc/"$app_pid"/task/*; do
    state=$(sed -E 's/^[0-9]+ \(.*\) (.).*/\1/' "$task/stat" 2>/dev/null) || continue
    case $state in D|Z|X|"") ;; *) return 1 ;; esac
  done
}

# wait_ended WHAT SENT_MS: the program ends within a second of SENT_MS; its exit code, once the
# share has let go of it, goes to $app_status.
wait_ended() {
  for _ in $(seq 100); do app_ended && break; sleep 0.01; done
  app_ended || fail "$1: still running a second later (threads: $(cat /proc/"$app_pid"/task/*/stat 2>/dev/null | sed -E 's/^([0-9]+) \((.*)\) (.).*/\2:\3/' | tr '\n' ' '))"
  echo "ok: $1: the program ended after $(( $(now_ms) - $2 )) ms"
  ! kill -0 "$app_pid" 2>/dev/null || unmount_share
  app_status=0
  wait "$app_pid" || app_status=$?
  app_pid=""
}
