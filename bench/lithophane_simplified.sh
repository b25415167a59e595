#!/bin/bash
# What --max-error saves on a lithophane: one whole korvante-cli binary STL
# save each of a default flat lithophane, as the full grid and with
# --max-error E (default 0.05 mm), of examples/photo.jpg, of the same photo
# softened (--smooth 2), of both as a cylinder (whose triangles span one
# column each), and of the benchmarks' generated picture (WIDTH x
# HEIGHT, default 3000 x 2000; its grain leaves the mesher the most to keep)
# as it is and softened (--smooth 3): file sizes, the full
# grid's over the simplified one's (the aim on the photo: 3 or more), wall
# and CPU seconds and peak memory. One run each unless RUNS says more (the
# best is kept); the machine's load first.
#
#   bench/lithophane_simplified.sh [BUILD_DIR] [E] [WIDTH] [HEIGHT] [FOLDER]
#
# BUILD_DIR holds cli/korvante-cli and bench/bench_make_picture (default:
# build).
set -euo pipefail
export LC_ALL=C

here=$(dirname "${BASH_SOURCE[0]}")
error=${2:-0.05}
width=${3:-3000}
height=${4:-2000}
# shellcheck source=bench/whole_process.sh
. "$here/whole_process.sh"
setUp "${1:-build}" "${5:-}"

photo="$here/../examples/photo.jpg"
generated=$("$maker" "$work" "$width" "$height")
# name|picture and its preparation
pictures=(
  "photo|$photo"
  "photo, --smooth 2|--smooth 2 $photo"
  "photo, cylinder|--shape cylinder $photo"
  "photo, --smooth 2, cyl.|--shape cylinder --smooth 2 $photo"
  "${width}x${height}|$generated"
  "${width}x${height}, --smooth 3|--smooth 3 $generated"
)

printLoad
printf '%-24s %-8s | %10s %6s | %8s %8s %8s\n' picture mesh 'STL KB' 'ratio' 'wall s' 'cpu s' 'peak MB'
for row in "${pictures[@]}"; do
  IFS='|' read -r name input <<<"$row"
  full=""
  for mesh in full simple; do
    bound=""
    [ "$mesh" = simple ] && bound="--max-error $error"
    # shellcheck disable=SC2086
    read -r wall cpu kb <<<"$(bestSave --lithophane $bound $input)"
    bytes=$(stat -c %s "$work/out.stl")
    [ -z "$full" ] && full=$bytes
    ratio=$(awk -v f="$full" -v b="$bytes" 'BEGIN { printf "%.2f", f / b }')
    printf '%-24s %-8s | %10d %6s | %8.2f %8.2f %8.0f\n' "$name" "$mesh" "$((bytes / 1024))" "$ratio" \
      "$wall" "$cpu" "$((kb / 1024))"
  done
done
rm -f "$work/out.stl"
