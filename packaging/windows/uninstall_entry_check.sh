#!/usr/bin/env bash
# uninstall_entry_check.sh DIST_DIR [PART...]: every copy of the programs that the
# Windows installer in DIST_DIR installs keeps an entry in the user's list of installed programs
# until it is gone, and no other, under Wine in a private prefix on a private Xvfb (every part
# unless some are named):
#  running        an uninstall asks running programs to close and removes everything (ledgerly's
#                 settings too with /REMOVESETTINGS, though it saves them as it closes); a program
#                 that does not answer keeps its file, its shortcut, the uninstaller and the
#                 uninstall entry, and the uninstaller ends with an error; once it answers, the
#                 uninstall started again removes everything; the interactive uninstaller names
#                 the program to close, keeps everything on Cancel and removes it on Retry;
#  second-folder  an install to another folder uninstalls the copy in the recorded folder first,
#                 and installs nothing while that copy cannot go;
#  wrong-folder   an uninstaller told a folder that holds no installation (a copy of it run
#                 elsewhere, a folder given in quotes) refuses with an error and touches nothing;
#  portable-copy  a copy of a program started from elsewhere (the portable zip) is not asked to
#                 close;
#  file-in-use    a program file that another program holds open is named as in use, not blamed
#                 on its program.
# A program "does not answer" when its process is stopped (SIGSTOP): its window stays, gets no
# message through and its file stays in use.
set -euo pipefail
dist=$(cd "$1" && pwd)
shift
parts=${*:-running second-folder wrong-folder portable-copy file-in-use}
# shellcheck source=installer_session.sh
. "$(dirname "$0")/installer_session.sh"
echo "== uninstall entry of every installed copy (${programs[*]})"

