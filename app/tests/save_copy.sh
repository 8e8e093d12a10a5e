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

# A document nested 100,000 deep is refused in one line, naming the key, and the save stays as it was.
python3 -c "print('{\"gold\":'+'['*100000+']'*100000+'}')" >"$work/deep.json"
cp "$work/b/prefs.sqlite3" "$work/before.sqlite3"
if output=$("$cli" save import "$work/deep.json" --data-dir "$work/b" 2>&1); then
  echo "FAIL: the deep document was imported: $output"; exit 1
fi
[ "$(wc -l <<<"$output")" -eq 1 ] && grep -q '"gold" is nested deeper' <<<"$output" ||
  { echo "FAIL: the deep document's refusal is not one line naming gold: ${output:0:300}"; exit 1; }
cmp -s "$work/b/prefs.sqlite3" "$work/before.sqlite3" || { echo "FAIL: the deep document changed the save"; exit 1; }
echo "ok   refused: $output"

# The export writes a new file or replaces an earlier copy, never the store or another file.
"$cli" save export "$work/copy.json" --data-dir "$work/a" >/dev/null || { echo "FAIL: an earlier copy was not replaced"; exit 1; }
echo 'not a save' >"$work/notes.txt"
for target in "$work/a/prefs.sqlite3" "$work/a/new-name.json" "$work/notes.txt"; do
  before=$(sha256sum "$work/a/prefs.sqlite3" "$work/notes.txt")
  if output=$("$cli" save export "$target" --data-dir "$work/a" 2>&1); then
    echo "FAIL: exported onto $target: $output"; exit 1
  fi
  [ "$(sha256sum "$work/a/prefs.sqlite3" "$work/notes.txt")" = "$before" ] && [ ! -e "$work/a/new-name.json" ] ||
    { echo "FAIL: the refused export onto $target changed a file"; exit 1; }
  echo "ok   refused: $output"
done
ln -s "$work/notes.txt" "$work/copy2.json.partial"
"$cli" save export "$work/copy2.json" --data-dir "$work/a" >/dev/null
[ "$(cat "$work/notes.txt")" = 'not a save' ] || { echo "FAIL: the export wrote through a planted link"; exit 1; }
echo "ok   a link at the temporary's name is not followed"

# A tool never writes a save that a running game holds.
mkfifo "$work/hold"
"$cli" run --data-dir "$work/b" --offline --script "$work/hold" >/dev/null 2>&1 &
holder=$!
exec 3>"$work/hold"
for _ in $(seq 100); do [ -s "$work/b/.lock" ] && break; sleep 0.1; done
for command in "import $work/copy.json" "export $work/copy3.json"; do
  # shellcheck disable=SC2086
  if output=$("$cli" save $command --data-dir "$work/b" 2>&1); then
    echo "FAIL: save $command ran while the game held the folder: $output"; exit 1
  fi
  grep -q "in use by another Arenhold process" <<<"$output" || { echo "FAIL: unclear refusal: $output"; exit 1; }
  echo "ok   refused: $output"
done
exec 3>&-
wait "$holder"

# A folder the import makes is private, whatever the umask.
(umask 000 && "$cli" save import "$work/copy.json" --data-dir "$work/fresh/c" >/dev/null)
[ "$(stat -c %a "$work/fresh/c")" = 700 ] || { echo "FAIL: the new data folder is $(stat -c %a "$work/fresh/c")"; exit 1; }
echo "ok   a new data folder is 0700"

# A save that can be read but not written is played, and the driver says on stderr that it is not
# being saved. Root writes anything, so the check runs as "nobody" when it can.
if [ "$(id -u)" -ne 0 ] || command -v setpriv >/dev/null; then
  as_player=()
  mkdir -p "$work/ro"
  cp "$work/b/prefs.sqlite3" "$work/ro/"
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work"
    chown -R 65534:65534 "$work/ro"
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  chmod 400 "$work/ro/prefs.sqlite3"
  expected=$(printf 'prefs gem\n' | "$cli" run --data-dir "$work/b" --offline 2>/dev/null | head -1)
  output=$(printf 'prefs gem\n' | "${as_player[@]}" "$cli" run --data-dir "$work/ro" --offline 2>"$work/ro.err")
  grep -q "progress is not being saved" "$work/ro.err" ||
    { echo "FAIL: no word on stderr of a save that cannot be written: $(cat "$work/ro.err")"; exit 1; }
  [ "$(head -1 <<<"$output")" = "$expected" ] ||
    { echo "FAIL: the read-only save was not played: $output (expected $expected)"; exit 1; }
  echo "ok   read-only save played: $(cat "$work/ro.err")"
fi
