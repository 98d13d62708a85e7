#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh release   -> build/        (the program)
#   scripts/build.sh test      -> build-test/   (tests, with ASan and UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-release}"
case "$kind" in
  release)
    dir=build
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BUILD_TESTS=OFF)
    ;;
  test)
    dir=build-test
    flags=(-DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON -DTAVRIN_BUILD_TESTS=ON -DTAVRIN_WARNINGS_AS_ERRORS=ON -DTAVRIN_BUILD_BENCHMARKS=ON)
    ;;
  bench)
    dir=build-bench
    flags=(-DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF -DTAVRIN_BUILD_BENCHMARKS=ON)
    ;;
  *)
    echo "usage: $0 [release|test|bench]" >&2
    exit 2
    ;;
esac

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
