#!/usr/bin/env bash
# Installs the build into a temporary staging root (DESTDIR) and checks what a desktop
# expects there: both programs, ledgerly's launcher, AppStream description and hicolor
# icons, and every installed launcher and description accepted by its validator.
# Usage: install_check.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$stage cmake --install "$build" --prefix /usr >"$stage.log" 2>&1 ||
  { cat "$stage.log" >&2; rm -f "$stage.log"; fail "cmake --install failed"; }
rm -f "$stage.log"
root=$stage/usr

for program in ledgerly vesperdial; do
  [ -x "$root/bin/$program" ] || fail "no bin/$program"
done
desktop=$root/share/applications/example.quarrow.Ledgerly.desktop
metainfo=$root/share/metainfo/example.quarrow.Ledgerly.metainfo.xml
[ -f "$desktop" ] || fail "no launcher"
[ -f "$metainfo" ] || fail "no metainfo"
for size in 16 32; do
  [ -f "$root/share/icons/hicolor/${size}x${size}/apps/example.quarrow.Ledgerly.png" ] ||
    fail "no ${size}x${size} icon"
done

# Every launcher and description installed, also those of the other program.
for file in "$root"/share/applications/*.desktop; do
  desktop-file-validate "$file" || fail "desktop-file-validate rejects $file"
done
for file in "$root"/share/metainfo/*.xml; do
  appstreamcli validate --no-net "$file" || fail "appstreamcli rejects $file"
done
ls "$root/bin"
echo "ok: installed tree validates"
