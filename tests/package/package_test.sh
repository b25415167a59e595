#!/usr/bin/env bash
# The installed program and its Debian package, checked on the finished
# build: `cmake --install` into a temporary prefix (moved afterwards, as a
# relocated install would be), then `cpack -G DEB` into the build folder.
# Usage: package_test.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build="$1" version="$2" id="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# --- the installed tree -------------------------------------------------
cmake --install "$build" --prefix "$work/install" >/dev/null
# The program must find its files from where it is, not from where it was
# installed or built.
mv "$work/install" "$work/prefix"
prefix="$work/prefix"
installed=(
  bin/korvante
  bin/korvante-cli
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/korvante.1.gz
  share/man/man1/korvante-cli.1.gz
  share/korvante/languages/korvante_de.qm
  share/doc/korvante/copyright
  share/doc/korvante/changelog.gz
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  installed+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${installed[@]}"; do
  [ -s "$prefix/$file" ] || fail "cmake --install did not install $file"
done
for size in "${sizes[@]}"; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*2^24+$2*2^16+$3*2^8+$4, $5*2^24+$6*2^16+$7*2^8+$8}')
  [ "$w $h" = "$size $size" ] || fail "$png is ${w}x$h, not ${size}x$size"
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx 'Exec=korvante %f' "$prefix/share/applications/$id.desktop" || fail "desktop entry: Exec"
grep -qx 'MimeType=image/bmp;image/jpeg;image/png;image/tiff;' "$prefix/share/applications/$id.desktop" ||
  fail "desktop entry: MimeType"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo: no release $version"

# Both programs, started from the prefix with no display and a clean
# environment, report the project's version; the desktop program's help
# comes in German from the installed catalogue.
run() { env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@"; }
[ "$(run "$prefix/bin/korvante-cli" --version)" = "korvante-cli $version" ] || fail "korvante-cli --version"
[ "$(run "$prefix/bin/korvante" --version)" = "korvante $version" ] || fail "korvante --version"
help_de="$(run "$prefix/bin/korvante" --lang de --help)"
grep -q 'Wandelt ein Bild' <<<"$help_de" || fail "korvante --lang de --help is not German: $help_de"
help_en="$(run "$prefix/bin/korvante" --help)"
grep -q 'Turns a picture' <<<"$help_en" || fail "korvante --help is not English: $help_en"
zcat "$prefix/share/man/man1/korvante-cli.1.gz" | grep -qF 'total\-depth' ||
  fail "the man page of korvante-cli lacks the options of its --help"

# --- the Debian package -------------------------------------------------
arch="$(dpkg --print-architecture)"
deb="$build/korvante_${version}_${arch}.deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || fail "cpack -G DEB failed"
[ -f "$deb" ] || fail "cpack did not write $deb"

[ "$(dpkg-deb -f "$deb" Package)" = korvante ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "package architecture"
# The dependencies come from the binaries' libraries (dpkg-shlibdeps).
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libjpeg62-turbo libqt6core6 libqt6gui6 libqt6widgets6 libqt6openglwidgets6; do
  tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -Fqx "$library" || fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
for file in "${installed[@]}"; do
  grep -qx "/usr/$file" "$work/contents" || fail "the package lacks /usr/$file"
done
outside="$(grep -v '^/usr/' "$work/contents" | grep -vx '/' || true)"
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
# Nothing of the build: no test program, benchmark or header.
extra="$(grep -E '/(test_|bench_)|\.h$|\.a$' "$work/contents" || true)"
[ -z "$extra" ] || fail "the package holds build files: $extra"

report="$(lintian --fail-on error,warning "$deb" 2>&1)" || fail "lintian: $report"
echo "package $deb checked"
