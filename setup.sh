#!/usr/bin/env bash
# Installs what is missing from Debian's packages, builds NX7, then starts it or runs the tests.
#   ./setup.sh run [FOLDER]   build and start nx7 (on FOLDER, else the remembered folder)
#   ./setup.sh test           build and run every test headless
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
[ $# -gt 0 ] && shift

packages=$(grep -v '^#' scripts/debian-packages.txt | tr '\n' ' ')
missing=()
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "NX7 needs these packages; install them as root, then run this again:" >&2
    echo "apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=${NX7_BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)"

case "$mode" in
  run)
    exec "$build/src/nx7" "$@" ;;
  test)
    cd "$build"
    exec env QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@" ;;
  *)
    echo "usage: $0 run [FOLDER] | test" >&2; exit 2 ;;
esac
