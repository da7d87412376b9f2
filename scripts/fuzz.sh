#!/usr/bin/env bash
# Bounded, repeatable libFuzzer run over the old calculation file readers.
#   scripts/fuzz.sh BUILD_DIR REPLAY_BINARY [RUNS]
# BUILD_DIR is a clang build with KALIMAR_FUZZ=ON (configured here when
# missing); REPLAY_BINARY is the normal build's fuzz_oldarchive_replay, which
# writes the synthesised seeds. An input that crashes is left in
# BUILD_DIR/artifacts: keep it in tests/fuzz/corpus once the reader is fixed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
replay=$2
runs=${3:-500000}

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKALIMAR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target fuzz_oldarchive -- -j4 >/dev/null

work=$(mktemp -d /tmp/kalimar-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$replay" --write-seeds "$work/corpus"
mkdir -p "$build/artifacts"
"$build/fuzz_oldarchive" -runs="$runs" -seed=1 -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=64 \
    -timeout=10 -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    "$work/corpus" "$root/tests/fuzz/corpus"
