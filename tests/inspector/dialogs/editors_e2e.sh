#!/usr/bin/env bash
# The database objects' dialogs in the real designer on a virtual display. The
# page starts with a connection without a connection string, a table "books"
# without fields and a grid without columns. In the inspector: the connection
# string is built in the builder for the example's SQLite file, every field
# of the table is added in "Fields", the table is opened, and "DBGrid
# Columns" gets one column typed in "DBGrid Column" and one picked with
# "Select and Add". The page is saved, served by the stand-alone server, and
# Chromium must show the grid with exactly those two columns over the books.
# Usage: tests/inspector/dialogs/editors_e2e.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
designer=$build/src/designer/app/mardelle-designer
server=$build/src/hosts/mardelle-server
example=$build/examples/mardelle-make-example
tools=$build/tests/inspector/dialogs
E2E_NAME=editors-e2e
source "$root/tests/designer/e2e_lib.sh"
e2e_need_tools Xvfb xdotool import python3 /usr/bin/chromium
e2e_need_bins "$designer" "$server" "$example" "$tools/editors_start_page" "$tools/editors_layout_probe"

work=$build/editors-e2e
site=$work/site
e2e_fresh_dir "$work"
port=$(e2e_free_port)
"$example" "$site" --port "$port" --fresh >/dev/null
"$tools/editors_start_page" "$site/pages"
page=$site/pages/Shelf.pag
before=$(sha256sum "$page")

# Where the inspector's rows and the dialogs' tool buttons lie, for the
# inspector at the size the session gives it.
inspector_size=(360 900)
QT_QPA_PLATFORM=offscreen "$tools/editors_layout_probe" "$page" "${inspector_size[@]}" >"$work/layout.txt" 2>"$work/probe.log"

# The part that runs inside the virtual display.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
source "$E2E_LIB"
designer=$1 work=$2 database=$3 width=$4 height=$5
E2E_FAILED_SHOT=$work/failed.png
e2e_start_designer "$work/designer.log"
step="start"
fail() { e2e_fail "$1 (while: $step)"; }
pause() { sleep 0.5; }
# A visible window of exactly that title, waited for.
await() {
  local id
  id=$(e2e_window_named "$1" 15)
  [[ -n $id ]] || fail "no \"$1\" window appeared"
  echo "$id"
}
gone() {
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.25
  done
  fail "\"$1\" did not close"
}
# Every failure the designer reports comes in a box titled "Error".
no_error() {
  if xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; then fail "an error box appeared"; fi
}
spot() { awk -v k="$1" -v a="${2:-}" -v b="${3:-}" \
  '$1 == k && (a == "" || $2 == a) && (b == "" || $3 == b) { print $(NF-1), $NF }' "$work/layout.txt"; }
# Clicks the spot of the layout inside window $1.
click_in() {
  local window=$1 x y
  shift
  read -r x y < <(spot "$@") || true
  [[ -n ${x:-} ]] || fail "the layout has no $*"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + x)) $((Y + y)) click 1
  pause
}

# The designer first asks whether to start its preview server: no.
e2e_main_window Escape
sleep 3
xdotool windowfocus --sync "$window"
xdotool key ctrl+o
inspector=$(await 'Object Inspector')
pause
# Tall enough that every row of each object shows without scrolling.
xdotool windowmove --sync "$inspector" 700 40
xdotool windowsize --sync "$inspector" "$width" "$height"
pause

# Shows an object's rows: its name typed into the object list.
choose() {
  step="choosing $1"
  xdotool windowfocus --sync "$inspector"
  click_in "$inspector" list
  xdotool type --delay 120 "$1"
  xdotool key Return
  pause
}
# Opens a row's dialog with its edit button.
open_row() {
  step="opening $2 of $1"
  click_in "$inspector" cell "$1" "$2"
  click_in "$inspector" button "$1" "$2"
}

# The connection string, built for the example's database file.
choose Conn
open_row Conn ConnectionString
dialog=$(await 'Connection String')
xdotool windowfocus --sync "$dialog"
xdotool key alt+c  # "Use Connection String"
pause
xdotool key alt+u  # "Build..."
step="building the connection string"
builder=$(await 'Connection String Builder')
xdotool windowfocus --sync "$builder"
# The provider comes first; SQLite is offered first.
xdotool key Tab
xdotool type --delay 20 "$database"
xdotool key Return
gone 'Connection String Builder'
no_error
xdotool windowfocus --sync "$dialog"
xdotool key alt+c  # back in the string's line, where Return is OK
pause
xdotool key Return
gone 'Connection String'
no_error

