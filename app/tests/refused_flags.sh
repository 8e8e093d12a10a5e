#!/usr/bin/env bash
# Both executables refuse flag values the game cannot use: one line naming the flag, a non-zero exit,
# and nothing started.   refused_flags.sh ARENHOLD_CLI ARENHOLD
set -uo pipefail
cli=$1 desktop=$2
failures=0
check() {  # check NAME EXPECTED_TEXT COMMAND...
  local name=$1 expected=$2
  shift 2
  local output rc
  output=$("$@" </dev/null 2>&1)
  rc=$?
  if [ "$rc" -eq 0 ] || ! grep -q -- "$expected" <<<"$output"; then
    echo "FAIL $name: exit $rc, output: $output"
    failures=$((failures + 1))
  else
    echo "ok   $name: exit $rc: $(head -1 <<<"$output")"
  fi
}
for exe in "$cli run --script -" "$desktop --script -"; do
  read -r -a command <<<"$exe"
  base=$(basename "${command[0]}")
  check "$base --culture xx-YY" "--culture" "${command[@]}" --culture xx-YY
  check "$base --seed -1" "--seed" "${command[@]}" --seed -1
  check "$base --seed 2^64" "--seed" "${command[@]}" --seed 18446744073709551616
done
check "arenhold-cli --tz-offset 99999" "--tz-offset" "$cli" run --script - --tz-offset 99999
check "arenhold-cli --tz-offset -721" "--tz-offset" "$cli" run --script - --tz-offset=-721
[ "$failures" -eq 0 ]
