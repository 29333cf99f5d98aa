#!/usr/bin/env bash
# The fuzz campaign: every libFuzzer target of a fuzzing build, one after
# another, for a number of executions each (or a time bound, whichever comes
# first), then a table of executions, executions per second and coverage per
# target. What a target finds that adds edge coverage is merged into its
# seeds in fuzz/corpus/<name>/ (hit counts do not count there, so the corpora
# stay small; the whole corpus stays in the build folder for the next
# campaign); a finding leaves its input in the build folder and fails the run.
# usage: fuzz-campaign.sh <build folder> [executions per target] [seconds per target] [target...]
set -euo pipefail
build=$1
runs=${2:-10000000}
seconds=${3:-0}
shift $(( $# < 3 ? $# : 3 ))
root=$(cd "$(dirname "$0")/.." && pwd)

targets=()
if (( $# > 0 )); then
  for name in "$@"; do targets+=("$build/bin/fuzz_$name"); done
else
  targets=("$build"/bin/fuzz_*)
fi

status=0
table=$(printf '%-24s %12s %10s %8s %8s %s' target executions exec/s cov ft result)
for target in "${targets[@]}"; do
  [[ -x "$target" ]] || { echo "no fuzz target $target" >&2; status=1; continue; }
  name=$(basename "$target")
  name=${name#fuzz_}
  seeds="$root/fuzz/corpus/$name"
  work="$build/campaign/$name"
  log="$build/campaign-$name.log"
  mkdir -p "$seeds" "$work"
  bound=()
  (( seconds > 0 )) && bound=(-max_total_time="$seconds")
  echo "== $name: $runs executions${bound:+, at most ${seconds}s}"
  start=$(date +%s%N)
  result=ok
  if ! "$target" -runs="$runs" "${bound[@]}" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/crash-$name-" "$work" "$seeds" > "$log" 2>&1; then
    result=FINDING
    status=1
    tail -30 "$log"
  fi
  elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 + 1 ))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  executions=${executions:-0}
  rate=$(( executions * 1000 / elapsed_ms ))
  # The last status line holds the coverage reached.
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  (( executions < runs )) && [[ $result == ok ]] && result="time bound"
  if [[ $result != FINDING ]]; then
    "$target" -merge=1 -use_counters=0 "$seeds" "$work" >> "$log" 2>&1 || true
  fi
  line=$(printf '%-24s %12s %10s %8s %8s %s' "$name" "$executions" "$rate" "${cov:-?}" "${ft:-?}" "$result")
  echo "$line"
  table+=$'\n'"$line"
done
echo
echo "$table"
exit $status
