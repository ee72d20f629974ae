#!/usr/bin/env bash
# CPU used by doorsign while BACK LATER runs, and the pace of its diamond,
# measured on the real program in tmux: the diamond's place on the screen
# edge is read every half second and the cells it went meanwhile summed.
#   bench/doorsign_return.sh [build-dir] [seconds]
set -euo pipefail
build=${1:-"$(dirname "$0")/../build"}
seconds=${2:-20}
prog=$(readlink -f "$build/doorsign/doorsign")
home=$(mktemp -d)
session=bench-return-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$home"' EXIT

tmux new-session -d -s "$session" -x 80 -y 25 "HOME=$home $prog"
sleep 3  # start-up and the menu's wipe
tmux send-keys -t "$session" 1
sleep 0.5
tmux send-keys -t "$session" F1  # the dialog's answers as they are: show the sign
sleep 1.5  # the first page's wipe
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks); t0=$(date +%s.%N)
end=$(awk -v t="$t0" -v s="$seconds" 'BEGIN { printf "%.3f", t + s }')
: > "$home/samples"
while awk -v now="$(date +%s.%N)" -v end="$end" 'BEGIN { exit !(now < end) }'; do
  { date +%s.%N; tmux capture-pane -p -t "$session"; echo "--"; } >> "$home/samples"
  sleep 0.5
done
after=$(ticks); t1=$(date +%s.%N)
awk -v b="$before" -v a="$after" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
  'BEGIN { cpu = (a - b) / hz; wall = t1 - t0;
           printf "BACK LATER for %.1f s: %.2f s CPU (%.2f%%)\n", wall, cpu, 100 * cpu / wall }'
python3 - "$home/samples" <<'PY'
import sys
# The diamond's round: its cells in order, from the rules it moves by.
def step(r, c):
    if c < 79 and r == 24: c += 1
    if c == 79 and r > 0: r -= 1
    if r == 0: c -= 1
    if c == 0: r += 1
    return r, c
path, at = [], (24, 40)
while True:
    at = step(*at)
    path.append(at)
    if at == (24, 40): break
index = {cell: i for i, cell in enumerate(path)}
samples = []
for block in open(sys.argv[1], encoding="utf-8").read().split("--\n"):
    lines = block.split("\n")
    if len(lines) < 2 or not lines[0].strip(): continue
    when, rows = float(lines[0]), lines[1:26]
    found = [(r, c) for r, row in enumerate(rows) for c, ch in enumerate(row)
             if ch == "\u2666" and (r, c) in index]
    if len(found) == 1: samples.append((when, index[found[0]]))
steps = sum((b[1] - a[1]) % len(path) for a, b in zip(samples, samples[1:]))
span = samples[-1][0] - samples[0][0]
print(f"diamond: {steps} steps in {span:.1f} s, {steps / span:.1f} steps per second "
      f"({len(path)} cells round the edge)")
PY
tmux send-keys -t "$session" q
sleep 0.5
tmux send-keys -t "$session" Escape
