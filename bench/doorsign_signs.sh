#!/usr/bin/env bash
# CPU used by doorsign while PAGE ME runs for 20 s, and the bytes it writes
# to the terminal meanwhile, measured on the real program in tmux.
#   bench/doorsign_signs.sh [build-dir] [seconds]
set -euo pipefail
build=${1:-"$(dirname "$0")/../build"}
seconds=${2:-20}
prog=$(readlink -f "$build/doorsign/doorsign")
home=$(mktemp -d)
session=bench-signs-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$home"' EXIT

tmux new-session -d -s "$session" -x 80 -y 25 "HOME=$home $prog"
sleep 3  # start-up and the menu's wipe
tmux send-keys -t "$session" 6
sleep 0.5
tmux send-keys -t "$session" "BACK AT THREE" F1  # an extra message, then show the sign
sleep 0.5
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
tmux pipe-pane -t "$session" -o "cat > '$home/out'"
before=$(ticks); t0=$(date +%s.%N)
sleep "$seconds"
after=$(ticks); t1=$(date +%s.%N)
tmux pipe-pane -t "$session"
bytes=$(stat -c %s "$home/out")
awk -v b="$before" -v a="$after" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v bytes="$bytes" \
  'BEGIN { cpu = (a - b) / hz; wall = t1 - t0;
           printf "PAGE ME for %.1f s: %.2f s CPU (%.2f%%), %d bytes to the terminal (%.0f bytes/s, %.1f per 40 ms frame)\n",
                  wall, cpu, 100 * cpu / wall, bytes, bytes / wall, bytes / wall * 0.04 }'
tmux send-keys -t "$session" q
sleep 0.5
tmux send-keys -t "$session" Escape
