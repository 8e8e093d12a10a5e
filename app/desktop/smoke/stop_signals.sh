#!/usr/bin/env bash
# SIGTERM, SIGINT (Ctrl+C) and SIGHUP (the terminal closed) each end the window as closing it does:
# the frame loop stops, the final save is written, and the game exits 0.
#   stop_signals.sh ARENHOLD
# Exits 77 (skipped) when xvfb-run is not installed.
set -euo pipefail
arenhold=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
arenhold=$1 work=$2
for signal in TERM INT HUP; do
  log=$work/$signal/logs/arenhold.log
  "$arenhold" --window 360x640 --data-dir "$work/$signal" --rc InputTutorial=0 >"$work/$signal.out" 2>&1 &
  game=$!
  # The log file opens once the window is up and the handlers are in place; then a few frames play.
  for _ in $(seq 300); do [ -s "$log" ] && break; sleep 0.1; done
  sleep 1
  kill -s "$signal" "$game"
  status=0
  wait "$game" || status=$?
  if [ "$status" -ne 0 ] || ! grep -q "frames drawn" "$log"; then
    echo "FAIL: SIG$signal ended the game with status $status and no clean close:"
    tail -5 "$log" "$work/$signal.out"
    exit 1
  fi
  echo "ok   SIG$signal: $(grep -o 'Signal [0-9]* received.*' "$log")"
done
INNER
xvfb-run -a -s "-screen 0 800x1400x24" bash "$work/inner.sh" "$arenhold" "$work"
