#!/usr/bin/env bash
# Compares two builds of the simulation on the catch-up scenarios: the traces of sim_replay_trace
# (every gate event and each turn's gate state) and the outputs of umbrak-sim replay (the save
# and the summary) must be byte-equal. Usage, from the repository root:
#   bench/sim/compare-replays.sh BUILD_DIR_BEFORE BUILD_DIR_AFTER [WORK_DIR]
# Each build dir needs bench/sim/sim_replay_trace and apps/umbrak-sim/umbrak-sim.
set -euo pipefail
before=$1
after=$2
work=${3:-$(mktemp -d)}
mkdir -p "$work"
status=0
for side in before after; do
    dir=${!side}
    "$dir/bench/sim/sim_replay_trace" "$work/$side"
done
for scenario in midgame stress; do
    if ! cmp "$work/before/$scenario/trace.txt" "$work/after/$scenario/trace.txt"; then status=1; fi
    # Both builds replay the same inputs (those the first wrote).
    in=$work/before/$scenario
    { read -r start; read -r saved; read -r catchup; read -r until; } <"$in/dates.txt"
    for side in before after; do
        dir=${!side}
        out=$work/$side/$scenario
        # The save made from a new player, then the three-day catch-up from the shared save
        # with an hour of live turns after it.
        "$dir/apps/umbrak-sim/umbrak-sim" replay --title-data "$in/title.json" --player - --now "$start" \
            --actions "$in/actions.json" --until "$saved" --out "$out/setup-out.json" \
            --summary "$out/setup-summary.json" >"$out/setup-stdout.txt" 2>"$out/setup-stderr.txt" || true
        "$dir/apps/umbrak-sim/umbrak-sim" replay --title-data "$in/title.json" --player "$in/save.json" \
            --now "$catchup" --until "$until" \
            --out "$out/catchup-out.json" --summary "$out/catchup-summary.json" \
            >"$out/catchup-stdout.txt" 2>"$out/catchup-stderr.txt"
    done
    for file in setup-out.json setup-summary.json setup-stdout.txt setup-stderr.txt catchup-out.json \
        catchup-summary.json catchup-stdout.txt catchup-stderr.txt; do
        if ! cmp "$work/before/$scenario/$file" "$work/after/$scenario/$file"; then status=1; fi
    done
done
if [ $status -eq 0 ]; then echo "identical: traces and replay outputs ($work)"; else echo "DIFFERENT ($work)"; fi
exit $status
