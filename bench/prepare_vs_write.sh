#!/bin/bash
# What each preparation step costs a user: whole korvante-cli saves of a
# binary STL from the same picture, plainly and with one step each, and the
# step's extra time as a share of the plain save (the aim: smoothing and
# resampling each within 0.3 of writing the grid's binary STL). Best of RUNS
# runs; the machine's load is printed first.
#
#   bench/prepare_vs_write.sh [BUILD_DIR] [WIDTH] [HEIGHT] [FOLDER]
#
# BUILD_DIR holds cli/korvante-cli and bench/bench_make_picture (default:
# build); the picture is WIDTH x HEIGHT (default 6000 x 4000, 24 megapixels).
set -euo pipefail
export LC_ALL=C

width=${2:-6000}
height=${3:-4000}
# shellcheck source=bench/whole_process.sh
. "$(dirname "${BASH_SOURCE[0]}")/whole_process.sh"
setUp "${1:-build}" "${4:-}"

# A step that resamples goes to one pixel less on the longer side, so the
# grid written stays the size of the plain one.
longer=$(( width > height ? width : height ))
# name|options
cases=(
  "plain|"
  "smooth 2|--smooth 2"
  "resample (shrink)|--max-side $((longer - 1))"
  "resample (enlarge)|--max-side $((longer + 1))"
  "deterrace|--deterrace"
)

picture=$("$maker" "$work" "$width" "$height")
printLoad
printf '%-20s | %8s %8s %8s | %s\n' case 'wall s' 'cpu s' 'peak MB' 'extra / plain'
plain=""
for row in "${cases[@]}"; do
  IFS='|' read -r name options <<<"$row"
  # shellcheck disable=SC2086
  read -r wall cpu kb <<<"$(bestSave $options "$picture")"
  [ -z "$plain" ] && plain=$wall
  share=$(awk -v w="$wall" -v p="$plain" 'BEGIN { printf "%.2f", (w - p) / p }')
  printf '%-20s | %8.2f %8.2f %8.0f | %s\n' "$name" "$wall" "$cpu" "$((kb / 1024))" "$share"
done
rm -f "$work/out.stl"
