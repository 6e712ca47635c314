#!/usr/bin/env bash
# The inspector in the real designer on a virtual display: it appears at start
# at (6, 108), the page's edit is chosen in its object list, its Text and
# Width are typed into the grid, the page is saved (Ctrl+S) and the designer
# closed. The saved page is then served by the stand-alone server and Chromium
# must show the edit with the new text and width. A second run under a window
# manager, where staying on top takes effect, puts the inspector where the
# wizard chooser opens: the modal chooser must stack above it, and the
# inspector above the main window again once the chooser is gone.
# Screenshots of the designer are kept in the build folder.
# Usage: tests/inspector/inspector_e2e.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
designer=$build/src/designer/app/mardelle-designer
server=$build/src/hosts/mardelle-server
pages_maker=$build/tests/mardelle-make-test-pages
E2E_NAME=inspector-e2e
source "$root/tests/designer/e2e_lib.sh"
probe=$build/tests/designer/wizards/wizard_button_probe
e2e_need_tools Xvfb xdotool xprop openbox import convert /usr/bin/chromium
e2e_need_bins "$designer" "$server" "$pages_maker" "$probe"

work=$build/inspector-e2e
e2e_fresh_dir "$work"
port=$(e2e_free_port)
"$pages_maker" "$work/site" --port "$port" >/dev/null
page=$work/site/pages/AllClasses.pag
before=$(sha256sum "$page")
shot=$build/inspector-screenshot.png
text='Typed in the inspector'
width=321

# The part that runs inside the virtual display. The edit's rows, from the
# top: Name, FriendlyName, Text, ... Width is twelve rows below Text.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
source "$E2E_LIB"
designer=$1 shot=$2 log=$3 text=$4 width=$5
E2E_FAILED_SHOT=${shot%.png}-stuck.png
e2e_start_designer "$log"
# The designer first asks whether to start its preview server: no.
e2e_main_window Escape
inspector=$(e2e_window_named 'Object Inspector' 10)
[[ -n $inspector ]] || e2e_fail "the inspector did not appear at start"
sleep 3
import -window root "${shot%.png}-start.png"
eval "$(xdotool getwindowgeometry --shell "$inspector")"  # X, Y, WIDTH, HEIGHT
((X == 6 && Y == 108)) || e2e_fail "the inspector starts at ($X, $Y), not at (6, 108)"
# Beside the page's objects, which start at the surface's left.
xdotool windowmove --sync "$inspector" 960 120
xdotool windowsize --sync "$inspector" 300 560
xdotool windowfocus --sync "$inspector"
sleep 0.5
# The object list has the focus: typing a name chooses it.
xdotool type --delay 120 'Edit'
sleep 1
xdotool key Tab
sleep 0.3
xdotool key Down Down
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 "$text"
xdotool key Return
for _ in $(seq 1 12); do xdotool key Down; sleep 0.1; done
xdotool key ctrl+a
xdotool type --delay 30 "$width"
xdotool key Return
sleep 1
import -window root "$shot"
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key ctrl+s
sleep 1
xdotool key ctrl+alt+e
e2e_await_exit
INNER

# Under a window manager: the inspector over the middle of the screen, where
# the modal chooser of the Wizard tool button opens.
cat >"$work/stacking.sh" <<'INNER'
set -euo pipefail
source "$E2E_LIB"
designer=$1 shot=$2 log=$3 probe=$4
E2E_FAILED_SHOT=${shot%.png}-stacking-stuck.png
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
sleep 1
e2e_start_designer "$log"
e2e_main_window Escape
inspector=$(e2e_window_named 'Object Inspector' 10)
[[ -n $inspector ]] || e2e_fail "the inspector did not appear at start"
sleep 2
# Bottom to top; a window's place in it as a number.
place() { xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep -n -i "^$(printf '0x%x' "$1")\$" | cut -d: -f1; }
xdotool windowmove --sync "$inspector" 480 330
xdotool windowactivate --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
read -r _ bx by < <(QT_QPA_PLATFORM=offscreen "$probe" "$WIDTH" "$HEIGHT" 2>/dev/null)
xdotool mousemove --window "$window" "$bx" "$by" click 1
chooser=$(e2e_window_named 'Wizard' 10)
[[ -n $chooser ]] || e2e_fail "the wizard chooser did not appear"
sleep 1
import -window root "${shot%.png}-under-dialog.png"
(($(place "$chooser") > $(place "$inspector"))) || e2e_fail "the inspector covers the modal wizard chooser"
xdotool windowactivate --sync "$chooser" key Escape
sleep 1
xdotool windowactivate --sync "$window"
sleep 1
(($(place "$inspector") > $(place "$window"))) || e2e_fail "the inspector no longer stays above the main window"
xdotool key ctrl+alt+e
e2e_await_exit
INNER

MARDELLE_SYSTEM_DIR=$work/site/system QT_QPA_PLATFORM=xcb \
  e2e_xvfb_run "-screen 0 1280x1024x24" \
  bash "$work/session.sh" "$designer" "$shot" "$work/designer.log" "$text" "$width"
MARDELLE_SYSTEM_DIR=$work/site/system QT_QPA_PLATFORM=xcb \
  e2e_xvfb_run "-screen 0 1280x1024x24" \
  bash "$work/stacking.sh" "$designer" "$shot" "$work/designer-stacking.log" "$probe"

if [[ $(sha256sum "$page") == "$before" ]]; then
  echo "inspector-e2e: the page was not saved (see $shot)" >&2
  exit 1
fi
grep -q "$text" "$page" || { echo "inspector-e2e: the saved page lacks the typed text (see $shot)" >&2; exit 1; }

# The saved page in the browser.
e2e_start_server "$server" "$work/site/system" "$work/server.log" "$port"
e2e_dump_dom "http://127.0.0.1:$port/" "$work/page.html" "$work/chromium.log"
field=$(grep -o '<input[^>]*name="EDIT"[^>]*>' "$work/page.html" || grep -io '<input[^>]*"Edit"[^>]*>' "$work/page.html" || true)
if [[ -z $field ]]; then
  echo "inspector-e2e: Chromium showed no edit (see $work/page.html)" >&2
  exit 1
fi
[[ $field == *"$text"* ]] || { echo "inspector-e2e: the edit lacks the typed text: $field" >&2; exit 1; }
[[ $field == *"width:${width}px"* || $field == *"width: ${width}px"* ]] ||
  { echo "inspector-e2e: the edit is not $width pixels wide: $field" >&2; exit 1; }
echo "inspector-e2e: passed; screenshot in $shot"
