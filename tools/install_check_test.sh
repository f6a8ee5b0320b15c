#!/usr/bin/env bash
# Installs the build into a temporary staging root (DESTDIR) and checks what a desktop
# expects there: both programs with their launchers, AppStream descriptions and hicolor
# icons, and every installed launcher and description accepted by its validator.
# Usage: install_check_test.sh BUILD_DIR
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
for id in example.quarrow.Ledgerly example.quarrow.Vesperdial; do
  [ -f "$root/share/applications/$id.desktop" ] || fail "no launcher $id.desktop"
  [ -f "$root/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo of $id"
done
for icon in 16x16/apps/example.quarrow.Ledgerly 32x32/apps/example.quarrow.Ledgerly \
            48x48/apps/example.quarrow.Vesperdial; do
  [ -f "$root/share/icons/hicolor/$icon.png" ] || fail "no icon $icon.png"
done

# ledgerly is offered for folders in a file manager's "Open With", given the folder's path.
launcher=$root/share/applications/example.quarrow.Ledgerly.desktop
grep -qx 'Exec=ledgerly %f' "$launcher" || fail "ledgerly's launcher does not pass the folder: $(grep ^Exec "$launcher")"
grep -qx 'MimeType=inode/directory;' "$launcher" || fail "ledgerly's launcher does not open folders"

# Every launcher and description installed, also those of the other program.
for file in "$root"/share/applications/*.desktop; do
  desktop-file-validate "$file" || fail "desktop-file-validate rejects $file"
done
for file in "$root"/share/metainfo/*.xml; do
  appstreamcli validate --no-net "$file" || fail "appstreamcli rejects $file"
done
ls "$root/bin"
echo "ok: installed tree validates"
