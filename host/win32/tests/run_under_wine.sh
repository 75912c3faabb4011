#!/usr/bin/env bash
# Cross-compiles the host's Windows pieces into a Win32 test program and runs it under Wine,
# in a private Wine prefix on a private X display, both gone afterwards.
# Usage: run_under_wine.sh BUILD_DIR VERSION BUILD_NUMBER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 version=$2 number=$3

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
      -DKESTROLAN_VERSION="$version" -DKESTROLAN_BUILD_NUMBER="$number" >/dev/null
nice cmake --build "$build" -j 2

# Debian keeps wine64 beside wineserver outside the PATH.
wine_dir=/usr/lib/wine
[ -x "$wine_dir/wine64" ] || wine_dir=$(dirname "$(command -v wine64)")

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  WINEPREFIX="$scratch/prefix" "$wine_dir/wineserver" -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

# Windows are made and restored, so Wine needs a display: a free one, picked by Xvfb.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit 1; }

export DISPLAY=":$(cat "$scratch/display")" WINEPREFIX="$scratch/prefix" WINEDEBUG=-all \
       WINEDLLOVERRIDES="mscoree,mshtml=" HOME="$scratch"
"$wine_dir/wine64" wineboot --init >/dev/null 2>&1
# A display at 150 %, so that the window's first place is measured from the monitor.
"$wine_dir/wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
  >/dev/null 2>&1
"$wine_dir/wineserver" -w
"$wine_dir/wine64" "$build/kestrolan-win32-test.exe"
