#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the project.
# Safe to run repeatedly; only installs what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-translations-l10n
  qt6-l10n-tools libgl-dev
  libcurl4-openssl-dev nlohmann-json3-dev libzip-dev libssl-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  tinyproxy-bin openssl clang clang-format libclang-rt-14-dev
  fonts-dejavu-core xdg-utils tango-icon-theme dbus-daemon
  lintian desktop-file-utils appstream file
  postgresql libqt6sql6-psql
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
