#!/usr/bin/env bash
# The inspector in the real designer on a virtual display: "Object Inspector"
# (Ctrl+O) opens it, the page's edit is chosen in its object list, its Text and
# Width are typed into the grid, the page is saved (Ctrl+S) and the designer
# closed. The saved page is then served by the stand-alone server and Chromium
# must show the edit with the new text and width. A screenshot of the designer
# with the inspector beside it is kept in the build folder.
# Usage: tests/inspector/inspector_e2e.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
designer=$build/src/designer/app/mardelle-designer
server=$build/src/runtime/mardelle-server
pages_maker=$build/tests/mardelle-make-test-pages
for tool in xvfb-run xdotool import convert /usr/bin/chromium; do
  command -v "$tool" >/dev/null || { echo "inspector-e2e: $tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
for bin in "$designer" "$server" "$pages_maker"; do
  [[ -x $bin ]] || { echo "inspector-e2e: $bin is missing: build the project first" >&2; exit 1; }
done

work=$build/inspector-e2e
rm -rf "$work"
mkdir -p "$work"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$pages_maker" "$work/site" --port "$port" >/dev/null
page=$work/site/pages/AllClasses.pag
before=$(sha256sum "$page")
shot=$build/inspector-screenshot.png
text='Typed in the inspector'
width=321

server_pid=
cleanup() { [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

# The part that runs inside the virtual display. The edit's rows, from the
# top: Name, FriendlyName, Text, ... Width is twelve rows below Text.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
designer=$1 shot=$2 log=$3 text=$4 width=$5
"$designer" >"$log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --name '^Mardelle$' | head -n 1)
[[ -n $window ]] || { echo "inspector-e2e: no window appeared" >&2; kill "$pid"; exit 1; }
# The designer first asks whether to start its preview server: no.
prompt=$(timeout 30 xdotool search --sync --name '^Mardelle - Start server$' | head -n 1)
xdotool windowfocus --sync "$prompt" key Escape
sleep 3
xdotool windowfocus --sync "$window"
xdotool key ctrl+o
inspector=$(timeout 10 xdotool search --sync --name '^Object Inspector$' | head -n 1)
[[ -n $inspector ]] || { echo "inspector-e2e: the inspector did not appear" >&2; kill "$pid"; exit 1; }
sleep 1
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
for _ in $(seq 1 40); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$pid" 2>/dev/null; then
  import -window root "${shot%.png}-stuck.png"
  kill "$pid"
  echo "inspector-e2e: Exit did not close the designer (see ${shot%.png}-stuck.png)" >&2
  exit 1
fi
wait "$pid"
INNER

MARDELLE_SYSTEM_DIR=$work/site/system QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash "$work/session.sh" "$designer" "$shot" "$work/designer.log" "$text" "$width"

if [[ $(sha256sum "$page") == "$before" ]]; then
  echo "inspector-e2e: the page was not saved (see $shot)" >&2
  exit 1
fi
grep -q "$text" "$page" || { echo "inspector-e2e: the saved page lacks the typed text (see $shot)" >&2; exit 1; }

# The saved page in the browser.
MARDELLE_SYSTEM_DIR=$work/site/system "$server" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
timeout 60 /usr/bin/chromium --headless --no-sandbox --disable-gpu --disable-background-networking \
  --disable-component-update --no-first-run --dump-dom "http://127.0.0.1:$port/" >"$work/page.html" 2>"$work/chromium.log"
field=$(grep -o '<input[^>]*name="EDIT"[^>]*>' "$work/page.html" || grep -io '<input[^>]*"Edit"[^>]*>' "$work/page.html" || true)
if [[ -z $field ]]; then
  echo "inspector-e2e: Chromium showed no edit (see $work/page.html)" >&2
  exit 1
fi
[[ $field == *"$text"* ]] || { echo "inspector-e2e: the edit lacks the typed text: $field" >&2; exit 1; }
[[ $field == *"width:${width}px"* || $field == *"width: ${width}px"* ]] ||
  { echo "inspector-e2e: the edit is not $width pixels wide: $field" >&2; exit 1; }
echo "inspector-e2e: passed; screenshot in $shot"
