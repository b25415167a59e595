#!/bin/bash
# Runs the simplified top (bench_simplify_bench) and fogleman/hmm, the public
# height-field mesher, on the same generated pictures at the same normalised
# error, and prints triangles, wall and CPU time and peak memory of each whole
# process (best of RUNS runs), on smooth and on finely detailed terrains.
#
#   bench/simplify_vs_hmm.sh [BUILD_DIR] [HMM_SOURCE]
#
# BUILD_DIR holds bench/bench_simplify_bench (default: build). HMM_SOURCE is a
# checkout of hmm's public source (default: /work/shared/peers/hmm); it is
# built in a temporary folder with its own Makefile (it needs libglm-dev,
# which tools/install-deps installs).
set -euo pipefail

build=${1:-build}
hmmSource=${2:-/work/shared/peers/hmm}
runs=${RUNS:-3}
ours="$build/bench/bench_simplify_bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/simplify-vs-hmm.XXXXXX")
trap 'rm -rf "$work"' EXIT

[ -x "$ours" ] || { echo "build $ours first (cmake --build $build --target bench_simplify_bench)" >&2; exit 1; }
[ -d /usr/include/glm ] || { echo "hmm needs libglm-dev (tools/install-deps installs it)" >&2; exit 1; }
cp -r "$hmmSource" "$work/hmm"
make -C "$work/hmm" -j2 >/dev/null 2>&1
hmm="$work/hmm/bin/release/hmm"

# Triangles of a binary STL, and how many distinct vertices lie on the
# picture's border (our top keeps every border pixel as a vertex).
stlFacts() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, 'rb').read()
n = struct.unpack_from('<I', data, 80)[0]
xs, ys = set(), set()
pts = set()
for i in range(n):
    v = struct.unpack_from('<12f', data, 84 + 50 * i)
    for k in range(3):
        pts.add((v[3 + 3 * k], v[4 + 3 * k]))
minx = min(p[0] for p in pts); maxx = max(p[0] for p in pts)
miny = min(p[1] for p in pts); maxy = max(p[1] for p in pts)
eps = 1e-4 * max(maxx - minx, maxy - miny)
border = sum(1 for (x, y) in pts if abs(x - minx) < eps or abs(x - maxx) < eps or abs(y - miny) < eps or abs(y - maxy) < eps)
print(n, border)
PY
}

# best wall, its CPU (user + sys) and the largest peak memory over the runs
measure() {
  local best="" cpu="" peak=0
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>&1
    read -r wall user sys rss <"$work/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($wall < $best)}"; then
      best=$wall
      cpu=$(awk "BEGIN{print $user + $sys}")
    fi
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  echo "$best $cpu $((peak / 1024))"
}

printf '%-10s %-6s %-7s %-6s %10s %12s %8s %8s %8s\n' picture finest error tool triangles border-verts wall-s cpu-s peak-MB
# The last figure is the terrain's finest wavelength in pixels: 30 is smooth,
# 8 and 3 carry fine detail that needs many more triangles.
for size in "2000 1500 0.005 30" "2000 1500 0.005 8" "2000 1500 0.005 3" "1000 1000 0.01 30"; do
  read -r w h e finest <<<"$size"
  picture="$work/terrain${w}x${h}-${finest}.png"
  "$ours" picture "$picture" "$w" "$h" "$finest"
  read -r wall cpu mb < <(measure "$ours" mesh "$picture" "$work/ours.stl" "$e")
  read -r tri border < <(stlFacts "$work/ours.stl" "$w" "$h")
  printf '%-10s %-6s %-7s %-6s %10s %12s %8s %8s %8s\n' "${w}x${h}" "$finest" "$e" korv "$tri" "$border" "$wall" "$cpu" "$mb"
  read -r wall cpu mb < <(measure "$hmm" "$picture" "$work/hmm.stl" -z 100 -e "$e" -q)
  read -r tri border < <(stlFacts "$work/hmm.stl" "$w" "$h")
  printf '%-10s %-6s %-7s %-6s %10s %12s %8s %8s %8s\n' "${w}x${h}" "$finest" "$e" hmm "$tri" "$border" "$wall" "$cpu" "$mb"
done
echo "border-verts: distinct vertices on the picture's border. Keeping all 2(W+H)-4 of"
echo "them costs one triangle each, so hmm's count plus (ours - hmm's border vertices)"
echo "is its count with the same kept border."
