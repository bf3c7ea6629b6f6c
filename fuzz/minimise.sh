#!/usr/bin/env bash
# Makes the committed corpus of each target (fuzz/corpus/NAME) anew: the smallest set of inputs, out of
# the committed corpus, the seeds and what run.sh found (BUILD/fuzz/corpus/NAME), that covers all the
# code they cover (libFuzzer's -merge=1). The files are named by their content's SHA-1, as libFuzzer
# names them. The test build replays these folders on every submission.
#
# Usage: fuzz/minimise.sh BUILD_DIR [NAME...]   (no names: every target)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    names=(armature layout plist shapes csv uiconfig sound level userdata hostsettings script)
fi
for name in "${names[@]}"; do
    binary="$build/fuzz/fuzz_$name"
    [ -x "$binary" ] || { echo "no $binary (build the fuzz_all target first)" >&2; exit 2; }
    sources=()
    for dir in "$here/corpus/$name" "$build/fuzz/seeds/$name" "$build/fuzz/corpus/$name"; do
        [ -d "$dir" ] && sources+=("$dir")
    done
    merged=$(mktemp -d)
    # One process runs every input: with AddressSanitizer's default quarantine of 256 MB it would pass
    # the memory limit on a large corpus and leave out the input it was running (as run.sh, 64 MB).
    ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64} \
        "$binary" -merge=1 -timeout=1 -rss_limit_mb=512 -artifact_prefix="$merged.fault-" "$merged" "${sources[@]}" \
        >"$merged.log" 2>&1 ||
        { tail -20 "$merged.log" >&2; exit 1; }
    rm -rf "$here/corpus/$name"
    mkdir -p "$here/corpus/$name"
    cp "$merged"/* "$here/corpus/$name/"
    if ls "$merged".fault-* >/dev/null 2>&1; then
        echo "corpus/$name: inputs left out by a fault while merging:" "$merged".fault-* >&2
    fi
    rm -rf "$merged" "$merged.log"
    echo "corpus/$name: $(ls "$here/corpus/$name" | wc -l) files, $(du -sk "$here/corpus/$name" | cut -f1) KB"
done
