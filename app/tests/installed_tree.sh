#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed headless game from another folder:
# it must read the installed content, not the source tree's, although the source tree still exists.
#   installed_tree.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
# Mark the installed localization so the game shows where it read from.
table="$prefix/usr/share/arenhold/content/Localization.csv"
[ -f "$table" ] || { echo "no installed content at $table"; exit 1; }

python3 - "$table" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, encoding="utf-8").read().split("\n")
for i, line in enumerate(lines):
    if line.startswith("touch_the_screen;"):
        cells = line.split(";")
        cells[1:] = ["INSTALLED COPY"] * (len(cells) - 1)
        lines[i] = ";".join(cells)
open(path, "w", encoding="utf-8").write("\n".join(lines))
PY
cd "$prefix"
answer=$(env -u ARENHOLD_CONTENT_DIR "$prefix/usr/bin/arenhold-cli" run --script - <<<'until TouchText 5
text TouchText')
echo "$answer"
grep -q 'INSTALLED COPY' <<<"$answer"
