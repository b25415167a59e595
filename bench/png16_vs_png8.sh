#!/bin/bash
# Times korvante-cli writing binary STL from a 16-bit gray PNG and from the
# same picture in 8 bits (each sample's high byte), one whole process each,
# and prints wall and CPU seconds, peak memory and the ratio 16 / 8 bits.
# Each is the fastest of RUNS saves (default 3): the 600 MB written make a
# single run's wall time swing by a tenth with the disk's write-back.
# A 16-bit picture keeps its 65,536 levels; what it may cost beyond the
# 8-bit one is the decoding of twice the bytes and a larger table of levels.
#
#   bench/png16_vs_png8.sh [BUILD_DIR] [FOLDER] [WIDTHxHEIGHT]
#
# BUILD_DIR holds cli/korvante-cli and bench/bench_make_picture (default:
# build); FOLDER is where the files go (default: a fresh folder under
# $TMPDIR); the size defaults to 3000x2000.
set -euo pipefail
export LC_ALL=C

size=${3:-3000x2000}
# shellcheck source=bench/whole_process.sh
. "$(dirname "${BASH_SOURCE[0]}")/whole_process.sh"
setUp "${1:-build}" "${2:-}"
width=${size%x*}
height=${size#*x}
"$maker" "$work" "$width" "$height" png16

printLoad
printf '%-10s %9s %8s %8s %8s %8s\n' bits 'PNG MB' 'wall s' 'cpu s' 'peak MB' levels
declare -A wall cpu
for bits in 8 16; do
  picture="$work/bench-${width}x$height-$bits.png"
  read -r w c peak <<<"$(RUNS=${RUNS:-3} bestSave "$picture")"
  levels=$("$cli" --info "$picture" | awk -F': ' '$1 == "gray_levels" { print $2 }')
  wall[$bits]=$w
  cpu[$bits]=$c
  awk -v b="$bits" -v s="$(stat -c %s "$picture")" -v w="$w" -v c="$c" -v m="$peak" -v l="$levels" \
      'BEGIN { printf "%-10s %9.1f %8.2f %8.2f %8.1f %8d\n", b, s / 1e6, w, c, m / 1024, l }'
  rm -f "$work/out.stl"
done
awk -v w16="${wall[16]}" -v w8="${wall[8]}" -v c16="${cpu[16]}" -v c8="${cpu[8]}" \
    'BEGIN { printf "16 / 8 bits: wall %.2fx, cpu %.2fx\n", (w8 > 0 ? w16 / w8 : 0), (c8 > 0 ? c16 / c8 : 0) }'
