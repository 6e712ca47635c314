#!/usr/bin/env bash
# The wizards in the real designer on a virtual display, on the example's
# database: the data wizard (from the "Wizard" tool button) builds a page over
# the books, the login wizard builds a sign-on page over the users that opens
# it, and each page is saved. The stand-alone server then serves them, and
# Chromium signs in through the generated login page and pages through the
# generated grid. Screenshots are kept in the build folder.
# Usage: tests/designer/wizards/wizards_e2e.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
designer=$build/src/designer/app/mardelle-designer
server=$build/src/hosts/mardelle-server
maker=$build/examples/mardelle-make-example
tools=$build/tests/designer/wizards
for tool in xvfb-run xdotool import node /usr/bin/chromium; do
  command -v "$tool" >/dev/null || { echo "wizards-e2e: $tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
for bin in "$designer" "$server" "$maker" "$tools/wizard_start_page" "$tools/wizard_button_probe"; do
  [[ -x $bin ]] || { echo "wizards-e2e: $bin is missing: build the project first" >&2; exit 1; }
done
if [[ ! -d $root/e2e/node_modules/playwright-core ]]; then
  (cd "$root/e2e" && npm ci --no-audit --no-fund >/dev/null)
fi

work=$build/wizards-e2e
rm -rf "$work"
mkdir -p "$work"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$maker" "$work/site" --port "$port" --fresh >/dev/null
pages=$work/site/pages
connection="Provider=SQLite;Data Source=$work/site/data/example.db"
"$tools/wizard_start_page" "$pages/Books.pag" "Wizard books" "$connection"
"$tools/wizard_start_page" "$pages/SignOn.pag" "Wizard sign-on" "$connection"

server_pid=
cleanup() { [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

# The part that runs inside the virtual display, once per wizard; the page
# to work on is the default page the designer opens.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
designer=$1 probe=$2 work=$3 mode=$4
"$designer" >"$work/designer-$mode.log" 2>&1 &
pid=$!
fail() {
  echo "wizards-e2e: $1" >&2
  import -window root "$work/failed-$mode.png" || true
  kill "$pid" 2>/dev/null || true
  exit 1
}
window=$(timeout 30 xdotool search --sync --name '^Mardelle$' | head -n 1)
[[ -n $window ]] || fail "no window appeared"
# The designer first asks whether to start its preview server: no.
prompt=$(timeout 30 xdotool search --sync --name '^Mardelle - Start server$' | head -n 1)
[[ -n $prompt ]] || fail "the preview server's question did not appear"
xdotool windowfocus --sync "$prompt" key Escape
sleep 3
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
read -r _ bx by < <(QT_QPA_PLATFORM=offscreen "$probe" "$WIDTH" "$HEIGHT")
xdotool mousemove $((X + bx)) $((Y + by)) click 1
chooser=$(timeout 10 xdotool search --sync --name '^Wizard$' | head -n 1)
[[ -n $chooser ]] || fail "the chooser did not appear"
xdotool windowfocus --sync "$chooser"
sleep 0.5
if [[ $mode == login ]]; then
  xdotool key Down
  sleep 0.3
fi
xdotool key Return
if [[ $mode == data ]]; then
  dialog=$(timeout 10 xdotool search --sync --name '^Data Wizard$' | head -n 1)
  [[ -n $dialog ]] || fail "the data wizard did not appear"
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  xdotool type --delay 60 books
  xdotool key Return; sleep 0.8
  import -window root "$work/data-fields.png"
  xdotool key Return; sleep 0.5
  xdotool key Return; sleep 1
else
  dialog=$(timeout 10 xdotool search --sync --name '^Login Wizard$' | head -n 1)
  [[ -n $dialog ]] || fail "the login wizard did not appear"
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  for value in users name pass id level; do
    xdotool type --delay 60 "$value"
    xdotool key Tab; sleep 0.2
  done
  xdotool type --delay 60 Books
  sleep 0.3
  import -window root "$work/login-dialog.png"
  xdotool key Return; sleep 1
fi
import -window root "$work/designer-$mode.png"
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key ctrl+s; sleep 1
xdotool key ctrl+alt+e
for _ in $(seq 1 40); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
kill -0 "$pid" 2>/dev/null && fail "Exit did not close the designer (a message box?)"
wait "$pid"
INNER

run_designer() {
  printf '%s\r\n' "$1" >"$pages/DefaultPage.ini"
  MARDELLE_SYSTEM_DIR=$work/site/system QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    bash "$work/session.sh" "$designer" "$tools/wizard_button_probe" "$work" "$2"
}
run_designer Books.pag data
run_designer SignOn.pag login
for made in "Books.pag DBGrid1" "SignOn.pag Query1"; do
  read -r file name <<<"$made"
  grep -q "$name" "$pages/$file" ||
    { echo "wizards-e2e: $file was not saved with $name (see $work/designer-*.png)" >&2; exit 1; }
done

# The server starts every session on the sign-on page.
MARDELLE_SYSTEM_DIR=$work/site/system "$server" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
WIZARDS_SHOT=$build/wizards-browser.png timeout 120 node "$here/wizards_browser.mjs" "http://127.0.0.1:$port/" "$root/e2e"
echo "wizards-e2e: passed; screenshots in $work and $build/wizards-browser.png"
