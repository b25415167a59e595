#!/bin/bash
# The B-spline surface fit at 1 % of the relief depth (the default relief:
# width 50, depth 3, so E = 0.03): whole `korvante-cli --info --fit` runs on a
# 1000x1000 photo-like picture and a terrain-like one (wall and CPU seconds,
# peak memory, poles, largest error; best of RUNS), then ours next to
# OpenCASCADE's GeomAPI_PointsToBSplineSurface on 400x400 versions of both
# (bench_fit_bench, one process each: the fit's seconds, poles, the largest
# error at the pixel centres measured alike, peak memory). Between the two,
# whole saves of the 1000x1000 pictures as IGES: the fitted top with the box
# against today's surface per pixel (one run of that), times and file sizes.
#
#   bench/fit_vs_occt.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build}
runs=${RUNS:-3}
tolerance=0.03
cli="$build/cli/korvante-cli"
fitBench="$build/bench/bench_fit_bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/fit-vs-occt.XXXXXX")
trap 'rm -rf "$work"' EXIT

for tool in "$cli" "$build/bench/bench_make_picture" "$build/bench/bench_simplify_bench"; do
  [ -x "$tool" ] || { echo "build $tool first" >&2; exit 1; }
done

# best wall, its CPU (user + sys), the largest peak memory over the runs
measure() {
  local best="" cpu="" peak=0
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >"$work/out" 2>&1
    read -r wall user sys rss <"$work/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($wall < $best)}"; then
      best=$wall
      cpu=$(awk "BEGIN{print $user + $sys}")
    fi
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  echo "$best $cpu $((peak / 1024))"
}

pictures() {
  local size=$1
  photo=$("$build/bench/bench_make_picture" "$work" "$size" "$size")
  terrain="$work/terrain-$size.png"
  "$build/bench/bench_simplify_bench" picture "$terrain" "$size" "$size"
}

echo "korvante-cli --info --fit --tolerance $tolerance, 1000x1000 (best of $runs):"
pictures 1000
for picture in "$photo" "$terrain"; do
  read -r wall cpu peak < <(measure "$cli" --info --fit --tolerance "$tolerance" "$picture")
  poles=$(sed -n 's/^fit_poles: //p' "$work/out")
  error=$(sed -n 's/^fit_error: //p' "$work/out")
  plain=$(measure "$cli" --info "$picture")
  echo "  $(basename "$picture"): wall ${wall}s cpu ${cpu}s peak ${peak} MB poles $poles error $error" \
       "(--info alone: wall/cpu/peak $plain)"
done
echo "saved as IGES, 1000x1000: the fitted top with the box (--fit) against today's surface per pixel:"
for picture in "$photo" "$terrain"; do
  read -r wall cpu peak < <(measure "$cli" -q --fit --tolerance "$tolerance" "$picture" -o "$work/fitted.igs")
  fitted=$(stat -c %s "$work/fitted.igs")
  read -r pwall pcpu ppeak < <(runs=1 measure "$cli" -q -f iges "$picture" -o "$work/pixels.igs")
  pixels=$(stat -c %s "$work/pixels.igs")
  rm -f "$work/fitted.igs" "$work/pixels.igs"
  awk -v n="$(basename "$picture")" -v w="$wall" -v c="$cpu" -v m="$peak" -v f="$fitted" \
      -v pw="$pwall" -v pm="$ppeak" -v p="$pixels" \
      'BEGIN { printf "  %s: fitted wall %ss cpu %ss peak %s MB file %.2f MB; per pixel wall %ss peak %s MB file %.1f MB\n", n, w, c, m, f / 1e6, pw, pm, p / 1e6 }'
done
rm -f "$photo" "$terrain"

if [ -x "$fitBench" ]; then
  echo "ours against OpenCASCADE GeomAPI_PointsToBSplineSurface (DegMin 3, DegMax 8, C2), 400x400:"
  pictures 400
  for picture in "$photo" "$terrain"; do
    echo "  $(basename "$picture"):"
    for who in ours occt; do
      timeout "${OCCT_TIMEOUT:-900}" "$fitBench" "$who" "$picture" "$tolerance" | sed 's/^/    /' ||
        echo "    $who: stopped or failed (timeout ${OCCT_TIMEOUT:-900} s)"
    done
  done
else
  echo "no $fitBench (built only where OpenCASCADE is found): no comparison"
fi
