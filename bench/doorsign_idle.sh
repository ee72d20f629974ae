#!/usr/bin/env bash
# CPU used by doorsign sitting at its menu for 10 s, and what it writes to
# the terminal meanwhile, measured on the real program in tmux.
#   bench/doorsign_idle.sh [build-dir]
set -euo pipefail
build=${1:-"$(dirname "$0")/../build"}
prog=$(readlink -f "$build/doorsign/doorsign")
home=$(mktemp -d)
session=bench-idle-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$home"' EXIT

tmux new-session -d -s "$session" -x 80 -y 25 "HOME=$home $prog"
sleep 3  # start-up and the opening wipe
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks); t0=$(date +%s.%N)
sleep 10
after=$(ticks); t1=$(date +%s.%N)
awk -v b="$before" -v a="$after" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
  'BEGIN { cpu = (a - b) / hz; wall = t1 - t0;
           printf "doorsign idle at the menu: %.2f s CPU in %.1f s (%.2f%%)\n", cpu, wall, 100 * cpu / wall }'
tmux send-keys -t "$session" Escape
