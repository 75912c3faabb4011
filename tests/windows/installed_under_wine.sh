#!/usr/bin/env bash
# The Windows program as a plant gets it: the installer made by scripts/windows, run silently
# under Wine in a private prefix on a private X display (both gone afterwards), against a
# kestrolan-sim on 127.0.0.1; then the installed program is paired, used and closed by keys and
# clicks on that display, as a person would.
# Usage: installed_under_wine.sh SOURCE_DIR SIMULATOR ARTIFACT_DIR
# Exits 77 (skipped) without the installer or the tools to run it.
set -uo pipefail
source_dir=$1 simulator=$2 artifacts=$3
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }

setup=$(find "$source_dir/build-windows" -maxdepth 1 -name 'kestrolan-setup-*.exe' 2>/dev/null \
  | head -n 1)
[ -n "$setup" ] || skip "no installer in build-windows/: scripts/windows-sdk and scripts/windows make it"
wine_dir=/usr/lib/wine
[ -x "$wine_dir/wine64" ] || wine_dir=$(dirname "$(command -v wine64 || echo /none/wine64)")
for tool in "$wine_dir/wine64" Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || skip "$tool is missing: scripts/windows installs it"
done
[ -x "$simulator" ] || skip "the simulator $simulator is not built"

scratch=$(mktemp -d)
mkdir -p "$artifacts"
rm -f "$artifacts"/windows_*.png
xvfb_pid= sim_pid=
cleanup() {
  WINEPREFIX="$scratch/prefix" "$wine_dir/wineserver" -k 2>/dev/null || true
  for pid in $sim_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' INT TERM
failures=0
row() { # STATUS TEXT: one line a checked behaviour
  if [ "$1" = 0 ]; then echo "PASS: $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}
must() { # TEXT: a step the rest depends on
  echo "FAIL: $*"
  [ -n "$(window)" ] && shot failure && echo "The window as it was: $artifacts/windows_failure.png"
  [ -n "${log:-}" ] && [ -f "$log" ] && { echo "--- the program's log"; tail -n 30 "$log"; }
  exit 1
}

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || must "Xvfb started"
export DISPLAY=":$(cat "$scratch/display")" WINEPREFIX="$scratch/prefix" WINEDEBUG=-all \
       WINEDLLOVERRIDES="mscoree,mshtml=" HOME="$scratch"
wine() { "$wine_dir/wine64" "$@"; }
wine wineboot --init >/dev/null 2>&1
"$wine_dir/wineserver" -w

"$simulator" --listen 127.0.0.1:0 --facility "$source_dir/sim/facilities/demo.json" \
  >"$scratch/sim.out" 2>"$scratch/sim.err" &
sim_pid=$!
for _ in $(seq 100); do grep -qx ready "$scratch/sim.out" && break; sleep 0.1; done
grep -qx ready "$scratch/sim.out" || must "the simulator started"
field() { sed -n "s/^$1: //p" "$scratch/sim.out"; }
address=$(field address) control=$(field control)
code=$(field facility-code) password=$(field device-password)
control_get() { python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode())' "$control$1"; }
control_post() { # PATH JSON
  python3 -c 'import sys, urllib.request; urllib.request.urlopen(urllib.request.Request(sys.argv[1], sys.argv[2].encode(), {"Content-Type": "application/json"}))' "$control$1" "$2"
}
# How often the device asked for something, by method and path.
requests() { control_get requests | python3 -c '
import json, sys
method, path = sys.argv[1], sys.argv[2]
print(sum(1 for r in json.load(sys.stdin)["requests"] if r["method"] == method and r["path"] == path))' "$1" "$2"; }

# --- the installer
program_dir="$WINEPREFIX/drive_c/Program Files/Kestrolan"
wine "$setup" /S "/SERVER=$address" >/dev/null 2>&1
"$wine_dir/wineserver" -w
[ -f "$program_dir/kestrolan.exe" ]
row $? "the silent installer puts kestrolan.exe into Program Files\\Kestrolan"
[ "$(tr -d '\r' <"$program_dir/server.txt" 2>/dev/null)" = "$address" ]
row $? "the installer writes /SERVER= into server.txt beside the program"
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kestrolan.lnk" ]
row $? "the installer adds a Start-menu entry"
[ -f "$program_dir/uninstall.exe" ]
row $? "the installer adds an uninstaller"
[ -f "$program_dir/kestrolan.exe" ] || must "the program was installed"

# --- the program
# Wine hands no QT_* variable of the Unix side to Windows programs, and Qt writes its messages
# to stderr only when told to (no console): each start goes through a batch file that sets
# them and sends stderr to a file, and cmd waits for the program and passes its exit status on.
runs=0 program_pid= log=
run_file() { # N EXT: the Windows name of run N's batch file or log
  printf 'C:\\run-%s.%s\n' "$1" "$2"
}
start() { # ARGS...: starts the installed program; WINEDEBUG as set by the caller
  runs=$((runs + 1))
  log="$WINEPREFIX/drive_c/run-$runs.log"
  printf '@set QT_LOGGING_RULES=kestrolan.*.debug=true\r\n@set QT_FORCE_STDERR_LOGGING=1\r\n@"C:\\Program Files\\Kestrolan\\kestrolan.exe" %%* 2>%s\r\n@exit /b %%errorlevel%%\r\n' \
    "$(run_file "$runs" log)" >"$WINEPREFIX/drive_c/run-$runs.bat"
  wine cmd /c "$(run_file "$runs" bat)" "$@" >"$scratch/wine-$runs.log" 2>&1 &
  program_pid=$!
  : >"$log"
}
shows() { # SCREEN [SECONDS]: waits for the program to say that it shows SCREEN
  local until=$((SECONDS + ${2:-60}))
  while [ $SECONDS -lt $until ]; do
    grep -q "Showing $1" "$log" 2>/dev/null && return 0
    sleep 0.5
  done
  return 1
}
window() { xdotool search --onlyvisible --name '^Kestrolan$' 2>/dev/null | head -n 1; }
shot() { # NAME: the window as it is now, kept among the artifacts
  sleep 2
  xwd -silent -id "$(window)" -out "$scratch/shot.xwd" \
    && python3 "$here/xwd_to_png.py" "$scratch/shot.xwd" "$artifacts/windows_$1.png"
}
click() { xdotool mousemove --window "$(window)" "$1" "$2" click 1; sleep 0.7; }
type_text() { xdotool type --delay 80 "$1"; sleep 0.5; }
key() { xdotool key "$@"; sleep 0.7; }
ended() { # SECONDS: the program's exit status, once it ended
  local until=$((SECONDS + $1))
  while [ $SECONDS -lt $until ] && kill -0 "$program_pid" 2>/dev/null; do sleep 0.2; done
  kill -0 "$program_pid" 2>/dev/null && return 124
  wait "$program_pid"
}
close_window() { # Alt+F4: Windows' close command, as a person gives it
  xdotool windowfocus --sync "$(window)"
  key alt+F4
}
probe() { wine "$scratch/window_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
# Pairing as a person does it: the introduction where it is shown, the facility code and
# password typed, then the setup screen's role (ROLE: its segment, 0 to 2) and first choice,
# clicked where the screen puts them: the column in the middle, the button at the bottom.
pair() { # ROLE SEARCH
  local until=$((SECONDS + 60)) width height middle role_x
  until grep -q "Showing \(introScreen\|connectScreen\)" "$log" || [ $SECONDS -ge $until ]; do
    sleep 0.5
  done
  eval "$(xdotool getwindowgeometry --shell "$(window)")"
  width=$WIDTH height=$HEIGHT middle=$((WIDTH / 2))
  grep -q "Showing introScreen" "$log" && click $((width - 80)) 40
  shows connectScreen || must "the program shows the connect screen ($log)"
  sleep 1
  type_text "$code"
  key Return
  type_text "$password"
  key Return
  until=$((SECONDS + 30))
  until grep -q '"/v1/device/connect/options" answered 200' "$log" || [ $SECONDS -ge $until ]; do
    sleep 0.5
  done
  grep -q '"/v1/device/connect/options" answered 200' "$log" \
    || must "the facility code and password lead to the setup screen"
  sleep 2
  role_x=$((middle - 234 + 234 * $1))
  [ "$1" = 0 ] || click "$role_x" 130
  if [ -n "$2" ]; then
    click "$middle" 228
    type_text "$2"
  fi
  [ "$1" = 2 ] || click "$middle" 300
  shot "setup_$runs"
  click "$middle" $((height - 42))
}
unpair() { # the token and the preferences live in the user's registry
  wine reg delete 'HKCU\Software\Wine\Credential Manager' /f >/dev/null 2>&1 || true
  wine reg delete 'HKCU\Software\Kestrolan' /f >/dev/null 2>&1 || true
  "$wine_dir/wineserver" -w
}

x86_64-w64-mingw32-g++ -std=c++20 -O1 -municode -static -o "$scratch/window_probe.exe" \
  "$here/window_probe.cpp" || must "the window probe was built"
# Calls from the program's own code, told from Qt's by their return address in the image.
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
  /d 'dwmapi.DwmSetWindowAttribute;user32.EnableNonClientDpiScaling' /f >/dev/null 2>&1
own_calls() { grep -c "Call $1(.*ret=14[0-9a-f]\{7\}$" "$scratch/wine-1.log" || true; }

WINEDEBUG=-all,+relay start --windowed
pair 0 "Press line 1"
shows locationScreen || must "saving the setup shows the location screen"
shot location_paired
[ "$(own_calls user32.EnableNonClientDpiScaling)" -ge 1 ]
row $? "the program calls EnableNonClientDpiScaling on its window's creation"
[ "$(probe rect)" = "10 10 1280 720 96" ]
row $? "the window's first place is (10, 10), 1280 by 720 at 96 DPI ($(probe rect))"
themed=$(own_calls dwmapi.DwmSetWindowAttribute)
probe app-mode 0
sleep 2
[ "$(own_calls dwmapi.DwmSetWindowAttribute)" -gt "$themed" ]
row $? "a change of the app mode applies the title bar's theme again"

calls_before=$(requests POST /v1/device/calls)
xdotool windowfocus --sync "$(window)"
# The first button is the urgent line stop, which asks before it calls: Enter confirms.
key 1
shot location_confirm
key Return
sleep 4
shot location_called
[ "$(requests POST /v1/device/calls)" -eq $((calls_before + 1)) ]
row $? "the key 1 and Enter on the location screen raise one call on the server"

token=$(control_get requests | python3 -c '
import json, sys
for r in json.load(sys.stdin)["requests"]:
    for name, value in r["headers"]:
        if name.lower() == "authorization" and value.startswith("Bearer "):
            print(value[7:]); sys.exit()')
[ -n "$token" ] || must "the paired program sends its token"
wine reg query 'HKCU\Software\Wine\Credential Manager' /s >"$scratch/credentials.txt" 2>/dev/null
# reg writes UTF-16 when its output is not a console.
tr -d '\0' <"$scratch/credentials.txt" | grep -q 'Credential Manager\\Generic: .*device_token'
row $? "the token is kept in the Windows Credential Manager"
utf16=$(printf '%s' "$token" | iconv -t UTF-16LE | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
# Only the names of the files that hold it are printed, never the token.
found=$(LC_ALL=C grep -rlaF -e "$token" "$WINEPREFIX"; LC_ALL=C grep -rlaP -e "$utf16" "$WINEPREFIX")
[ -z "$found" ] || printf 'The token in the clear in: %s\n' "$found"
[ -z "$found" ]
row $? "the token lies in no file and no registry value in the clear"
# The log lies in the user's local application data, starts with the program's version and
# names the device, and holds neither the facility code nor the device password.
app_log=$(find "$WINEPREFIX/drive_c/users" -ipath '*/AppData/Local/Kestrolan/logs/kestrolan.log' \
  | head -n 1)
[ -n "$app_log" ] && head -n 1 "$app_log" | grep -q ' info kestrolan.ui: Kestrolan .* starts on Windows' \
  && grep -q 'Device: location' "$app_log" && ! grep -qF -e "$password" -e "$code" "$app_log"
row $? "the log in %LOCALAPPDATA%\\Kestrolan\\logs starts with the version, names the device and holds no code or password"

# A second copy brings the first forward and ends at once: something else has the focus first.
first_pid=$program_pid first_log=$log
wine notepad >/dev/null 2>&1 &
notepad_pid=$!
for _ in $(seq 50); do xdotool search --onlyvisible --name Notepad >/dev/null 2>&1 && break; sleep 0.2; done
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name Notepad | head -n 1)" 2>/dev/null
start
ended 60
row $? "a second start ends with 0"
[ "$(probe foreground)" = Kestrolan ]
row $? "a second start brings the first copy's window forward"
wine taskkill /f /im notepad.exe >/dev/null 2>&1
wait "$notepad_pid" 2>/dev/null
program_pid=$first_pid log=$first_log

close_window
ended 30
row $? "closing the window ends the program with 0"
"$wine_dir/wineserver" -w

start --windowed
shows locationScreen && ! grep -q "Showing connectScreen" "$log"
row $? "a restart goes straight to the location screen"
close_window
ended 30 || true
unpair

start --windowed
pair 1 ""
# This forklift asks for its driver: a keyboard-style card reader types the card and Enter.
shows operatorLoginScreen 30 && sleep 1 && shot forklift_sign_in && type_text 0067305985 \
  && key Return
shows forkliftScreen 30
row $? "a forklift is paired, its driver signs in by card, and it reaches its screen"
control_post calls '{"locationId": "loc-press-line-2", "callTypeId": "ct-empty-pallets"}'
sleep 4
shot forklift
! grep -q "Sounds cannot be played\|offer chime" "$log"
row $? "the forklift leaves no sound failure after a new call in the plant"
close_window
ended 30 || true
unpair

start --windowed
pair 2 ""
shows boardScreen 30
row $? "a board is paired and reaches its screen"
sleep 4
# A new call is announced with a sound, from the sound plugin through Windows' own audio.
control_post calls '{"locationId": "loc-press-line-2", "callTypeId": "ct-empty-pallets"}'
sleep 4
shot board
! grep -q "Sounds cannot be played\|board sound failed" "$log"
row $? "the board plays its new-call sound through the sound plugin"
close_window
ended 30 || true

# --- the uninstaller: the program goes, the plant's server address stays
wine "$program_dir/uninstall.exe" /S >/dev/null 2>&1
"$wine_dir/wineserver" -w
[ ! -e "$program_dir/kestrolan.exe" ] && [ ! -e "$program_dir/Qt6Core.dll" ]
row $? "the uninstaller removes the program"
[ -f "$program_dir/server.txt" ]
row $? "the uninstaller keeps server.txt"

# Asked to, it takes server.txt too.
wine "$setup" /S "/SERVER=$address" >/dev/null 2>&1
"$wine_dir/wineserver" -w
wine "$program_dir/uninstall.exe" /S /PURGE >/dev/null 2>&1
"$wine_dir/wineserver" -w
[ ! -e "$program_dir" ]
row $? "the uninstaller with /PURGE removes server.txt and the folder"

echo "Screenshots: $artifacts/windows_*.png"
[ "$failures" -eq 0 ]
