#!/usr/bin/env bash
# Runs the real designer on a virtual display and edits with X mouse and key
# events: places a label, an edit and a button from the palette, drags the
# button, selects the label and the edit, copies them, saves, opens another
# page, pastes and saves. The saved page files are then read back through the
# page model: names, positions, marks and stacking order must be as placed.
# Usage: tests/designer/editing/designer_surface_e2e.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
designer=$build/src/designer/app/mardelle-designer
tools=$build/tests/designer/editing
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "surface-e2e: $tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
for bin in "$designer" "$tools/blank_pages" "$tools/designer_layout_probe" "$tools/page_dump"; do
  [[ -x $bin ]] || { echo "surface-e2e: $bin is missing: build the project first" >&2; exit 1; }
done

work=$build/designer-surface-e2e
rm -rf "$work"
mkdir -p "$work/system" "$work/pages"
"$tools/blank_pages" "$work/pages" Home Orders
# The settings file as the designer writes it, with the pages folder above.
printf '%s\r\n' "AppName=Mardelle" "Description=Mardelle Server Application" "SessionTimeout=10" \
  "SessionTrackingMethod=URL" "BoundIP=" "ExecCmd=" "HistoryEnabled=False" "StartCmd=" \
  "PagesDir=$work/pages" "" "Port=8000" "" "LaunchURL for preview:" "LaunchURL=http://localhost/" "" \
  "DeploymentPath for deployment" "DeploymentPath=$work/deploy" >"$work/system/MardServer.ini"

# The part that runs inside the virtual display.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
designer=$1 probe=$2 work=$3
"$designer" >"$work/designer.log" 2>&1 &
pid=$!
fail() {
  echo "surface-e2e: $1" >&2
  import -window root "$work/failed.png" || true
  kill "$pid" 2>/dev/null || true
  exit 1
}
window=$(timeout 30 xdotool search --sync --name '^Mardelle$' | head -n 1)
[[ -n $window ]] || fail "no window appeared"
# The designer first asks whether to start its preview server: no.
prompt=$(timeout 30 xdotool search --sync --name '^Mardelle - Start server$' | head -n 1)
xdotool windowfocus --sync "$prompt" key Escape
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
  [[ -n $px ]] || fail "no palette button for type code $1"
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
xdotool key ctrl+s; pause
import -window root "$work/after-paste.png"
xdotool key ctrl+alt+e
for _ in $(seq 1 40); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
kill -0 "$pid" 2>/dev/null && fail "Exit did not close the designer (a message box?)"
wait "$pid"
INNER

MARDELLE_SYSTEM_DIR=$work/system QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash "$work/session.sh" "$designer" "$tools/designer_layout_probe" "$work"

got=$("$tools/page_dump" "$work/pages/Home.pag" "$work/pages/Orders.pag" | sed "s|$work/pages/||")
expected="Home.pag Label1 40 40 1
Home.pag Edit1 40 100 1
Home.pag Button1 240 80 0
Orders.pag Label1 40 40 1
Orders.pag Edit1 40 100 1"
if [[ $got != "$expected" ]]; then
  echo "surface-e2e: the saved pages hold" >&2
  echo "$got" >&2
  echo "surface-e2e: instead of" >&2
  echo "$expected" >&2
  echo "surface-e2e: see $work/after-paste.png" >&2
  exit 1
fi
echo "surface-e2e: passed"
