#!/bin/bash
# What a lithophane costs next to the relief's closed solid: one whole
# korvante-cli save each of a binary STL from the same picture, a cylinder
# lithophane and the flat watertight solid, with wall and CPU seconds, peak
# memory, and the lithophane's share of the solid's (the aim: time within
# 1.3 times the solid's, memory within the picture's plus 64 MB). One run
# each unless RUNS says more (the best is kept); the machine's load first.
#
#   bench/lithophane_vs_solid.sh [BUILD_DIR] [WIDTH] [HEIGHT] [FOLDER]
#
# BUILD_DIR holds cli/korvante-cli and bench/bench_make_picture (default:
# build); the picture is WIDTH x HEIGHT (default 3000 x 2000).
set -euo pipefail
export LC_ALL=C

width=${2:-3000}
height=${3:-2000}
# shellcheck source=bench/whole_process.sh
. "$(dirname "${BASH_SOURCE[0]}")/whole_process.sh"
setUp "${1:-build}" "${4:-}"

# name|options
cases=(
  "watertight solid|--watertight"
  "cylinder lithophane|--lithophane --shape cylinder"
)

picture=$("$maker" "$work" "$width" "$height")
printLoad
# Two bytes a pixel as the picture is held.
echo "picture: ${width} x ${height}, $((width * height * 2 / 1024 / 1024)) MB held"
printf '%-20s | %8s %8s %8s | %s\n' case 'wall s' 'cpu s' 'peak MB' 'wall / solid'
solid=""
for row in "${cases[@]}"; do
  IFS='|' read -r name options <<<"$row"
  # shellcheck disable=SC2086
  read -r wall cpu kb <<<"$(bestSave $options "$picture")"
  [ -z "$solid" ] && solid=$wall
  share=$(awk -v w="$wall" -v s="$solid" 'BEGIN { printf "%.2f", w / s }')
  printf '%-20s | %8.2f %8.2f %8.0f | %s\n' "$name" "$wall" "$cpu" "$((kb / 1024))" "$share"
done
rm -f "$work/out.stl"
