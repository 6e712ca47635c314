#!/usr/bin/env bash
# Runs the real designer on a virtual display with a page that holds an object
# of every class, saves a screenshot of the screen into the build folder,
# opens the page of hostile texts by its name in the page box (another
# screenshot) and closes the program with its Exit key. Fails when the window
# does not appear, the screenshot is blank, the hostile texts are not drawn
# as the surface draws text (as the painter pictures the page), the window
# goes away, the program does not end cleanly (a message box would keep it
# open) or the page file changed.
# Usage: tests/designer/app/designer_screenshot.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
designer=$build/src/designer/app/mardelle-designer
pages_maker=$build/tests/mardelle-make-test-pages
probe=$build/tests/designer/editing/designer_layout_probe
picture=$build/tests/designer/painting/page_picture
E2E_NAME=designer-e2e
source "$root/tests/designer/e2e_lib.sh"
e2e_need_tools Xvfb xdotool import convert compare
e2e_need_bins "$designer" "$pages_maker" "$probe" "$picture"

work=$build/designer-e2e
e2e_fresh_dir "$work"
"$pages_maker" "$work/site" >/dev/null
page=$work/site/pages/AllClasses.pag
before=$(sha256sum "$page")
shot=$build/designer-screenshot.png

# The part that runs inside the virtual display.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
source "$E2E_LIB"
designer=$1 shot=$2 log=$3 probe=$4 work=$5
E2E_FAILED_SHOT=${shot%.png}-stuck.png
e2e_start_designer "$log"
# The designer first asks whether to start its preview server: no.
e2e_main_window Escape
# The first show opens the default page after the window is mapped.
sleep 3
import -window root "$shot"
xdotool windowfocus --sync "$window"
# Where the page box and the surface lie, from the same program laid out off-screen.
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
QT_QPA_PLATFORM=offscreen "$probe" "$WIDTH" "$HEIGHT" >"$work/layout.txt"
spot() { awk -v k="$1" '$1 == k { print $(NF-1), $NF }' "$work/layout.txt"; }
read -r cx cy < <(spot combo)
read -r sx sy < <(spot surface)
# The page of hostile texts, chosen by its name in the "Current Page" box.
xdotool mousemove $((X + cx)) $((Y + cy)) click 1
sleep 1
xdotool type Payloads
xdotool key Return
sleep 2
import -window root "${shot%.png}-payloads.png"
[[ -n $(e2e_window_named Mardelle 5) ]] || e2e_fail "the window went away with the hostile texts"
# The page's top left on the screen, and the right edge of a window that
# stays above the surface (the object inspector), when one is shown.
edge=0
for other in $(xdotool search --onlyvisible --name '^Object Inspector$' 2>/dev/null || true); do
  eval "$(xdotool getwindowgeometry --shell "$other" | sed 's/^/OTHER_/')"
  ((OTHER_X + OTHER_WIDTH > edge)) && edge=$((OTHER_X + OTHER_WIDTH))
done
echo "$((X + sx)) $((Y + sy)) $edge" >"$work/surface.txt"
xdotool key ctrl+alt+e
e2e_await_exit
INNER

MARDELLE_SYSTEM_DIR=$work/site/system QT_QPA_PLATFORM=xcb \
  e2e_xvfb_run "-screen 0 1280x1024x24" bash "$work/session.sh" "$designer" "$shot" "$work/designer.log" \
  "$probe" "$work"

colours=$(convert "$shot" -format '%k' info:)
if ((colours < 16)); then
  echo "designer-e2e: the screenshot $shot holds only $colours colours" >&2
  exit 1
fi
# The first row of the hostile texts' first block (labels, texts, edits and
# buttons holding them) as the surface's painter pictures the page: every
# text drawn as the characters it holds. Left of a window above the surface
# is not compared.
read -r ox oy edge <"$work/surface.txt"
MARDELLE_SYSTEM_DIR=$work/site/system QT_QPA_PLATFORM=offscreen \
  "$picture" "$work/site/pages/Payloads.pag" "$work/payloads-painted.png"
left=$((edge > ox + 10 ? edge - ox + 4 : 10))
right=$((1280 - ox - 24 < 1210 ? 1280 - ox - 24 : 1210))
if ((right - left < 200)); then
  echo "designer-e2e: less than 200 pixels of the surface are in view" >&2
  exit 1
fi
region="$((right - left))x90"
convert "${shot%.png}-payloads.png" -crop "$region+$((ox + left))+$((oy + 10))" +repage "$work/payloads-shown.png"
convert "$work/payloads-painted.png" -crop "$region+$left+10" +repage "$work/payloads-expected.png"
differing=$(compare -metric AE "$work/payloads-shown.png" "$work/payloads-expected.png" null: 2>&1 || true)
if [[ $differing != 0 ]]; then
  echo "designer-e2e: the hostile texts' page is not shown as its picture ($differing pixels differ;" \
    "see $work/payloads-shown.png and $work/payloads-expected.png)" >&2
  exit 1
fi
if [[ $(sha256sum "$page") != "$before" ]]; then
  echo "designer-e2e: showing the page changed its file" >&2
  exit 1
fi
echo "designer-e2e: passed; screenshot in $shot"
