# Sourced by scripts that drive a program under a private X server. Makes a scratch folder $work
# with a HOME of its own, starts Xvfb on the first free display and exports DISPLAY. On exit
# it stops the program whose pid the script put in $app_pid, then the server, and removes $work.
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  # The program may still be writing its settings into $work when it is told to end: wait
  # for it (a little), so that the folder can go. A folder that still cannot be removed is
  # left behind rather than made the test's result.
  if [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; then
    for _ in $(seq 50); do
      case $(ps -o stat= -p "$app_pid" 2>/dev/null) in ''|Z*) break ;; esac  # gone, or ended
      sleep 0.1
    done
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

# wait_for_app_end MESSAGE: waits up to 10 s for the program ($app_pid) to end, and fails with
# MESSAGE when it does not; then its exit code is in $app_status and $app_pid is empty.
wait_for_app_end() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: $1" >&2
    exit 1
  fi
  app_status=0
  wait "$app_pid" || app_status=$?
  app_pid=""
}

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then
  echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
  exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")
