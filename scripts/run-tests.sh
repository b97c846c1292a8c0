#!/usr/bin/env bash
# Runs every test layer against the build in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== unit (sanitized)"
./build-san/unit_tests --gtest_brief=1
echo "== integration (sanitized)"
./build-san/integration_tests --gtest_brief=1

# WebKitGTK's sandbox cannot start as root inside a container.
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
export APP_BINARY="$PWD/build/vazazezuriduz"
echo "== browser and window"
xvfb-run -a -s "-screen 0 1400x900x24" \
  node --test --test-concurrency=1 tests/browser/ tests/window/
