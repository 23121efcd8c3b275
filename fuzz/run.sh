#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for DURATION
# seconds, one after the other, single process. Findings go to fuzz/findings/.
# Needs clang and libclang-rt-14-dev (not part of the normal set-up).
#   fuzz/run.sh DURATION [TARGET...]     targets: lzh_reader lh5_decoder ish_decoder
set -euo pipefail
cd "$(dirname "$0")/.."
duration=${1:?usage: fuzz/run.sh DURATION [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(lzh_reader lh5_decoder ish_decoder)

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DNX7_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz_}"

mkdir -p fuzz/findings
for target in "${targets[@]}"; do
  work=build-fuzz/corpus/$target
  mkdir -p "$work"
  echo "== $target: ${duration}s"
  build-fuzz/fuzz/fuzz_$target -max_total_time="$duration" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=fuzz/findings/$target- -print_final_stats=1 "$work" fuzz/corpus/$target
done
