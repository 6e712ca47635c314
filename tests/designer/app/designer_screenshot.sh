#!/usr/bin/env bash
# Runs the real designer on a virtual display with a page that holds an object
# of every class, saves a screenshot of the screen into the build folder,
# opens the second page through the page box (another screenshot) and closes
# the program with its Exit key. Fails when the window does not appear,
# the screenshot is blank, the program does not end cleanly (a message box
# would keep it open) or the page file changed.
# Usage: tests/designer/app/designer_screenshot.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
designer=$build/src/designer/app/mardelle-designer
pages_maker=$build/tests/mardelle-make-test-pages
E2E_NAME=designer-e2e
source "$root/tests/designer/e2e_lib.sh"
e2e_need_tools xvfb-run xdotool import convert
e2e_need_bins "$designer" "$pages_maker"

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
designer=$1 shot=$2 log=$3
E2E_FAILED_SHOT=${shot%.png}-stuck.png
e2e_start_designer "$log"
# The designer first asks whether to start its preview server: no.
e2e_main_window Escape
# The first show opens the default page after the window is mapped.
sleep 3
import -window root "$shot"
xdotool windowfocus --sync "$window"
# The other page, through the "Current Page" box: its objects hold hostile texts.
xdotool mousemove --window "$window" 315 37 click 1
sleep 1
xdotool key Down Return
sleep 2
import -window root "${shot%.png}-payloads.png"
xdotool key ctrl+alt+e
e2e_await_exit
INNER

MARDELLE_SYSTEM_DIR=$work/site/system QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/session.sh" "$designer" "$shot" "$work/designer.log"

colours=$(convert "$shot" -format '%k' info:)
if ((colours < 16)); then
  echo "designer-e2e: the screenshot $shot holds only $colours colours" >&2
  exit 1
fi
if cmp -s "$shot" "${shot%.png}-payloads.png"; then
  echo "designer-e2e: choosing the other page changed nothing on the screen" >&2
  exit 1
fi
if [[ $(sha256sum "$page") != "$before" ]]; then
  echo "designer-e2e: showing the page changed its file" >&2
  exit 1
fi
echo "designer-e2e: passed; screenshot in $shot"
