#!/usr/bin/env bash
# Takes a screenshot of the real window (Home page) under Xvfb: ./scripts/screenshot.sh [OUT.png]
# The program starts with a throw-away data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
work=$(mktemp -d)
trap 'kill "$app" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1100x720x24 -fbdir "$work" -nolisten tcp &
xvfb=$!
sleep 1
DISPLAY=$display LOCALAPPDATA=$work/data WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 ./build/vazazezuriduz &
app=$!
for _ in $(seq 50); do [ -f "$work/data/VazazeZuriduz/.vazazezuriduz.lock" ] && break; sleep 0.2; done
sleep 4
mkdir -p "$(dirname "$out")"
python3 scripts/xwd2png.py "$work/Xvfb_screen0" "$out"
echo "wrote $out"
