#!/usr/bin/env bash
# Kills headless autoplay runs with SIGKILL at random moments, again and again on one data folder,
# and checks after each kill that the save is still whole: it reads, the next start loads it
# rather than moving it aside, nothing an interrupted save writes is left behind once the game has
# started again, and the stage reached never goes back.
#
#     fuzz/kill_test.sh [BIN] [ROUNDS] [MAX_DELAY_MS]
#
# BIN defaults to build/default/app/bowhold, ROUNDS to 300, MAX_DELAY_MS to 3000 (a run saves about
# five times a second, after every payout, so most rounds kill it between saves and some inside one).
set -euo pipefail
bin=${1:-build/default/app/bowhold}
rounds=${2:-300}
max_delay_ms=${3:-3000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
folder="$dir/savefolder"

saved_stage() {
    "$bin" --data-dir "$dir" save dump 2>>"$dir/errors" | sed -n 's/^  "stageNum": \([0-9-]*\),$/\1/p'
}

best=-1
kills=0
for ((round = 1; round <= rounds; round++)); do
    "$bin" --headless --autoplay --frames 100000000 --seed "$round" --data-dir "$dir" 2>>"$dir/log" &
    pid=$!
    delay_ms=$((RANDOM * 32768 + RANDOM))
    delay_ms=$((delay_ms % max_delay_ms))
    sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null && kills=$((kills + 1))
    wait "$pid" 2>/dev/null || true

    if ls "$folder"/*.unreadable* >/dev/null 2>&1; then
        echo "round $round: a save was moved aside as unreadable" >&2
        exit 1
    fi
    [[ -f "$folder/SaveData.dat" ]] || { [[ $best -lt 0 ]] && continue; echo "round $round: the save is gone" >&2; exit 1; }
    stage=$(saved_stage)
    if [[ -z "$stage" ]]; then
        echo "round $round: the save does not read: $(tail -n 1 "$dir/errors")" >&2
        exit 1
    fi
    if ((stage < best)); then
        echo "round $round: the save went back from stage $best to $stage" >&2
        exit 1
    fi
    best=$stage
done
if ((best < 0)); then
    echo "no save survived any kill: progress reaches the file only when the game quits" >&2
    exit 1
fi
# One clean start and quit: the leftovers of the last kill are cleared and the save still reads.
"$bin" --headless --frames 1 --data-dir "$dir" 2>>"$dir/log"
if ls "$folder" | grep -q '\.tmp-'; then
    echo "a start did not clear what an interrupted save left: $(ls "$folder")" >&2
    exit 1
fi
echo "kill test passed: $kills kills in $rounds rounds, stage $best reached and never lost"