# start_program PROGRAM FOLDER: starts FOLDER/PROGRAM.exe and waits for its window; $started is
# its pid.
start_program() {
  (cd "$2" && exec wine "./$1.exe") >"$work/$1.log" 2>&1 &
  started=$!
  started_pids+=("$started")
  timeout 30 xdotool search --sync --onlyvisible --name "${titles[$1]}" >/dev/null ||
    fail "$1.exe shows no window: $(cat "$work/$1.log")"
}
# ended PID: whether a started program ends within 20 s (a process that ended but was not
# waited for yet counts as ended).
ended() {
  local state
  for _ in $(seq 100); do
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
    [ "${state:0:1}" != Z ] || return 0
    sleep 0.2
  done
  return 1
}
# words TEXT: TEXT split at its spaces into words. The installer takes the rest of its command
# line after /D= and the uninstaller after _?= as the folder, unquoted, and Wine would quote a
# word with spaces.
words() { read -ra split <<<"$1"; }
# running PID: whether a started program still runs (not stopped, not ended).
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [ "${state:0:1}" != Z ]
}
# temporary_uninstaller_runs: whether an uninstaller runs from this prefix's temporary folder,
# where it copies itself to run.
temporary_uninstaller_runs() {
  local pid
  for pid in $(pgrep -f '\\~nsu[^\\]*\.tmp\\' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
# uninstall_from_copy FOLDER [OPTION...]: the uninstaller of FOLDER run as it runs itself, from a
# copy elsewhere told the folder (_?=), but waited for; its exit code is in $status.
uninstall_from_copy() {
  mkdir -p "$unpacked/uninstaller"
  cp "$1/uninstall.exe" "$unpacked/uninstaller/"
  words "_?=$(winepath -w "$1")"
  shift
  status=0
  wine "$unpacked/uninstaller/uninstall.exe" /S "$@" "${split[@]}" || status=$?
}
# install_to WINDOWS_FOLDER: a silent install to that folder (/D=); its exit code is in $status.
install_to() {
  words "/D=$1"
  status=0
  wine "$setup" /S "${split[@]}" || status=$?
}
# The interactive uninstaller: its window and its message box have this title.
dialog='^Ledgerly and Vesperdial [0-9.]* Uninstall'
dialogs() { xdotool search --onlyvisible --name "$dialog" 2>/dev/null | wc -l; }
# wait_for_dialogs COUNT WHAT: waits up to 30 s until COUNT windows of the uninstaller show.
wait_for_dialogs() {
  for _ in $(seq 150); do [ "$(dialogs)" -eq "$1" ] && return 0; sleep 0.2; done
  fail "$2"
}
# ask_uninstaller [QUESTION]: starts the interactive uninstaller, goes through its two pages
# (Next, Uninstall) and waits for it to ask for a program to be closed, with QUESTION (by
# default the one that names the program that does not answer). Wine traces the texts that
# windows get into $work/uninstaller.log; the question's text is one of them.
ask_uninstaller() {
  local question=${1:-"$hung.exe cannot be removed while ${hung^} runs. Close ${hung^}, then press Retry."}
  WINEDEBUG=+win wine "$instdir/uninstall.exe" 2>"$work/uninstaller.log"
  wait_for_dialogs 1 "the uninstaller shows no window"
  sleep 1
  xdotool key Return
  sleep 1
  xdotool key Return
  wait_for_dialogs 2 "the uninstaller asks nothing while $hung.exe stays"
  grep -aqF "$question" "$work/uninstaller.log" ||
    fail "the uninstaller does not ask \"$question\"; it says: $(grep -ao 'set_window_text [^)]*cannot be removed[^)]*' "$work/uninstaller.log" | head -1)"
}
# installed_files_stay WHAT: the entry and every installed file are still there.
installed_files_stay() {
  key_exists "$uninstall_key" || fail "$1 deleted the uninstall entry"
  local named
  named=$(value "$uninstall_key" InstallLocation)
  [ "${named,,}" = "$(winepath -w "$instdir" | tr '[:upper:]' '[:lower:]')" ] ||
    fail "$1 changed the entry's folder to '$named'"
  for file in "${programs[@]/%/.exe}" uninstall.exe; do
    [ -f "$instdir/$file" ] || fail "$1 removed $file"
  done
  for program in "${programs[@]}"; do
    [ -f "$menu/${program^}.lnk" ] || fail "$1 removed the shortcut of $program"
  done
}
# no_files_left BEFORE: the prefix's drive holds what it held before the installs.
no_files_left() {
  local after
  after=$(files_of_drive)
  [ "$1" = "$after" ] || fail "files are left: $(diff <(echo "$1") <(echo "$after"))"
}

before=$(files_of_drive)
hung=${programs[0]}  # the program that stops answering

if [[ " $parts " == *" running "* ]]; then
  echo "== uninstall while the programs run"
  install_silently
  pids=()
  for program in "${programs[@]}"; do
    start_program "$program" "$instdir"
    pids+=("$started")
  done
  # ledgerly saves its settings as it closes: they must be gone all the same.
  options=()
  [ $has_ledgerly -eq 0 ] || options=(/REMOVESETTINGS)
  uninstall_from_copy "$instdir" "${options[@]}"
  [ "$status" -eq 0 ] || fail "the uninstall ended with $status"
  for pid in "${pids[@]}"; do ended "$pid" || fail "a program still runs after the uninstall"; done
  ! key_exists "$uninstall_key" || fail "the uninstall left its entry"
  ! key_exists 'HKCU\Software\Ledgerly' || fail "/REMOVESETTINGS left HKCU\\Software\\Ledgerly"
  [ ! -e "$instdir" ] || fail "the uninstall left $(ls "$instdir" | tr '\n' ' ')in the folder"
  no_files_left "$before"
  echo "ok: the running ${programs[*]} are asked to close, and everything goes"

  echo "== uninstall while $hung.exe does not answer"
  install_silently
  start_program "$hung" "$instdir"
  kill -STOP "$started"
  uninstall_from_copy "$instdir"
  [ "$status" -ne 0 ] || fail "the uninstall ended with 0 though $hung.exe stays"
  key_exists "$uninstall_key" || fail "the uninstall entry went though $hung.exe stays"
  for file in "$instdir/$hung.exe" "$instdir/uninstall.exe" "$menu/${hung^}.lnk"; do
    [ -f "$file" ] || fail "$(basename "$file") went though $hung.exe stays"
  done
  for other in "${programs[@]:1}"; do
    [ ! -e "$instdir/$other.exe" ] && [ ! -e "$menu/${other^}.lnk" ] ||
      fail "$other.exe or its shortcut stays though it was not running"
  done
  echo "ok: ended with $status; $hung.exe, its shortcut, the uninstaller and the entry stay"
  kill -CONT "$started"
  uninstall_silently
  ended "$started" || fail "$hung.exe still runs after the second uninstall"
  [ ! -e "$instdir" ] || fail "the second uninstall left $(ls "$instdir" | tr '\n' ' ')in the folder"
  no_files_left "$before"
  echo "ok: once $hung.exe answers, the uninstall started again removes everything"

  echo "== interactive uninstall while $hung.exe does not answer"
  install_silently
  start_program "$hung" "$instdir"
  kill -STOP "$started"
  ask_uninstaller
  xdotool key Escape  # Cancel
  wait_for_dialogs 1 "the question stays after Cancel"
  key_exists "$uninstall_key" || fail "the uninstall entry went though $hung.exe stays (Cancel)"
  [ -f "$instdir/$hung.exe" ] && [ -f "$instdir/uninstall.exe" ] && [ -f "$menu/${hung^}.lnk" ] ||
    fail "$hung.exe, its shortcut or the uninstaller went though $hung.exe stays (Cancel)"
  xdotool key Return  # Close
  wait_for_dialogs 0 "the uninstaller does not close"
  echo "ok: the uninstaller names ${hung^} to close; Cancel keeps $hung.exe, its shortcut, the uninstaller and the entry"
  ask_uninstaller
  kill -CONT "$started"
  xdotool key Return  # Retry
  for _ in $(seq 100); do
    if [ ! -e "$instdir" ] && ! key_exists "$uninstall_key"; then break; fi
    sleep 0.2
  done
  [ ! -e "$instdir" ] && ! key_exists "$uninstall_key" ||
    fail "Retry left the entry or the folder: $(ls "$instdir" 2>/dev/null | tr '\n' ' ')"
  xdotool key Return  # Close
  wait_for_dialogs 0 "the uninstaller does not close"
  ended "$started" || fail "$hung.exe still runs after Retry"
  no_files_left "$before"
  echo "ok: Retry, once ${hung^} answers, closes it and removes everything"
fi

if [[ " $parts " == *" second-folder "* ]]; then
  echo "== a second install to another folder"
  default_folder=$(winepath -w "$instdir")
  other_folder='C:\Apps\Ledgerly Vesperdial'
  other_dir=$(winepath -u "$other_folder")
  other_dir=${other_dir%/}
  install_silently
  install_to "$other_folder"
  [ "$status" -eq 0 ] || fail "the install to $other_folder ended with $status"
  [ ! -e "$instdir" ] || fail "the first copy stays: $(ls "$instdir" | tr '\n' ' ')"
  [ "$(value "$uninstall_key" InstallLocation)" = "$other_folder" ] ||
    fail "the uninstall entry names '$(value "$uninstall_key" InstallLocation)'"
  for program in "${programs[@]}"; do
    [ -f "$other_dir/$program.exe" ] || fail "no $program.exe in $other_folder"
  done
  echo "ok: the copy in the first folder is uninstalled; the entry names $other_folder"

  start_program "$hung" "$other_dir"
  kill -STOP "$started"
  install_to "$default_folder"
  [ "$status" -ne 0 ] || fail "the install ended with 0 though the copy in $other_folder stays"
  [ ! -e "$instdir/$hung.exe" ] && [ ! -e "$instdir/uninstall.exe" ] ||
    fail "the install put files in $default_folder though the copy in $other_folder stays"
  [ "$(value "$uninstall_key" InstallLocation)" = "$other_folder" ] ||
    fail "the uninstall entry names '$(value "$uninstall_key" InstallLocation)'"
  [ -f "$other_dir/$hung.exe" ] && [ -f "$other_dir/uninstall.exe" ] ||
    fail "the copy in $other_folder lost files"
  echo "ok: while $hung.exe in $other_folder does not answer, an install elsewhere ends with $status and installs nothing"
  kill -CONT "$started"
  instdir=$other_dir uninstall_silently
  ended "$started" || fail "$hung.exe still runs after the uninstall"
  no_files_left "$before"
  echo "ok: uninstalling the copy the entry names leaves no file of either install"
fi

if [[ " $parts " == *" wrong-folder "* ]]; then
  echo "== an uninstaller told a folder that holds no installation"
  install_silently
  start_program "$hung" "$instdir"
  mine=$started
  # A copy of the uninstaller run in a folder of its own: it works on the folder it is in.
  elsewhere=$unpacked/elsewhere
  mkdir -p "$elsewhere"
  cp "$instdir/uninstall.exe" "$elsewhere/"
  uninstall_from_copy "$elsewhere"
  [ "$status" -ne 0 ] || fail "the uninstaller in $elsewhere ended with 0"
  installed_files_stay "the uninstaller in $elsewhere"
  running "$mine" || fail "the uninstaller in $elsewhere closed $hung.exe"
  echo "ok: a copy of the uninstaller elsewhere ends with $status; $hung.exe runs, every file and the entry stay"
  # The copy started as a user starts it: it runs itself from the temporary folder told its own
  # folder, and ends at once with 0, which says nothing of the uninstall. Told the installed
  # folder in quotes (one word with its spaces), it cannot take it either: a quote would be part
  # of the folder.
  for told in "" "_?=$(winepath -w "$instdir")"; do
    wine "$elsewhere/uninstall.exe" /S ${told:+"$told"} || fail "the uninstaller in $elsewhere does not start"
    for _ in $(seq 150); do temporary_uninstaller_runs || break; sleep 0.2; done
    ! temporary_uninstaller_runs || fail "the uninstaller's copy in the temporary folder does not end"
    installed_files_stay "the uninstaller in $elsewhere run with /S ${told:+\"$told\"}"
    running "$mine" || fail "the uninstaller in $elsewhere run with /S ${told:+\"$told\"} closed $hung.exe"
  done
  echo "ok: started as a user starts it, also told the folder in quotes, it leaves $hung.exe running and every file and the entry in place"
  uninstall_silently
  ended "$mine" || fail "$hung.exe still runs after the uninstall"
  no_files_left "$before"
fi

if [[ " $parts " == *" portable-copy "* ]]; then
  echo "== uninstall while a copy of $hung.exe from the portable zip runs too"
  portable=$unpacked/zip/ledgerly-vesperdial-$version
  install_silently
  start_program "$hung" "$instdir"
  mine=$started
  (cd "$portable" && exec wine "./$hung.exe") >"$work/portable.log" 2>&1 &
  portable_pid=$!
  started_pids+=("$portable_pid")
  for _ in $(seq 150); do
    [ "$(xdotool search --onlyvisible --name "${titles[$hung]}" 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.2
  done
  [ "$(xdotool search --onlyvisible --name "${titles[$hung]}" 2>/dev/null | wc -l)" -ge 2 ] ||
    fail "the portable $hung.exe shows no window: $(cat "$work/portable.log")"
  uninstall_from_copy "$instdir"
  [ "$status" -eq 0 ] || fail "the uninstall ended with $status"
  ended "$mine" || fail "the installed $hung.exe still runs after the uninstall"
  running "$portable_pid" || fail "the uninstall closed the portable $hung.exe"
  [ "$(xdotool search --onlyvisible --name "${titles[$hung]}" 2>/dev/null | wc -l)" -eq 1 ] ||
    fail "the portable $hung.exe lost its window"
  [ ! -e "$instdir" ] && ! key_exists "$uninstall_key" ||
    fail "the uninstall left the entry or $(ls "$instdir" 2>/dev/null | tr '\n' ' ')in the folder"
  echo "ok: the installed $hung.exe is closed and everything goes; the portable one runs on"
  kill "$portable_pid"
  ended "$portable_pid" || fail "the portable $hung.exe does not end"
  no_files_left "$before"
fi

if [[ " $parts " == *" file-in-use "* ]]; then
  echo "== interactive uninstall while another program holds $hung.exe open"
  x86_64-w64-mingw32-gcc -municode -O2 -o "$work/hold_file.exe" "$here/hold_file.c" ||
    fail "hold_file.c does not build"
  install_silently
  wine "$work/hold_file.exe" "$(winepath -w "$instdir/$hung.exe")" >"$work/hold.out" 2>&1 &
  holder=$!
  started_pids+=("$holder")
  for _ in $(seq 100); do grep -qs held "$work/hold.out" && break; sleep 0.2; done
  grep -q held "$work/hold.out" || fail "hold_file.exe does not hold $hung.exe: $(cat "$work/hold.out")"
  # Wine's trace doubles the backslashes of the folder: the question is matched from the name on.
  ask_uninstaller "$hung.exe is in use by another program and cannot be removed. Close the program that has it open, then press Retry."
  xdotool key Escape  # Cancel
  wait_for_dialogs 1 "the question stays after Cancel"
  key_exists "$uninstall_key" || fail "the uninstall entry went though $hung.exe is held (Cancel)"
  [ -f "$instdir/$hung.exe" ] && [ -f "$instdir/uninstall.exe" ] ||
    fail "$hung.exe or the uninstaller went though $hung.exe is held (Cancel)"
  xdotool key Return  # Close
  wait_for_dialogs 0 "the uninstaller does not close"
  echo "ok: the uninstaller says that $hung.exe is in use, without blaming ${hung^}; Cancel keeps everything"
  kill "$holder"
  ended "$holder" || fail "hold_file.exe does not end"
  uninstall_silently
  no_files_left "$before"
  echo "ok: once the file is let go, the uninstall removes everything"
fi
