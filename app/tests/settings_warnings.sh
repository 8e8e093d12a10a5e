#!/usr/bin/env bash
# A settings file others may read, or one that is no JSON, is reported by the headless driver on
# standard error, as the window and the dev server report it.   settings_warnings.sh ARENHOLD_CLI
set -uo pipefail
cli=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config/arenhold"
settings="$home/config/arenhold/settings.json"
failures=0
check() {  # check NAME EXPECTED_TEXT
  local output
  output=$(XDG_CONFIG_HOME="$home/config" "$cli" run --script - --data-dir "$home/data" </dev/null 2>&1 >/dev/null)
  if grep -q -- "$2" <<<"$output"; then
    echo "ok   $1"
  else
    echo "FAIL $1: standard error was: $output"
    failures=$((failures + 1))
  fi
}
echo '{"culture": "en-US"}' >"$settings"
chmod 644 "$settings"
check "world-readable settings" "can be read or changed by other users"
echo '{"culture": ' >"$settings"
chmod 600 "$settings"
check "broken settings" "is not a JSON object"
[ "$failures" -eq 0 ]
