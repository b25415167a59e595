# Sourced by the scripts that time korvante-cli as a whole process.
#
#   bench_setup NAME BUILD_DIR [FOLDER]
#
# Sets cli and maker (korvante-cli and bench_make_picture of BUILD_DIR, which
# must be built) and work: FOLDER, made if missing, or else a fresh folder
# under $TMPDIR named after NAME, removed when the script ends.
bench_setup() {
  local name=$1 build=$2
  cli="$build/cli/korvante-cli"
  maker="$build/bench/bench_make_picture"
  for program in "$cli" "$maker"; do
    [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
  done
  if [ $# -ge 3 ]; then
    work=$3
    mkdir -p "$work"
  else
    work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
    trap 'rm -rf "$work"' EXIT
  fi
}
