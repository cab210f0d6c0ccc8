#!/usr/bin/env bash
# Kills headless autoplay runs with SIGKILL, again and again on one data folder, and checks after
# each kill that the save is still whole: it reads, the next start loads it rather than moving it
# aside, nothing an interrupted save writes is left behind once the game has started again, and
# the stage reached never goes back.
#
#     fuzz/kill_test.sh [BIN] [ROUNDS] [MAX_DELAY_MS] [WHEN]
#
# BIN defaults to build/default/app/bowhold, ROUNDS to 300, MAX_DELAY_MS to 3000. WHEN is `random`
# (the default: each kill after a random delay, so most land between saves and some inside one)
# or `coins`: each kill comes right after a coin of a battle whose payout has already been saved
# (read from the run's trace as it is written), and the save must then hold that coin.
set -euo pipefail
bin=${1:-build/default/app/bowhold}
rounds=${2:-300}
max_delay_ms=${3:-3000}
when=${4:-random}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
folder="$dir/savefolder"

saved_field() {
    "$bin" --data-dir "$dir" save dump 2>>"$dir/errors" | sed -n "s/^  \"$1\": \\([0-9.e+-]*\\),\$/\\1/p"
}

# Reads a run's trace; kills the run at the Nth coin credited after its battle's payout was saved,
# reads on to the end, and prints the coin total after the last such coin that the run outlived
# (a frame of its own: the save of a coin's frame is written within that frame), then whether it
# killed.
watch_coins() {
    awk -v pid="$1" -v nth="$2" '
        match($0, /^\{"frame":[0-9]+/) {
            frame = substr($0, 10, RLENGTH - 9) + 0
            if (pending_frame >= 0 && frame > pending_frame) { settled = pending; pending_frame = -1 }
        }
        /"event":"state"/ && /"INGAME"/ { ticks = 0; paid = 0 }
        /"event":"exp_tick"/ { ticks++ }
        /"event":"save"/ && ticks >= 30 { paid = 1 }
        /"event":"coin"/ && paid {
            if (match($0, /"total":[0-9]+/)) { pending = substr($0, RSTART + 8, RLENGTH - 8) + 0; pending_frame = frame }
            if (!killed && ++seen >= nth) { system("kill -KILL " pid " 2>/dev/null"); killed = 1 }
        }
        BEGIN { pending_frame = -1 }
        END { print settled + 0, killed + 0 }'
}

best=-1
kills=0
losing_kills=0
lost_coins=0
for ((round = 1; round <= rounds; round++)); do
    expected=0
    if [[ $when == coins ]]; then
        rm -f "$dir/trace"
        mkfifo "$dir/trace"
        "$bin" --headless --autoplay --frames 100000000 --seed "$round" --data-dir "$dir" \
            --trace "$dir/trace" 2>>"$dir/log" &
        pid=$!
        # A bot that has reached the last stage fights no more battles: end such a run anyway.
        (sleep 10 && kill -KILL "$pid" 2>/dev/null) &
        timer=$!
        read -r expected killed < <(watch_coins "$pid" $((RANDOM % 4 + 1)) <"$dir/trace")
        kill "$timer" 2>/dev/null || true
        wait "$timer" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        if ((killed == 0)); then
            echo "round $round: no battle was paid within 10 s; starting again from a new record" >&2
            rm -rf "$folder"
            best=-1
            continue
        fi
        kills=$((kills + 1))
    else
        "$bin" --headless --autoplay --frames 100000000 --seed "$round" --data-dir "$dir" 2>>"$dir/log" &
        pid=$!
        delay_ms=$((RANDOM * 32768 + RANDOM))
        delay_ms=$((delay_ms % max_delay_ms))
        sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
        kill -KILL "$pid" 2>/dev/null && kills=$((kills + 1))
    fi
    wait "$pid" 2>/dev/null || true

    if ls "$folder"/*.unreadable* >/dev/null 2>&1; then
        echo "round $round: a save was moved aside as unreadable" >&2
        exit 1
    fi
    [[ -f "$folder/SaveData.dat" ]] || { [[ $best -lt 0 ]] && continue; echo "round $round: the save is gone" >&2; exit 1; }
    stage=$(saved_field stageNum)
    if [[ -z "$stage" ]]; then
        echo "round $round: the save does not read: $(tail -n 1 "$dir/errors")" >&2
        exit 1
    fi
    if ((stage < best)); then
        echo "round $round: the save went back from stage $best to $stage" >&2
        exit 1
    fi
    best=$stage
    coins=$(saved_field Coin)
    coins=${coins%.*}
    if ((expected > coins)); then
        echo "round $round: the save holds $coins coins, $((expected - coins)) fewer than were credited after the payout" >&2
        losing_kills=$((losing_kills + 1))
        lost_coins=$((lost_coins + expected - coins))
    fi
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
if ((losing_kills > 0)); then
    echo "kill test failed: $losing_kills of $kills kills lost $lost_coins coins of battles already paid" >&2
    exit 1
fi
coins_said=""
[[ $when == coins ]] && coins_said=", no coin of a paid battle lost"
echo "kill test passed: $kills kills ($when) in $rounds rounds, stage $best reached and never lost$coins_said"
