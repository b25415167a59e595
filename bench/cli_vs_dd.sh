#!/bin/bash
# Times whole korvante-cli saves next to dd writing the same number of bytes
# into the same folder, plainly and with conv=fsync (a save syncs its file
# before the rename), and prints the best of RUNS runs of each with the
# ratios, CPU time and peak memory of the saves. The machine's load is
# printed first: on a shared machine the wall times include waits for a core.
#
#   bench/cli_vs_dd.sh [BUILD_DIR] [FOLDER]
#
# BUILD_DIR holds cli/korvante-cli and bench/bench_make_picture (default:
# build); FOLDER is where the files go (default: a fresh folder under $TMPDIR).
set -euo pipefail
export LC_ALL=C

runs=${RUNS:-3}
# shellcheck source=bench/bench_setup.sh
. "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"
bench_setup cli-vs-dd "${1:-build}" "${@:2:1}"

# name|width|height|options
cases=(
  "STL ASCII|1000|1000|-f stl-ascii"
  "STL ASCII 9 decimals|1000|1000|-f stl-ascii --decimals 9"
  "IGES|1000|1000|-f iges"
  "STL binary|3000|2000|-f stl-binary"
)

# Prints "wall user+sys peakKB" of one run of the command.
measure() {
  /usr/bin/time -o "$work/time" -f '%e %U %S %M' "$@" >/dev/null 2>&1
  awk '{ printf "%.3f %.3f %d\n", $1, $2 + $3, $4 }' "$work/time"
}

# The smallest first field of RUNS lines, with the rest of its line.
best() { sort -n | head -1; }

echo "load: $(uptime | sed 's/.*load average/load average/'); cores: $(nproc)"
printf '%-32s %7s | %-25s | %-15s | %-15s\n' case MB 'korvante-cli s (cpu s, MB)' 'dd s, ratio' 'dd fsync, ratio'
for row in "${cases[@]}"; do
  IFS='|' read -r name width height options <<<"$row"
  picture=$("$maker" "$work" "$width" "$height")
  output="$work/out"
  cliRuns="" ddRuns="" syncRuns=""
  for ((i = 0; i < runs; ++i)); do
    rm -f "$output"
    # shellcheck disable=SC2086
    cliRuns+=$(measure "$cli" -q $options "$picture" -o "$output")$'\n'
    bytes=$(stat -c %s "$output")
    rm -f "$output" "$work/dd"
    ddRuns+=$(measure dd if=/dev/zero of="$work/dd" bs=1M count="$bytes" iflag=count_bytes)$'\n'
    rm -f "$work/dd"
    syncRuns+=$(measure dd if=/dev/zero of="$work/dd" bs=1M count="$bytes" iflag=count_bytes conv=fsync)$'\n'
    rm -f "$work/dd"
  done
  read -r cliWall cliCpu cliPeak <<<"$(best <<<"${cliRuns%$'\n'}")"
  read -r ddWall _ _ <<<"$(best <<<"${ddRuns%$'\n'}")"
  read -r syncWall _ _ <<<"$(best <<<"${syncRuns%$'\n'}")"
  awk -v n="$name ${width}x$height" -v b="$bytes" -v c="$cliWall" -v u="$cliCpu" -v m="$cliPeak" \
      -v d="$ddWall" -v s="$syncWall" 'BEGIN {
        printf "%-32s %7.1f | %6.2f (%5.2f, %5.1f)     | %6.2f  %5.2fx  | %6.2f  %5.2fx\n",
               n, b / 1e6, c, u, m / 1024, d, (d > 0 ? c / d : 0), s, (s > 0 ? c / s : 0) }'
  rm -f "$picture"
done
