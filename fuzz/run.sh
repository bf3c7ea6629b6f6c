#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build, each on several cores at once, and prints one line of figures per
# target. The growing corpus is kept under the build folder; the committed one (fuzz/corpus/NAME) and the
# shipped files are its seeds.
#
# Usage: fuzz/run.sh BUILD_DIR BUDGET [NAME...]       (no names: every target)
#   BUDGET   a number of inputs per target, shared out among the processes (10000000), or a time per
#            target with an "s" after it (600s)
#   FUZZ_JOBS        processes per target (default: every core)
#   FUZZ_RSS_MB      memory limit of each process, in MB (default 512)
#   ASAN_OPTIONS     default quarantine_size_mb=64: AddressSanitizer keeps that much freed memory aside
#                    to catch late uses (256 MB by default), which would otherwise count against the
#                    limit, meant for the readers' own memory
#
# A target's line: inputs run, the largest resident memory of any of its processes, the corpus size, and
# the faults (crash, sanitizer report, input over one second, memory over the limit) with the files that
# hold their inputs. The exit status is 1 when any target found a fault.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
budget=${2:?budget: inputs per target, or seconds followed by s}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
rss=${FUZZ_RSS_MB:-512}
names=("$@")
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
if [ ${#names[@]} -eq 0 ]; then
    names=(armature layout plist shapes csv uiconfig sound level userdata hostsettings script)
fi
case $budget in
*s) limit=(-max_total_time="${budget%s}") ;;
*) limit=(-runs=$(((budget + jobs - 1) / jobs))) ;;
esac

status=0
for name in "${names[@]}"; do
    binary="$build/fuzz/fuzz_$name"
    [ -x "$binary" ] || { echo "no $binary (build the fuzz_all target first)" >&2; exit 2; }
    corpus="$build/fuzz/corpus/$name"
    artifacts="$build/fuzz/artifacts/$name"
    logs="$build/fuzz/logs/$name"
    mkdir -p "$corpus" "$artifacts"
    rm -rf "$logs" && mkdir -p "$logs"
    seeds=("$build/fuzz/seeds/$name")
    [ -d "$here/corpus/$name" ] && seeds+=("$here/corpus/$name")
    started=$(date +%s)
    # -jobs runs that many independent processes (each writes fuzz-N.log in the current folder), all
    # adding to the one corpus folder and reading back what the others found.
    (cd "$logs" && "$binary" "$corpus" "${seeds[@]}" -dict="$here/dict/$name.dict" "${limit[@]}" \
        -jobs="$jobs" -workers="$jobs" -timeout=1 -rss_limit_mb="$rss" -malloc_limit_mb="$rss" \
        -artifact_prefix="$artifacts/" -print_final_stats=1 >/dev/null 2>&1) || true
    seconds=$(($(date +%s) - started))
    runs=$(cat "$logs"/fuzz-*.log | awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}')
    peak=$(cat "$logs"/fuzz-*.log | awk '/^stat::peak_rss_mb:/ {if ($2 > m) m = $2} END {print m + 0}')
    faults=$(cat "$logs"/fuzz-*.log | grep -cE '^==[0-9]+== ?ERROR|^SUMMARY: |ALARM: working on the last Unit|out-of-memory \(' || true)
    units=$(ls "$corpus" | wc -l)
    echo "fuzz_$name: $runs inputs in ${seconds}s on $jobs processes, peak $peak MB, corpus $units files, $faults faults"
    if [ "$faults" -gt 0 ]; then
        status=1
        grep -hE '^==[0-9]+== ?ERROR|^SUMMARY: |ALARM|out-of-memory|Test unit written' "$logs"/fuzz-*.log | sort -u | sed 's/^/    /'
    fi
done
exit $status
