#!/usr/bin/env bash
# Opens every screen of the game in a real window under Xvfb and saves a screenshot of each, for CI's
# artifacts; the window's own layout check must find nothing on any of them.
#   run_screens.sh ARENHOLD CHECKER SCRIPT SHOTS_DIR [arenhold flags...]
# SCRIPT marks each screen with a line "@screen NAME". Exits 77 (skipped) without xvfb-run.
set -euo pipefail
arenhold=$1 checker=$2 script=$3 shots=$4
shift 4
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed: skipped"; exit 77; }

rm -rf "$shots"
mkdir -p "$shots"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Each screen: its layout check, then its picture.
sed -E "s|^@screen (.*)$|layout\nscreenshot $shots/\1.png|" "$script" >"$data/screens.script"
xvfb-run -a -s "-screen 0 800x1400x24" \
  "$arenhold" --window 720x1280 --data-dir "$data/save" --script "$data/screens.script" "$@" >"$data/out.jsonl"

status=0
if grep -q '"error"' "$data/out.jsonl"; then
  echo "commands failed:" >&2
  grep '"error"' "$data/out.jsonl" >&2
  status=1
fi
if grep '^{"layout"' "$data/out.jsonl" | grep -qv '^{"layout":\[\]}$'; then
  echo "layout problems:" >&2
  grep '^{"layout"' "$data/out.jsonl" | grep -v '^{"layout":\[\]}$' >&2
  status=1
fi
mapfile -t pictures < <(sed -nE 's|^@screen (.*)$|'"$shots"'/\1.png|p' "$script")
"$checker" 720 1280 "${pictures[@]}" || status=1
exit $status
