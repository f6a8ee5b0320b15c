#!/usr/bin/env bash
# deb_install_check.sh DIST_DIR: the Debian packages in DIST_DIR as a user meets them.
#  - lintian finds no error (its warnings are printed);
#  - they install: on CI (CI=true, root, a machine made for the run) with apt-get into the
#    machine itself; anywhere else with dpkg into a test root, while apt-get only simulates the
#    install to show that every Depends is met, so a developer's system is never touched;
#  - the installed launchers and AppStream descriptions validate;
#  - the installed ledgerly starts under a private Xvfb and lists its own folder, and the
#    installed vesperdial shows its window;
#  - removing the packages leaves no file of theirs behind.
set -euo pipefail
dist=$(cd "$1" && pwd)
debs=("$dist"/*.deb)
packages=(ledgerly vesperdial)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ ${#debs[@]} -eq ${#packages[@]} ] || fail "expected ${#packages[@]} packages in $dist, found ${#debs[@]}"

# A private X server and HOME; $work is removed at the end.
source "$(dirname "$0")/../../tools/private_x_session.sh"

echo "== lintian"
lintian_status=0
lintian --fail-on error --display-level '>=warning' "${debs[@]}" >"$work/lintian.log" 2>&1 ||
  lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ $lintian_status -eq 0 ] || fail "lintian reports errors (exit $lintian_status)"
echo "ok: lintian reports no error"


system=0
if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then system=1; fi
if [ $system -eq 1 ]; then
  root=""
  for package in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
      fail "$package is installed on this machine already; the check would remove it"
    fi
  done
  remove() { DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null; }
  installed=0
  trap 'status=$?; [ $installed -eq 1 ] && remove; cleanup; exit $status' EXIT
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${debs[@]}" \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install"; }
  installed=1
  echo "ok: apt-get installed ${packages[*]} into this machine"
else
  root=$work/root
  admin=$root/var/lib/dpkg
  mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
  : >"$admin/status"
  : >"$admin/available"
  dpkg_root() { dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"; }
  remove() { dpkg_root --purge "${packages[@]}" >/dev/null; }
  apt-get install -s -qq "${debs[@]}" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get cannot meet the Depends of the packages"; }
  echo "ok: apt-get can meet every Depends (simulated)"
  dpkg_root --install "${debs[@]}" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg --install into the test root"; }
  echo "ok: dpkg installed ${packages[*]} into a test root"
fi

echo "== installed desktop files"
for package in "${packages[@]}"; do
  [ -x "$root/usr/bin/$package" ] || fail "no /usr/bin/$package"
done
for file in "$root"/usr/share/applications/example.quarrow.*.desktop; do
  desktop-file-validate "$file" || fail "desktop-file-validate rejects $file"
  echo "ok: desktop-file-validate ${file#"$root"}"
done
for file in "$root"/usr/share/metainfo/example.quarrow.*.metainfo.xml; do
  appstreamcli validate --no-net --pedantic "$file" || fail "appstreamcli rejects $file"
done

echo "== the installed programs"
folder=$root/usr/bin
(cd "$work" && exec "$folder/ledgerly") 2>"$work/ledgerly.log" &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ledgerly$' | head -n1) ||
  fail "ledgerly shows no window: $(cat "$work/ledgerly.log")"
# The first listing is of the program's own folder; wait until Select All, Copy gives it.
listing=""
for _ in $(seq 40); do
  xdotool windowfocus "$window" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  listing=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r') || listing=""
  [ -n "$listing" ] && break
done
[ -n "$listing" ] || fail "ledgerly listed nothing"
while IFS= read -r line; do
  [ -e "$folder/$line" ] || fail "ledgerly lists '$line', which is not in $folder"
done <<<"$listing"
# In the machine's own /usr/bin the first batch (about 41,000 characters, in natural order)
# reaches well past "ledgerly"; in the test root the folder holds just the two programs.
grep -qx ledgerly <<<"$listing" || fail "ledgerly's listing of $folder lacks ledgerly itself"
if [ $system -eq 0 ]; then
  [ "$listing" = "$(printf 'ledgerly\nvesperdial')" ] || fail "listing of the test root's bin: $listing"
fi
echo "ok: the installed ledgerly lists its folder ($(wc -l <<<"$listing") lines)"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true

"$folder/vesperdial" 2>"$work/vesperdial.log" &
app_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^VESPERDIAL$' >/dev/null ||
  fail "vesperdial shows no window: $(cat "$work/vesperdial.log")"
echo "ok: the installed vesperdial shows its window"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""

echo "== removal"
if [ $system -eq 1 ]; then
  files=$(dpkg -L "${packages[@]}" | while IFS= read -r path; do [ -d "$path" ] || echo "$path"; done)
  remove
  installed=0
  left=$(while IFS= read -r path; do [ -e "$path" ] && echo "$path"; done <<<"$files" || true)
else
  remove
  left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/*")
fi
[ -z "$left" ] || fail "removing the packages left: $left"
echo "ok: removing ${packages[*]} leaves none of their files"
