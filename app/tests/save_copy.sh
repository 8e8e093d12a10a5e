#!/usr/bin/env bash
# `save export` then `save import` into a fresh folder gives the same prefs; a copy with a NaN gold or
# a level of 99999 is refused with the key named, a non-zero exit, and the save unchanged.
#   save_copy.sh ARENHOLD_CLI
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 20\ntap attackBtn\nwait 5\npref-set gold text 123.5\n' |
  "$cli" run --data-dir "$work/a" --start game --seed 3 --offline >/dev/null
"$cli" save export "$work/copy.json" --data-dir "$work/a"
"$cli" save import "$work/copy.json" --data-dir "$work/b"
# Each folder is read the same way (same clock, seed and frames), so the session keys the start writes
# match too.
prefs() {
  printf 'prefs\n' | "$cli" run --data-dir "$1" --offline --now 2026-01-01T00:00:00Z --tz-offset 0 --seed 1
}
a=$(prefs "$work/a") b=$(prefs "$work/b")
if [ "$a" != "$b" ] || ! grep -q '"gold":{"type":"text","value":"123.5"}' <<<"$a"; then
  echo "FAIL: imported prefs differ:"; echo "$a"; echo "$b"; exit 1
fi
echo "ok   export then import: the same store"
for bad in 'gold|{"key":"gold","type":"text","value":"NaN"}' 'playerLv|{"key":"playerLv","type":"int","value":99999}'; do
  key=${bad%%|*} value=${bad#*|}
  # One value a line: drop the key's line, add the bad value before the list ends.
  grep -v "\"key\":\"$key\"" "$work/copy.json" | sed "s|^  \]\$|    ,$value\n  ]|" >"$work/bad.json"
  cp "$work/b/prefs.sqlite3" "$work/before.sqlite3"
  if output=$("$cli" save import "$work/bad.json" --data-dir "$work/b" 2>&1); then
    echo "FAIL: a copy with a bad $key was imported: $output"; exit 1
  fi
  grep -q "$key" <<<"$output" || { echo "FAIL: the refusal does not name $key: $output"; exit 1; }
  cmp -s "$work/b/prefs.sqlite3" "$work/before.sqlite3" || { echo "FAIL: a refused copy changed the save"; exit 1; }
  echo "ok   refused: $output"
done
