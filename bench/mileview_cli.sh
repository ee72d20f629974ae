#!/usr/bin/env bash
# The report generator's own time for a 2000-task project, run from its
# command line to a paged text file and to a comma-separated file.
#   bench/mileview_cli.sh [build-dir] [runs]
set -euo pipefail
build=${1:-"$(dirname "$0")/../build"}
runs=${2:-20}
prog=$(readlink -f "$build/reportgen/mileview")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# Lines 1-4, 15 and 28 are what the report generator reads.
{ printf 'BENCH.PJT\r\n\r\nBENCH HEADING\r\nLPT1\r\n'; for _ in $(seq 5 14); do printf '\r\n'; done
  printf 'A\r\n'; for _ in $(seq 16 27); do printf '\r\n'; done; printf 'L\r\n'; } > MILEPOST.PRM
awk 'BEGIN { for (i = 1; i <= 2000; i++) {
  m = i % 12 + 1; d = i % 28 + 1; y = (i % 2) ? 99 : 26
  printf "%4d%-25s%s%-3s%02d/%02d/%02d%02d/%02d/%02d%8s%02d/%02d/%02d\r\n", i, "Task number " i ", part", \
         substr("ABC", i % 3 + 1, 1), substr("JS AB XYZ", (i % 3) * 3 + 1, 3), m, d, y, m, d, y, "", m, d, y } }' > BENCH.PJT
printf '1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n\r\n\r\n\r\n\r\n\r\n\r\nAll tasks\r\n' > ALL.DEF

measure() {  # what, arguments...
  local what=$1; shift
  local start end
  "$prog" "$@"  # once to warm the caches
  start=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  local t0 t1; t0=$(date +%s%N)
  for _ in $(seq "$runs"); do "$prog" "$@"; done
  t1=$(date +%s%N)
  end=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  awk -v what="$what" -v runs="$runs" -v ticks=$((end - start)) -v hz="$(getconf CLK_TCK)" -v ns=$((t1 - t0)) \
    -v bytes="$(stat -c %s "${@: -1}")" \
    'BEGIN { printf "%-28s %6.1f ms wall, %6.1f ms CPU per run, %d bytes\n", what, ns / runs / 1e6, ticks / hz / runs * 1000, bytes }'
}
measure "2000 tasks to a text file" --definition ALL --disk OUT.TXT
measure "2000 tasks to a CSV file" --definition ALL --spreadsheet OUT.CSV
