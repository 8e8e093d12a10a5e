#!/usr/bin/env bash
# Plays the smoke script in a real window under Xvfb and checks its screenshots.
#   run_smoke.sh ARENHOLD CHECKER SCRIPT SHOTS_DIR [arenhold flags...]
# Exits 77 (skipped) when xvfb-run is not installed.
set -euo pipefail
arenhold=$1 checker=$2 script=$3 shots=$4
shift 4
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed: skipped"; exit 77; }

rm -rf "$shots"
mkdir -p "$shots"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
sed "s|@SHOTS@|$shots|g" "$script" >"$data/smoke.script"
xvfb-run -a -s "-screen 0 800x1400x24" \
  "$arenhold" --window 720x1280 --data-dir "$data/save" --script "$data/smoke.script" "$@"
"$checker" 720 1280 "$shots"/title.png "$shots"/fight.png "$shots"/upgrade.png "$shots"/opponents.png \
  "$shots"/options.png
