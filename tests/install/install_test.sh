#!/usr/bin/env bash
# Installs the built programs into a temporary prefix and runs the installed copies as a user
# whose home is empty: the shipped files must reach that user's data folder, and be read there.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
home=$tmp/home
data=$home/.local/share/Zentavo
mkdir -p "$home"
checks=0
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { checks=$((checks + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/Zentavo bin/zentavo-report \
         share/applications/org.zentavo.Zentavo.desktop share/metainfo/org.zentavo.Zentavo.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.zentavo.Zentavo.svg \
         share/icons/hicolor/48x48/apps/org.zentavo.Zentavo.png \
         share/icons/hicolor/256x256/apps/org.zentavo.Zentavo.png \
         share/man/man1/zentavo-report.1; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for f in "$src"/data/*; do
  cmp -s "$f" "$prefix/share/zentavo/$(basename "$f")" || fail "shipped file not installed: $(basename "$f")"
done
pass

desktop-file-validate "$prefix/share/applications/org.zentavo.Zentavo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.zentavo.Zentavo.metainfo.xml" >/dev/null ||
  fail "metainfo: $(appstreamcli validate --no-net "$prefix/share/metainfo/org.zentavo.Zentavo.metainfo.xml")"
pass

# A user's session: nothing of the caller's environment but the path.
as_user() { env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen timeout 60 "$@"; }

version=$(sed -n 's/^project(Zentavo VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$(as_user "$prefix/bin/Zentavo" --version)" = "Zentavo $version" ] || fail "Zentavo --version"
[ "$(as_user "$prefix/bin/zentavo-report" --version)" = "zentavo-report $version" ] || fail "zentavo-report --version"
as_user "$prefix/bin/zentavo-report" --help | grep -q -- --version || fail "zentavo-report --help"
pass

# The installed report on the installed sample, the rate table taken from the user's folder,
# equals the built report on the source files.
sample="Пример.zv.txt"
as_user "$prefix/bin/zentavo-report" --end 31.12.2025 "$prefix/share/zentavo/$sample" >"$tmp/got.txt" 2>"$tmp/err.txt" ||
  fail "installed zentavo-report: $(cat "$tmp/err.txt")"
env -i PATH=/usr/bin:/bin HOME="$tmp" LANG=C.UTF-8 \
  "$build/app/zentavo-report" --end 31.12.2025 --rates "$src/data/Zentavo.txt" "$src/data/$sample" >"$tmp/want.txt"
cmp -s "$tmp/got.txt" "$tmp/want.txt" || fail "installed report differs from the built one"
for f in "$src"/data/*; do
  cmp -s "$f" "$data/$(basename "$f")" || fail "not copied into the user's folder: $(basename "$f")"
done
pass

# The installed program reads its rate table from the user's folder, and keeps the user's changes.
rates=$(grep -c . "$src/data/Zentavo.txt")
check=$(as_user "$prefix/bin/Zentavo" --self-check 2>/dev/null) || fail "Zentavo --self-check"
grep -qxF "Файл ставок: $data/Zentavo.txt" <<<"$check" || fail "rate table not in the user's folder: $check"
grep -qxF "Ставок: $rates" <<<"$check" || fail "rates read: $check (want $rates)"
printf '01.01.2099 1\r\n' >>"$data/Zentavo.txt"
check=$(as_user "$prefix/bin/Zentavo" --self-check 2>/dev/null) || fail "Zentavo --self-check, second start"
grep -qxF "Ставок: $((rates + 1))" <<<"$check" || fail "the user's rate table was not read again: $check"
tail -c 14 "$data/Zentavo.txt" | grep -q '01.01.2099 1' || fail "the user's rate table was overwritten"
pass

# The Debian package: made from the same install rules, its dependencies from the linked Qt libraries.
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >"$tmp/cpack.txt" 2>&1) ||
  fail "cpack: $(tail -5 "$tmp/cpack.txt")"
deb=$(ls "$tmp"/deb/zentavo_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libxlsxwriter; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
contents=$(dpkg-deb -c "$deb")
grep -q '/usr/share/applications/org.zentavo.Zentavo.desktop$' <<<"$contents" || fail "package without the menu entry"
grep -q '/usr/share/zentavo/Zentavo.txt$' <<<"$contents" || fail "package without the rate table"
pass

echo "$checks passed, 0 failed"
