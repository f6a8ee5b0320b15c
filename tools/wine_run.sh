#!/usr/bin/env bash
# CTest's emulator for Windows test programs: runs PROGRAM.exe [ARGS] under Wine in the test
# run's prefix with a private X display, and answers with the program's exit code.
set -euo pipefail
. "$(dirname "$0")/wine_session.sh"
status=0
wine "$@" || status=$?
exit $status
