#!/usr/bin/env bash
# Installs what is missing, builds the test tree (with sanitizers) and runs
# the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh test
cd build-test
ctest --output-on-failure --parallel "$(nproc)" "$@"