# Every field of the table.
choose Books
open_row Books Fields
fields=$(await 'Fields')
step="adding the fields"
click_in "$fields" fields Add_Field
add=$(await 'Add Fields')
xdotool windowfocus --sync "$add"
xdotool key ctrl+a Return
gone 'Add Fields'
no_error
import -window root "$work/fields.png"
xdotool windowfocus --sync "$fields"
xdotool key Escape
gone 'Fields'

# The table opened: True from the Active row's list.
step="opening the table"
click_in "$inspector" cell Books Active
xdotool key alt+Down
pause
xdotool key Down Return
pause
no_error

# Two columns: one typed in "DBGrid Column", one picked from the fields.
choose Grid
open_row Grid Columns
columns=$(await 'DBGrid Columns')
step="adding a column"
click_in "$columns" columns Add
column=$(await 'DBGrid Column')
xdotool windowfocus --sync "$column"
# Title, Title Color, then Data Field; Return from the Color list is OK.
xdotool type --delay 30 'Book title'
xdotool key Tab Tab
xdotool type --delay 60 'title'
xdotool key Tab Tab
pause
xdotool key Return
gone 'DBGrid Column'
step="selecting and adding a column"
click_in "$columns" columns Select_and_Add
add=$(await 'Add Columns')
xdotool windowfocus --sync "$add"
xdotool type --delay 60 'author'
xdotool key space Return
gone 'Add Columns'
no_error
import -window root "$work/columns.png"
xdotool windowfocus --sync "$columns"
xdotool key Escape
gone 'DBGrid Columns'

step="saving"
xdotool windowfocus --sync "$window"
pause
xdotool key ctrl+s
sleep 1
no_error
xdotool key ctrl+alt+e
e2e_await_exit
INNER

MARDELLE_SYSTEM_DIR=$site/system QT_QPA_PLATFORM=xcb \
  e2e_xvfb_run "-screen 0 1280x1024x24 -dpi 96" \
  bash "$work/session.sh" "$designer" "$work" "$site/data/example.db" "${inspector_size[@]}"

if [[ $(sha256sum "$page") == "$before" ]]; then
  echo "editors-e2e: the page was not saved (see $work/columns.png)" >&2
  exit 1
fi

# The saved page in the browser.
e2e_start_server "$server" "$site/system" "$work/server.log" "$port"
e2e_dump_dom "http://127.0.0.1:$port/" "$work/page.html" "$work/chromium.log"

# The grid's titles and rows: the two columns over the example's books, each
# book's title beside its author.
python3 - "$work/page.html" <<'CHECK'
import sys
from html.parser import HTMLParser

class Grid(HTMLParser):
    def __init__(self):
        super().__init__()
        self.depth = 0        # inside the grid's element when > 0
        self.titles, self.rows, self.cell = [], [], None
    def handle_starttag(self, tag, attrs):
        if self.depth:
            self.depth += tag not in ("br", "img", "input")
        elif (dict(attrs).get("id") or "").lower() == "grid":
            self.depth = 1
            return
        if not self.depth:
            return
        if tag == "tr":
            self.rows.append([])
        elif tag in ("th", "td"):
            self.cell = ""
    def handle_endtag(self, tag):
        if not self.depth:
            return
        if tag in ("th", "td") and self.cell is not None:
            (self.titles if tag == "th" else self.rows[-1]).append(self.cell.strip())
            self.cell = None
        self.depth -= 1
    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data

grid = Grid()
grid.feed(open(sys.argv[1], encoding="utf-8").read())
rows = [r for r in grid.rows if r]
authors = ["Ada", "Basil", "Cora", "Dmitri"]
problems = []
if grid.titles != ["Book title", "author"]:
    problems.append("the grid's titles are %r, not ['Book title', 'author']" % grid.titles)
if not rows:
    problems.append("the grid shows no rows")
for row in rows:
    number = row[0][5:] if len(row) == 2 and row[0].startswith("Book ") else ""
    if not number.isdigit() or row[1] != authors[int(number) % 4]:
        problems.append("the row %r is no book beside its author" % row)
        break
if problems:
    for p in problems:
        print("editors-e2e: " + p + " (see " + sys.argv[1] + ")", file=sys.stderr)
    sys.exit(1)
print("editors-e2e: the grid shows %d books under %s" % (len(rows), grid.titles))
CHECK
echo "editors-e2e: passed; screenshots in $work"
