#!/bin/bash
# Peak memory of whole korvante-cli saves of an 8-bit picture: binary and
# ASCII STL of the open relief and binary STL of the watertight solid, the
# smallest of three runs each. With a second build the two are printed side
# by side with their ratio, to show what a change does to the largest block
# of a save, the picture's samples (one byte each for 256 levels).
#
#   bench/save_peak_memory.sh [BUILD_DIR] [OTHER_BUILD_DIR] [WIDTHxHEIGHT]
#
# BUILD_DIR (default: build) holds cli/korvante-cli and bench/bench_make_picture;
# the size defaults to 3000x2000. The outputs go to a fresh folder under
# $TMPDIR (a tmpfs keeps the disk out of the way), removed at exit.
set -euo pipefail
export LC_ALL=C

size=${3:-3000x2000}
# shellcheck source=bench/whole_process.sh
. "$(dirname "${BASH_SOURCE[0]}")/whole_process.sh"
setUp "${1:-build}"
clis=("$cli")
if [ -n "${2:-}" ]; then
  [ -x "$2/cli/korvante-cli" ] || { echo "build $2/cli/korvante-cli first" >&2; exit 1; }
  clis+=("$2/cli/korvante-cli")
fi
width=${size%x*}
height=${size#*x}
"$maker" "$work" "$width" "$height" >/dev/null
picture="$work/bench-${width}x$height.bmp"

printLoad
header=$(printf '%-12s %10s' save 'peak MB')
[ ${#clis[@]} -eq 2 ] && header=$(printf '%-12s %10s %10s %8s' save 'peak MB' 'other MB' ratio)
echo "$header"
for save in "stl-binary|-f stl-binary" "stl-ascii|-f stl-ascii" "watertight|--watertight -f stl-binary"; do
  name=${save%%|*}
  read -r -a options <<<"${save#*|}"
  peaks=()
  for program in "${clis[@]}"; do
    peak=$(for _ in 1 2 3; do
      measure "$program" -q "${options[@]}" "$picture" -o "$work/out.stl" | awk '{ print $3 }'
      rm -f "$work/out.stl"
    done | sort -n | head -1)
    peaks+=("$peak")
  done
  if [ ${#peaks[@]} -eq 2 ]; then
    awk -v n="$name" -v a="${peaks[0]}" -v b="${peaks[1]}" \
        'BEGIN { printf "%-12s %10.1f %10.1f %8.3f\n", n, a / 1024, b / 1024, (b > 0 ? a / b : 0) }'
  else
    awk -v n="$name" -v a="${peaks[0]}" 'BEGIN { printf "%-12s %10.1f\n", n, a / 1024 }'
  fi
done
