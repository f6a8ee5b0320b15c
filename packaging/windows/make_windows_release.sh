#!/usr/bin/env bash
# make_windows_release.sh BUILD_DIR DIST_DIR VERSION: from a Windows build, the per-user
# installer (installer.nsi) and the portable zip of the .exe files with README.txt. Every
# file gets the time SOURCE_DATE_EPOCH and the zip lists its members in a fixed order, so the
# same build gives the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
dist=$(cd "$2" && pwd)
version=$3
: "${SOURCE_DATE_EPOCH:?make_windows_release.sh needs SOURCE_DATE_EPOCH}"
export TZ=UTC  # zip keeps local times
name=ledgerly-vesperdial-$version
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

stage=$work/$name
mkdir "$stage"
defines=()
for program in ledgerly vesperdial; do
  if [ -f "$build/bin/$program.exe" ]; then
    cp "$build/bin/$program.exe" "$stage/"
    defines+=("-D${program^^}")
  else
    echo "windows: note: $program.exe is not built for Windows yet; it is left out" >&2
  fi
done
if [ ${#defines[@]} -eq 0 ]; then
  echo "windows: note: no Windows program is built yet; no installer and no zip" >&2
  exit 0
fi
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/README.txt" >"$stage/README.txt"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# 1.01 is 1.1.0.0 in a version record's numbers.
IFS=. read -r major minor <<<"$version"
numbers=$((10#$major)).$((10#$minor)).0.0
makensis -V2 -DVERSION="$version" -DVERSION_NUMBERS="$numbers" -DSTAGE="$stage" \
  -DOUTFILE="$dist/$name-setup.exe" "${defines[@]}" "$here/installer.nsi"
echo "windows: $dist/$name-setup.exe"

(cd "$work" && find "$name" -print | LC_ALL=C sort | zip -X -9 -q "$dist/$name-windows-x64.zip" -@)
echo "windows: $dist/$name-windows-x64.zip"
