#!/usr/bin/env bash
# Balance runs of the real game: every simulated player and seed in its own process, in
# parallel, then the pacing gates against their figures and the picture of the curves.
#   BUILD=build JOBS=8 SEEDS="1 2 3" DAYS=30 OUT=build/balance bash scripts/balance.sh
set -euo pipefail
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc)}
SEEDS=${SEEDS:-1 2 3}
DAYS=${DAYS:-30}
# The active player plays without pause: two days show its 20 to 40 hours to the last level.
ACTIVE_DAYS=${ACTIVE_DAYS:-2}
STYLES=${STYLES:-active regular idle casual}
OUT=${OUT:-$BUILD/balance}
PLOT=${PLOT:-docs/balance.png}
# Six frames a simulated second: within a few per cent of 60 (days to level 120, kills,
# merges), where the frame clock's largest step (1/3 s) makes the active player 13 % slower.
DT=${DT:-0.1666667}
START=1767225600  # a fixed start, so a run repeats byte for byte

rm -rf "$OUT"
mkdir -p "$OUT"
runs=()
# The longest runs first, so the last ones to finish are short.
for style in regular active idle casual; do
    case " $STYLES " in *" $style "*) ;; *) continue ;; esac
    for seed in $SEEDS; do runs+=("$style $seed"); done
done

export BUILD OUT
begin=$(date +%s.%N)
"$BUILD/bin/ramparts_table_gen" --curve >"$OUT/model.txt"
printf '%s\n' "${runs[@]}" | xargs -P "$JOBS" -L 1 bash -c '
    style=$0 seed=$1
    days='"$DAYS"'; [ "$style" = active ] && days='"$ACTIVE_DAYS"'
    "$BUILD/bin/ramparts" --headless --data-dir "$OUT/data-$style-$seed" --seed "$seed" \
        --start-time '"$START"' --dt '"$DT"' --autoplay "$style" --ads instant \
        --duration $(( days * 86400 )) --timeline "$OUT/$style-$seed.csv" \
        2>"$OUT/$style-$seed.log" || { echo "run $style $seed failed" >&2; exit 255; }
'
end=$(date +%s.%N)

args=()
for style in active regular idle casual; do
    case " $STYLES " in *" $style "*) ;; *) continue ;; esac
    for seed in $SEEDS; do args+=("$style:$OUT/$style-$seed.csv"); done
done
mkdir -p "$(dirname "$PLOT")"
"$BUILD/bin/ramparts_plot_timeline" "$PLOT" "${args[@]}"
status=0
"$BUILD/bin/ramparts_balance_gates" "model:$OUT/model.txt" "${args[@]}" || status=$?
printf 'runs: %d (%d days, active %d), %d at a time; wall time %.1f s; picture %s\n' \
    "${#runs[@]}" "$DAYS" "$ACTIVE_DAYS" "$JOBS" "$(awk "BEGIN{print $end - $begin}")" "$PLOT"
exit $status
