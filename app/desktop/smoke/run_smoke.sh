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
# In full screen the frame is the screen's size, the canvas letterboxed in it.
# Its window asks for a smaller size, which a canvas stuck at the window's size would show in a corner.
size=(720 1280) window=720x1280
for flag in "$@"; do [ "$flag" = --fullscreen ] && size=(800 1400) window=360x640; done
xvfb-run -a -s "-screen 0 800x1400x24" \
  "$arenhold" --window $window --data-dir "$data/save" --script "$data/smoke.script" "$@"
"$checker" "${size[@]}" "$shots"/title.png "$shots"/fight.png "$shots"/upgrade.png "$shots"/opponents.png \
  "$shots"/options.png "$shots"/quit.png
