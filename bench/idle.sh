#!/usr/bin/env bash
# CPU time and wake-ups of the real programs, each sitting 10 s at one
# screen in tmux: the tracker's master menu and its project selection, the
# door sign's menu, PAGE ME, BACK LATER and DO NOT USE. A wake-up is a context switch of
# the process (voluntary and involuntary, from /proc/PID/status).
#   bench/idle.sh [build-dir] [seconds]
set -euo pipefail
build=$(readlink -f "${1:-"$(dirname "$0")/../build"}")
seconds=${2:-10}
top=$(readlink -f "$(dirname "$0")/..")
work=$(mktemp -d)
session=
trap 'tmux kill-session -t "bench-idle-$$-tracker" 2>/dev/null || true
      tmux kill-session -t "bench-idle-$$-sign" 2>/dev/null || true; rm -rf "$work"' EXIT

# measure NAME: the figures of the program in the session over $seconds.
measure() {
  local pid before after sw0 sw1 t0 t1
  pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
  switches() { awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/status"; }
  # Nanoseconds on the CPU, more precise than the clock ticks of /proc/PID/stat.
  ticks() { awk '{print $1}' "/proc/$pid/schedstat"; }
  before=$(ticks); sw0=$(switches); t0=$(date +%s.%N)
  sleep "$seconds"
  after=$(ticks); sw1=$(switches); t1=$(date +%s.%N)
  awk -v name="$1" -v b="$before" -v a="$after" -v s0="$sw0" -v s1="$sw1" -v t0="$t0" -v t1="$t1" \
    'BEGIN { cpu = (a - b) / 1e9; wall = t1 - t0;
             printf "%-28s %6.3f s CPU in %4.1f s (%6.3f%%), %7.1f wake-ups/s\n", name, cpu, wall, 100 * cpu / wall, (s1 - s0) / wall }'
}

start() {  # start PROGRAM FOLDER NAME: a session of its own for each program
  session=bench-idle-$$-$3
  tmux new-session -d -s "$session" -x 80 -y 25 -c "$2" "HOME=$work exec $1"
}

# The tracker with the sample project in a folder of its own.
mkdir -p "$work/tracker"
cp "$top/tracker/sample/DEMO.PJT" "$work/tracker/"
start "$build/tracker/milepost" "$work/tracker" tracker
sleep 2
measure "milepost master menu"
tmux send-keys -t "$session" 4
sleep 3  # "Just a moment, please..." and the list
measure "milepost project selection"
tmux send-keys -t "$session" Escape
sleep 1
tmux send-keys -t "$session" Escape

mkdir -p "$work/sign"
start "$build/doorsign/doorsign" "$work/sign" sign
sleep 3  # start-up and the menu's wipe
measure "doorsign menu"
tmux send-keys -t "$session" 6
sleep 0.5
measure "doorsign sign dialog"
tmux send-keys -t "$session" F1
sleep 0.5
measure "doorsign PAGE ME"
tmux send-keys -t "$session" q
sleep 1
tmux send-keys -t "$session" 1
sleep 0.5
tmux send-keys -t "$session" F1
sleep 1.5  # the first page's wipe
measure "doorsign BACK LATER"
tmux send-keys -t "$session" q
sleep 1
tmux send-keys -t "$session" 8
sleep 0.5
tmux send-keys -t "$session" F1
sleep 0.5
measure "doorsign DO NOT USE"
tmux send-keys -t "$session" q
sleep 0.5
tmux send-keys -t "$session" Escape
