#!/usr/bin/env bash
# Whole-program figures of the shell, printed, never asserted:
#   start -> first GET / answered (under Xvfb), GET / throughput and latency
#   with wrk on loopback, and the main process's RSS after start.
# Usage: bench/shell.sh   (after ./dev run or ./dev test has built ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v wrk >/dev/null || { sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo; $sudo apt-get install -y -qq wrk >/dev/null; }

work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
display=:$((190 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
sleep 1

lock=$work/VazazeZuriduz/.vazazezuriduz.lock
start=$(date +%s%N)
DISPLAY=$display LOCALAPPDATA=$work WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 ./build/vazazezuriduz &
app=$!
until [ -s "$lock" ] && [ "$(sed -n 2p "$lock")" != "" ]; do sleep 0.002; done
port=$(sed -n 2p "$lock")
until curl -sf -o /dev/null "http://127.0.0.1:$port/"; do sleep 0.002; done
end=$(date +%s%N)
echo "start -> first GET / answered: $(( (end - start) / 1000000 )) ms"

sleep 3
echo "main process RSS after start: $(awk '/VmRSS/ {print $2, $3}' /proc/$app/status)"

echo "GET / with wrk (2 threads, 32 connections, 10 s):"
wrk -t2 -c32 -d10s --latency "http://127.0.0.1:$port/" | sed -n '/Latency Distribution/,/Requests\/sec/p'
