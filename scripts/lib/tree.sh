# shellcheck shell=bash
# Sourced by the scripts: configures one of the build trees of CMakePresets.json (build, build-sanitize,
# build-release) with the compiler cache when there is one.
#   configure_tree PRESET [CMAKE ARGS...]
# ARENHOLD_CI_TREES=1 (set by .ci/run) builds with line tables only, links with lld and optimizes the
# tests' tree at -O1: backtraces keep file and line, and the CI machine builds in far less time.
configure_tree() {
  local preset=$1
  shift
  local args=()
  if command -v ccache >/dev/null; then
    args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths relative to the clone and no working folder in the hash: a fresh clone at another path
    # finds what an earlier one compiled.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  fi
  if [ "${ARENHOLD_CI_TREES:-0}" = 1 ]; then
    # -O1 in place of -O2 in the tests' tree: a fifth less compile time, and GCC still sees every line
    # with the flow analysis its warnings need. A developer's scripts/test builds at -O2.
    args+=(-DARENHOLD_LINE_DEBUG_INFO=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG"
      "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG")
    command -v ld.lld >/dev/null && args+=(-DARENHOLD_LLD=ON)
  fi
  cmake --preset "$preset" "${args[@]}" "$@" >/dev/null
}
