#!/usr/bin/env bash
# Runs every test layer against the build in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== unit"
./build/unit_tests --gtest_brief=1
echo "== integration"
./build/integration_tests --gtest_brief=1

# WebKitGTK's sandbox cannot start as root inside a container.
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
export APP_BINARY="$PWD/build/vazazezuriduz"
echo "== browser and window"
xvfb-run -a -s "-screen 0 1400x900x24" \
  node --test --test-concurrency=1 tests/browser/ tests/window/
