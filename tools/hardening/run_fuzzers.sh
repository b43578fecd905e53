#!/usr/bin/env bash
# Runs every libFuzzer binary of a fuzz build for a while, each on a working
# copy of its corpus (tests/fuzz/corpus/<name> stays as committed), and
# prints executions and findings per target. Exit status 1 on any finding.
#   run_fuzzers.sh BUILD_DIR SECONDS [PARALLEL]
set -u
build=${1:?build folder}
seconds=${2:?seconds per target}
parallel=${3:-$(nproc)}
src=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/fuzz/runs
rm -rf "$out"
mkdir -p "$out"

run_one() {
    local bin=$1 name=${1##*/fuzz_}
    local work=$out/$name
    mkdir -p "$work/corpus" "$work/findings"
    cp "$src/tests/fuzz/corpus/$name/"* "$work/corpus/" 2>/dev/null
    # stdout and stderr of the code under test are closed (logs per input);
    # libFuzzer and the sanitizers keep their own copy of stderr for reports.
    "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -close_fd_mask=3 \
        -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" >"$work/log" 2>&1
    echo $? >"$work/status"
}
export -f run_one
export out seconds src

bins=$(ls "$build"/fuzz/fuzz_* 2>/dev/null)
if [ -z "$bins" ]; then
    echo "no fuzz binaries in $build/fuzz" >&2
    exit 2
fi
echo "fuzzing $(echo "$bins" | wc -w) targets for ${seconds}s each, $parallel at a time"
echo "$bins" | xargs -P "$parallel" -I{} bash -c 'run_one {}'

total_findings=0
printf '%-16s %12s %9s %8s\n' target executions findings corpus
for bin in $bins; do
    name=${bin##*/fuzz_}
    work=$out/$name
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
    findings=$(find "$work/findings" -type f | wc -l)
    [ "$(cat "$work/status")" != 0 ] && [ "$findings" = 0 ] && findings=1
    corpus=$(find "$work/corpus" -type f | wc -l)
    printf '%-16s %12s %9s %8s\n' "$name" "${execs:-?}" "$findings" "$corpus"
    total_findings=$((total_findings + findings))
    if [ "$findings" != 0 ]; then
        echo "  see $work/log and $work/findings/" >&2
    fi
done
echo "findings: $total_findings"
[ "$total_findings" = 0 ]
