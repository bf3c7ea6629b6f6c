#!/usr/bin/env bash
# Runs fuzz targets from a fuzz build for a while each, corpus kept under the build folder.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [NAME...]   (no names: every target)
set -euo pipefail
build=${1:?build folder}
seconds=${2:?seconds per target}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    names=(armature layout plist shapes csv uiconfig sound level userdata hostsettings script)
fi
for name in "${names[@]}"; do
    corpus="$build/fuzz/corpus/$name"
    artifacts="$build/fuzz/artifacts/$name/"
    mkdir -p "$corpus" "$artifacts"
    dict=()
    case $name in
    armature | layout | uiconfig | sound | level | hostsettings) dict=(-dict="$here/json.dict") ;;
    plist | shapes) dict=(-dict="$here/plist.dict") ;;
    esac
    echo "== fuzz_$name for ${seconds}s"
    "$build/fuzz/fuzz_$name" "$corpus" "$build/fuzz/seeds/$name" "${dict[@]}" -max_total_time="$seconds" \
        -timeout=1 -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 2>&1 |
        grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' || true
done
