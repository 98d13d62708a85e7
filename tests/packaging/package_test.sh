#!/usr/bin/env bash
# Builds the Debian package from the programs of this build tree (CPack only
# installs what is built) and checks it the way a distribution would: file
# list, control fields, desktop entry, AppStream data, lintian, and the
# unpacked programs answering --version.
# Usage: package_test.sh BUILD_DIR EXPECTED_VERSION
set -uo pipefail

build="$1"
version="$2"

for tool in dpkg-deb cpack lintian desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool fehlt (bash scripts/install-deps.sh installiert es)"
    exit 77
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; exit 1; }
arch="$(dpkg --print-architecture)"
deb="$work/out/tavrinsms_${version}_${arch}.deb"
[ -f "$deb" ] || { ls -R "$work/out"; fail "no $deb"; exit 1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavrinsms ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
depends="$(field Depends)"
for dep in libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n tango-icon-theme hicolor-icon-theme libqt6widgets6 libqt6sql6 libc6; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

# File list: what must be there and what must not.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for f in /usr/lib/tavrinsms/TavrinSMS /usr/lib/tavrinsms/tavrinsms-cli /usr/bin/tavrinsms /usr/bin/tavrinsms-cli \
         /usr/share/applications/de.tavrin.Sendora.desktop /usr/share/metainfo/de.tavrin.Sendora.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/de.tavrin.Sendora.svg \
         /usr/share/man/man1/tavrinsms.1.gz /usr/share/man/man1/tavrinsms-cli.1.gz \
         /usr/share/bash-completion/completions/tavrinsms-cli \
         /usr/share/doc/tavrinsms/copyright /usr/share/doc/tavrinsms/changelog.gz; do
  grep -qx "$f" "$work/files" || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256; do
  grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/de.tavrin.Sendora.png" "$work/files" || fail "no ${size}px icon"
done
if grep -Eq 'tavrincomreplace|gateway-sim|\.so(\.|$)' "$work/files"; then
  fail "unwanted files: $(grep -E 'tavrincomreplace|gateway-sim|\.so(\.|$)' "$work/files" | tr '\n' ' ')"
fi

dpkg-deb -x "$deb" "$work/root"
root="$work/root"

# The desktop entry and the metainfo as the desktop's tools read them.
desktop="$root/usr/share/applications/de.tavrin.Sendora.desktop"
out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
grep -Eiq '(error|warning):' <<<"$out" && fail "desktop-file-validate: $out"
grep -qx 'StartupWMClass=Sendora' "$desktop" || fail "StartupWMClass"
grep -qx 'Exec=tavrinsms' "$desktop" || fail "Exec"
out="$(appstreamcli validate --no-net "$root/usr/share/metainfo/de.tavrin.Sendora.metainfo.xml" 2>&1)" ||
  fail "appstreamcli: $out"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/de.tavrin.Sendora.metainfo.xml" ||
  fail "metainfo names no release $version"

# lintian: no errors (warnings and notes are reported, not failed).
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
grep -v '^running with root' "$work/lintian"
grep -q '^E:' "$work/lintian" && fail "lintian reports errors"

# The unpacked programs, through their links, without a display.
home="$work/home"
mkdir -p "$home"
run() { env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$@"; }
out="$(run "$root/usr/bin/tavrinsms-cli" --version 2>&1)" || fail "tavrinsms-cli --version: $out"
[ "$out" = "tavrinsms-cli (Sendora) $version" ] || fail "tavrinsms-cli --version says: $out"
out="$(run "$root/usr/bin/tavrinsms" --version 2>&1)" || fail "tavrinsms --version: $out"
[ "$out" = "TavrinSMS (Sendora) $version" ] || fail "tavrinsms --version says: $out"
[ -z "$(ls -A "$home")" ] || fail "--version wrote into the home folder: $(ls -A "$home")"

[ "$failures" -eq 0 ] && echo "package ok: $(basename "$deb")"
exit $((failures > 0))
