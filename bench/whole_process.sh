# Shared by the benchmarks that time whole korvante-cli processes; sourced,
# not run. Sets cli, maker and work from BUILD_DIR and FOLDER (a fresh folder
# under $TMPDIR, removed at exit, when none is given).
#
#   setUp BUILD_DIR [FOLDER]

setUp() {
  cli="$1/cli/korvante-cli"
  maker="$1/bench/bench_make_picture"
  for program in "$cli" "$maker"; do
    [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
  done
  if [ -n "${2:-}" ]; then
    work=$2
    mkdir -p "$work"
  else
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvante-bench.XXXXXX")
    trap 'rm -rf "$work"' EXIT
  fi
}

# Prints "wall user+sys peakKB" of one run of the command.
measure() {
  /usr/bin/time -o "$work/time" -f '%e %U %S %M' "$@" >/dev/null 2>&1
  awk '{ printf "%.3f %.3f %d\n", $1, $2 + $3, $4 }' "$work/time"
}

# The smallest first field of the lines read, with the rest of its line.
best() { sort -n | head -1; }

# "wall cpu peakKB" of the fastest of RUNS (default 1) binary STL saves by
# korvante-cli with the arguments given (options and the picture), each
# into the same file of the work folder.
bestSave() {
  local results=""
  for ((i = 0; i < ${RUNS:-1}; ++i)); do
    rm -f "$work/out.stl"
    results+=$(measure "$cli" -q -f stl-binary "$@" -o "$work/out.stl")$'\n'
  done
  printf '%s' "$results" | best
}

# On a shared machine the wall times include waits for a core.
printLoad() { echo "load: $(uptime | sed 's/.*load average/load average/'); cores: $(nproc)"; }
