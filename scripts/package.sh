#!/usr/bin/env bash
# Builds the release tree, then in build/packages/:
#   tavrinsms_VERSION_ARCH.deb         the Debian package (apt install ./FILE)
#   sendora-VERSION-linux-ARCH.tar.gz  the portable program folder, with the
#                                      updater, which keeps the self-update
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh release

out="$PWD/build/packages"
rm -rf "$out"
mkdir -p "$out"
(cd build && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"

version="$(build/cli/tavrinsms-cli --version | awk '{print $NF}')"
arch="$(dpkg --print-architecture)"
folder="sendora-$version"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$folder"
install -m 755 -s build/client/TavrinSMS build/cli/tavrinsms-cli build/client/tavrincomreplace "$stage/$folder/"
tar -C "$stage" --owner=0 --group=0 -czf "$out/$folder-linux-$arch.tar.gz" "$folder"

ls -l "$out"
