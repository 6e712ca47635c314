#!/usr/bin/env bash
# A new user's first start of the real designer on a virtual display, with a
# system folder that does not exist yet and a program folder of its own. The
# first show's message comes before the question whether to start the preview
# server; Pages > New makes and saves a page at once in the Pages folder
# beside the program; "Preview by other server" on a desktop whose browser
# cannot start shows a message (the address to open by hand). Each message
# must say its words exactly: the box's picture is compared with that of the
# designer's box saying them, made on the same display.
# Screenshots and the log stay in BUILD_DIR/first-start-e2e.
# Usage: tests/designer/app/first_start_e2e.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
probe=$build/tests/designer/editing/designer_layout_probe
boxes=$build/tests/designer/app/message_box_picture
E2E_NAME=first-start-e2e
source "$root/tests/designer/e2e_lib.sh"
e2e_need_tools Xvfb xdotool import compare
e2e_need_bins "$build/src/designer/app/mardelle-designer" "$probe" "$boxes"

out=$build/first-start-e2e
work=$out/work
e2e_fresh_dir "$out" "$work/app" "$work/bin"
# The program alone in its folder, as an installed copy would be.
cp "$build/src/designer/app/mardelle-designer" "$build/src/designer/app/Mardelle.html" "$work/app/"
system=$work/home/mysite/system

# A desktop whose browser cannot start: xdg-open writes the address down and
# ends as it does when the program it ran failed.
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.txt"
exit 4
EOF
chmod 755 "$work/bin/xdg-open"

cat >"$work/session.sh" <<'INNER'
set -euo pipefail
source "$E2E_LIB"
designer=$1 probe=$2 work=$3 out=$4 boxes=$5
E2E_FAILED_SHOT=$out/failed.png
pause() { sleep 0.4; }
visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# Answers the box titled $1 with the key $2 and waits until it is gone.
answer() {
  local box
  box=$(e2e_window_named "$1" 20)
  [[ -n $box ]] || e2e_fail "no \"$1\" box appeared"
  xdotool windowfocus --sync "$box" key "$2"
  for _ in $(seq 1 50); do visible "$1" || return 0; sleep 0.1; done
  e2e_fail "the \"$1\" box stayed open"
}

e2e_start_designer "$out/designer.log"
window=$(e2e_window_named Mardelle)
[[ -n $window ]] || e2e_fail "no window appeared"
# The first show says no page is the default yet; the start question waits.
box=$(e2e_window_named Error 20)
[[ -n $box ]] || e2e_fail "the first start showed no message"
sleep 1
! visible 'Mardelle - Start server' || e2e_fail "the start question came over the first show's message"
import -window root "$out/first-message.png"
import -window "$box" "$out/first-message-box.png"
answer Error Return
answer 'Mardelle - Start server' Escape

eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
QT_QPA_PLATFORM=offscreen "$probe" "$WIDTH" "$HEIGHT" >"$work/layout.txt" 2>"$work/probe.log"
read -r mx my < <(awk '$1 == "menu" && $2 == "Pages" { print $(NF-1), $NF }' "$work/layout.txt")
[[ -n $mx ]] || e2e_fail "no Pages menu"
# Pages > New...: after "Preview" and a separator.
xdotool windowfocus --sync "$window"
xdotool mousemove $((X + mx)) $((Y + my)) click 1
pause
xdotool key Down Down Return
dialog=$(e2e_window_named 'New Page' 10)
[[ -n $dialog ]] || e2e_fail "Pages > New showed no \"New Page\" dialog"
xdotool windowfocus --sync "$dialog" type --delay 30 Welcome
xdotool key Return
sleep 1
visible Error && e2e_fail "Pages > New failed (see $out/failed.png)"
xdotool windowfocus --sync "$window" key ctrl+s
pause
import -window root "$out/new-page.png"

# "Preview by other server": keep the default as it is, then the desktop fails.
xdotool key ctrl+alt+p
answer Confirm n
box=$(e2e_window_named Error 20)
[[ -n $box ]] || e2e_fail "a browser that could not start was not reported"
import -window root "$out/no-browser.png"
import -window "$box" "$out/no-browser-box.png"
answer Error Return

xdotool windowfocus --sync "$window" key ctrl+alt+e
e2e_await_exit

# What each box said: its picture is the one of a box saying the expected
# words, made on the same display.
says() {
  local shown=$1 kind=$2 text=$3 expected=${1%.png}-expected.png differ
  "$boxes" "$expected" "$kind" Error "$text" 2>>"$out/boxes.log" || e2e_fail "no picture of the expected box"
  differ=$(compare -metric AE "$shown" "$expected" null: 2>&1 || true)
  [[ $differ == 0 ]] || e2e_fail "$(basename "$shown") does not say \"$text\" ($differ pixels differ; see $expected)"
}
says "$out/first-message-box.png" information "Load Default Page Error

No page is the default yet: \"$work/app/Pages/DefaultPage.ini\" is missing or empty. Pages > Set Default Page makes the chosen page the default."
says "$out/no-browser-box.png" warning "The desktop could not open the address (xdg-open: the program meant to open it failed).

Open it by hand in a browser:
$(cat "$work/opened.txt")"
INNER

PATH="$work/bin:$PATH" HOME=$work/home MARDELLE_SYSTEM_DIR=$system QT_QPA_PLATFORM=xcb \
  e2e_xvfb_run "-screen 0 1280x1024x24 -dpi 96" bash "$work/session.sh" "$work/app/mardelle-designer" \
  "$probe" "$work" "$out" "$boxes"

fail() { echo "first-start-e2e: $1" >&2; exit 1; }
[[ -f $system/MardServer.ini ]] || fail "no settings file in the new system folder"
[[ -s $work/app/Pages/Welcome.pag ]] || fail "the new page was not saved in the Pages folder beside the program"
[[ $(cat "$work/opened.txt" 2>/dev/null) == http://*/ ]] || fail "the launch address was not handed to the desktop"
grep -q "created the pages folder $work/app/Pages" "$out/designer.log" || fail "the log does not name the pages folder made"
echo "first-start-e2e: passed; screenshots in $out"
