# Sourced by the scripts that drive ledgerly-dump, native or as a .exe under Wine (a private
# session, whose $work goes when it ends); sets $dump to $1 and defines run ARGS... (the tool)
# and native PATH (PATH as the tool takes it: Z:\... under Wine). Makes $work either way.
dump=$1
if [[ $dump == *.exe ]]; then
  set -e
  . "$(dirname "${BASH_SOURCE[0]}")/../tools/wine_session.sh"
  set +e
  run() { wine "$dump" "$@"; }
  native() { local path=${1//\//\\}; printf 'Z:%s' "$path"; }
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  run() { "$dump" "$@"; }
  native() { printf '%s' "$1"; }
fi
