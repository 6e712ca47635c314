#!/usr/bin/env bash
# The wizards in the real designer on a virtual display, on the example's
# database: the data wizard (from the "Wizard" tool button) builds a page over
# the books, the login wizard builds a sign-on page over the users that opens
# it, and each page is saved. The stand-alone server then serves them, and
# Chromium signs in through the generated login page and pages through the
# generated grid, then edits and saves a book's title (TEXT) and price
# (NUMERIC) through the generated editors. Screenshots are kept in the build
# folder.
# Usage: tests/designer/wizards/wizards_e2e.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
designer=$build/src/designer/app/mardelle-designer
server=$build/src/hosts/mardelle-server
maker=$build/examples/mardelle-make-example
tools=$build/tests/designer/wizards
E2E_NAME=wizards-e2e
source "$root/tests/designer/e2e_lib.sh"
e2e_need_tools Xvfb xdotool import node /usr/bin/chromium
e2e_need_bins "$designer" "$server" "$maker" "$tools/wizard_start_page" "$tools/wizard_button_probe"
if [[ ! -d $root/e2e/node_modules/playwright-core ]]; then
  (cd "$root/e2e" && npm ci --no-audit --no-fund >/dev/null)
fi

work=$build/wizards-e2e
e2e_fresh_dir "$work"
port=$(e2e_free_port)
"$maker" "$work/site" --port "$port" --fresh >/dev/null
pages=$work/site/pages
connection="Provider=SQLite;Data Source=$work/site/data/example.db"
"$tools/wizard_start_page" "$pages/Books.pag" "Wizard books" "$connection"
"$tools/wizard_start_page" "$pages/SignOn.pag" "Wizard sign-on" "$connection"

# The part that runs inside the virtual display, once per wizard; the page
# to work on is the default page the designer opens.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
source "$E2E_LIB"
designer=$1 probe=$2 work=$3 mode=$4
E2E_FAILED_SHOT=$work/failed-$mode.png
e2e_start_designer "$work/designer-$mode.log"
# The designer first asks whether to start its preview server: no.
e2e_main_window Escape
sleep 3
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
read -r _ bx by < <(QT_QPA_PLATFORM=offscreen "$probe" "$WIDTH" "$HEIGHT")
xdotool mousemove $((X + bx)) $((Y + by)) click 1
chooser=$(e2e_window_named 'Wizard' 10)
[[ -n $chooser ]] || e2e_fail "the chooser did not appear"
xdotool windowfocus --sync "$chooser"
sleep 0.5
if [[ $mode == login ]]; then
  xdotool key Down
  sleep 0.3
fi
xdotool key Return
if [[ $mode == data ]]; then
  dialog=$(e2e_window_named 'Data Wizard' 10)
  [[ -n $dialog ]] || e2e_fail "the data wizard did not appear"
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  xdotool type --delay 60 books
  xdotool key Return; sleep 0.8
  import -window root "$work/data-fields.png"
  xdotool key Return; sleep 0.5
  xdotool key Return; sleep 1
else
  dialog=$(e2e_window_named 'Login Wizard' 10)
  [[ -n $dialog ]] || e2e_fail "the login wizard did not appear"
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
e2e_await_exit
INNER

run_designer() {
  printf '%s\r\n' "$1" >"$pages/DefaultPage.ini"
  MARDELLE_SYSTEM_DIR=$work/site/system QT_QPA_PLATFORM=xcb \
    e2e_xvfb_run "-screen 0 1280x1024x24 -dpi 96" \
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
e2e_start_server "$server" "$work/site/system" "$work/server.log" "$port"
WIZARDS_SHOT=$build/wizards-browser.png timeout 120 node "$here/wizards_browser.mjs" "http://127.0.0.1:$port/" "$root/e2e"
# What the browser saved is in the database file.
saved=$(python3 -c 'import sqlite3, sys
print(" ".join(str(r) for r in sqlite3.connect(sys.argv[1]).execute(
    "SELECT id, title, price FROM books WHERE title LIKE \"Edited%\"")))' "$work/site/data/example.db")
[[ $saved == "(12, 'Edited title', 42.25)" ]] ||
  { echo "wizards-e2e: the database holds [$saved], not book 12's edited title and price" >&2; exit 1; }
echo "wizards-e2e: passed; screenshots in $work and $build/wizards-browser.png"
