#!/usr/bin/env bash
# make_debs.sh BUILD_DIR DIST_DIR: one Debian package per program (ledgerly, vesperdial) from a
# Linux build, each the install component of the same name plus its man page, copyright and
# changelog. Depends comes from dpkg-shlibdeps; owners, modes and times are fixed (times from
# SOURCE_DATE_EPOCH) so that the same build gives the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
dist=$(cd "$2" && pwd)
: "${SOURCE_DATE_EPOCH:?make_debs.sh needs SOURCE_DATE_EPOCH}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# dpkg-shlibdeps and dpkg-gencontrol work in a folder that holds debian/control and debian/changelog.
mkdir "$work/debian"
cp "$here/control" "$here/changelog" "$work/debian/"
cd "$work"
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)

for package in ledgerly vesperdial; do
  stage=$work/$package
  DESTDIR=$stage cmake --install "$build" --prefix /usr --component "$package" >/dev/null
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/bin/$package"
  doc=$stage/usr/share/doc/$package
  mkdir -p "$doc" "$stage/usr/share/man/man1" "$stage/DEBIAN"
  cp "$here/copyright" "$doc/copyright"
  gzip -9n <"$here/changelog" >"$doc/changelog.gz"
  gzip -9n <"$here/$package.1" >"$stage/usr/share/man/man1/$package.1.gz"

  dpkg-shlibdeps -T"debian/$package.substvars" "$stage/usr/bin/$package"
  dpkg-gencontrol -p"$package" -P"$stage" -T"debian/$package.substvars"

  (cd "$stage" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
  chmod -R u=rwX,go=rX "$stage"
  find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  # One compressor thread: xz splits its blocks by thread count, so more threads would give
  # other bytes on a machine with other cores.
  dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$stage" \
    "$dist/${package}_${version}_${arch}.deb" >/dev/null
  echo "deb: $dist/${package}_${version}_${arch}.deb"
done
