#!/usr/bin/env bash
# Runs the real designer on a virtual display and edits with X mouse and key
# events: places a label, an edit and a button from the palette, drags the
# button, selects the label and the edit, copies them, saves, opens another
# page, pastes and saves. The saved page files are then read back through the
# page model: names, positions, marks and stacking order must be as placed.
# On the second page the pasted label is then moved five times by Ctrl+Right
# and the inspector's Left cell, edited without a change and committed, must
# hold the label's new position (a stale one would move the label back).
# Usage: tests/designer/editing/designer_surface_e2e.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
designer=$build/src/designer/app/mardelle-designer
tools=$build/tests/designer/editing
E2E_NAME=surface-e2e
source "$root/tests/designer/e2e_lib.sh"
e2e_need_tools Xvfb xdotool import
e2e_need_bins "$designer" "$tools/blank_pages" "$tools/designer_layout_probe" "$tools/page_dump"

work=$build/designer-surface-e2e
e2e_fresh_dir "$work" "$work/system" "$work/pages"
"$tools/blank_pages" "$work/pages" Home Orders
# The settings file as the designer writes it, with the pages folder above.
printf '%s\r\n' "AppName=Mardelle" "Description=Mardelle Server Application" "SessionTimeout=10" \
  "SessionTrackingMethod=URL" "BoundIP=" "ExecCmd=" "HistoryEnabled=False" "StartCmd=" \
  "PagesDir=$work/pages" "" "Port=8000" "" "LaunchURL for preview:" "LaunchURL=http://localhost/" "" \
  "DeploymentPath for deployment" "DeploymentPath=$work/deploy" >"$work/system/MardServer.ini"

# The part that runs inside the virtual display.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
source "$E2E_LIB"
designer=$1 probe=$2 work=$3
E2E_FAILED_SHOT=$work/failed.png
e2e_start_designer "$work/designer.log"
# The designer first asks whether to start its preview server: no.
e2e_main_window Escape
e2e_inspector_aside
sleep 3  # the first show opens the default page after the window is mapped
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
# Where the palette, the surface and the page combo box lie in a window of
# this size, from the same program laid out off-screen.
QT_QPA_PLATFORM=offscreen "$probe" "$WIDTH" "$HEIGHT" >"$work/layout.txt"
spot() { awk -v k="$1" -v c="${2:-}" '$1 == k && (c == "" || $2 == c) { print $(NF-1), $NF }' "$work/layout.txt"; }
read -r sx sy < <(spot surface)
pause() { sleep 0.4; }
palette() {
  local px py
  read -r px py < <(spot palette "$1")
  [[ -n $px ]] || e2e_fail "no palette button for type code $1"
  xdotool mousemove $((X + px)) $((Y + py)) click 1
  pause
}
# Page point of the surface to the screen.
to() { xdotool mousemove $((X + sx + $1)) $((Y + sy + $2)); pause; }
click() { to "$1" "$2"; xdotool click 1; pause; }

palette 1; click 40 40      # Label1
palette 4; click 40 100     # Edit1
palette 6; click 200 40     # Button1
# Drag Button1 by 40, 40.
to 210 50; xdotool mousedown 1; pause
to 230 70; to 250 90; xdotool mouseup 1; pause
# Label1 alone, then Edit1 added with Ctrl.
click 45 45
xdotool keydown ctrl; click 45 105; xdotool keyup ctrl; pause
xdotool key ctrl+c; pause
xdotool key ctrl+s; pause
# Orders from the "Current Page" box.
read -r cx cy < <(spot combo)
xdotool mousemove $((X + cx)) $((Y + cy)) click 1; pause
xdotool type Orders; xdotool key Return; sleep 1
xdotool key ctrl+v; pause
# Label1 alone (a click beside the objects clears the pasted selection),
# shown in the inspector, moved five pixels by the keys.
click 300 300
click 45 45
for _ in 1 2 3 4 5; do xdotool key ctrl+Right; pause; done
import -window root "$work/after-moves.png"
# The Left row (the sixth of a label's) committed as the inspector shows it.
inspector=$(e2e_window_named 'Object Inspector' 10)
xdotool windowfocus --sync "$inspector"; pause
xdotool key Tab; pause
for _ in $(seq 1 10); do xdotool key Up; done
for _ in 1 2 3 4 5; do xdotool key Down; sleep 0.1; done
xdotool key End; xdotool type 0; xdotool key BackSpace Return; pause
xdotool windowfocus --sync "$window"; pause
xdotool key ctrl+s; pause
import -window root "$work/after-paste.png"
xdotool key ctrl+alt+e
e2e_await_exit
INNER

MARDELLE_SYSTEM_DIR=$work/system QT_QPA_PLATFORM=xcb \
  e2e_xvfb_run "-screen 0 1280x1024x24 -dpi 96" bash "$work/session.sh" "$designer" "$tools/designer_layout_probe" "$work"

got=$("$tools/page_dump" "$work/pages/Home.pag" "$work/pages/Orders.pag" | sed "s|$work/pages/||")
expected="Home.pag Label1 40 40 1
Home.pag Edit1 40 100 1
Home.pag Button1 240 80 0
Orders.pag Label1 45 40 1
Orders.pag Edit1 40 100 0"
if [[ $got != "$expected" ]]; then
  echo "surface-e2e: the saved pages hold" >&2
  echo "$got" >&2
  echo "surface-e2e: instead of" >&2
  echo "$expected" >&2
  echo "surface-e2e: see $work/after-paste.png" >&2
  exit 1
fi
echo "surface-e2e: passed; screenshots in $work"
