#!/usr/bin/env bash
# Opens pages that attack the designer in the real program on a virtual
# display, one run per attack, under /usr/bin/time: queries saved open that
# read without end, queries saved open whose rows come to a gigabyte, a
# query saved open that deletes (both also copied and
# pasted back), queries saved open that sort or materialise 2.4 GB, one on a
# PostgreSQL server that never answers, a label with a caption of 64 MB and
# 256 MB (also shown in the inspector), a page of the largest size, and a page
# whose script, hidden fields (line ends) or title (the page shown in the
# inspector), a memo's lines (line ends, shown in the inspector), or the items
# of a list box (shown in the inspector) and of a combo box (line ends) hold
# 64 MB and 256 MB. Each run must show the
# window and end cleanly, the table of books must keep its 23 rows, and the
# page file must not change by being looked at. Prints one line per attack:
# seconds to the window, the peak resident size and the message shown.
# Each must stay within its limits of time and memory.
# Usage: tests/designer/app/designer_hostile_pages.sh [BUILD_DIR [ATTACK...]]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
# Further arguments name the attacks to run (all when none are named).
only=("${@:2}")
designer=$build/src/designer/app/mardelle-designer
maker=$build/tests/mardelle-make-hostile-pages
E2E_NAME=designer-hostile
source "$root/tests/designer/e2e_lib.sh"
e2e_need_tools Xvfb xdotool import /usr/bin/time sqlite3
e2e_need_bins "$designer" "$maker"

work=$build/designer-hostile
e2e_fresh_dir "$work"

# Inside the virtual display: the window, the message the page gives (if
# any) answered, a screenshot, then Exit. Writes the seconds to the window.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
source "$E2E_LIB"
designer=$1 shot=$2 log=$3 timing=$4 mode=${5:-}
E2E_FAILED_SHOT=${shot%.png}-stuck.png
start=$(date +%s.%N)
/usr/bin/time -v -o "$timing.time" "$designer" >"$log" 2>&1 &
pid=$!
# The page opens while the window is made: a data set it leaves closed is
# reported in a message box first. The seconds run to whichever shows first.
box=
for _ in $(seq 1 600); do
  if [[ -z $box ]]; then
    box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n 1 || true)
    if [[ -n $box ]]; then
      echo "$(date +%s.%N) - $start" | bc >"$timing"
      sleep 0.3
      import -window root "${shot%.png}-message.png"
      xdotool windowfocus --sync "$box" key Return
    fi
  fi
  xdotool search --onlyvisible --name '^Mardelle$' >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || e2e_fail "the designer ended before its window showed"
  sleep 0.05
done
[[ -s $timing ]] || echo "$(date +%s.%N) - $start" | bc >"$timing"
echo "${box:+message}" >"$timing.box"
e2e_main_window Escape
sleep 2
import -window root "$shot"
if [[ $mode == inspect ]]; then
  # The selected object's rows in the inspector.
  asked=$(date +%s.%N)
  xdotool windowfocus --sync "$window" key ctrl+o
  inspector=$(e2e_window_named 'Object Inspector' 60)
  [[ -n $inspector ]] || e2e_fail "the inspector did not appear"
  echo "$(date +%s.%N) - $asked" | bc >"$timing.inspect"
  sleep 1
  import -window root "${shot%.png}-inspector.png"
fi
if [[ $mode == paste ]]; then
  # The page's selected queries copied and pasted back: the paste reopens
  # them as a page load does, and says which it left closed.
  xdotool windowfocus --sync "$window" key ctrl+c
  sleep 0.5
  pasted=$(date +%s.%N)
  xdotool key ctrl+v
  box=$(e2e_window_named Error 20)
  [[ -n $box ]] || e2e_fail "pasting the queries gave no message"
  echo "$(date +%s.%N) - $pasted" | bc >"$timing.paste"
  import -window root "${shot%.png}-paste.png"
  xdotool windowfocus --sync "$box" key Return
  sleep 0.5
fi
xdotool windowfocus --sync "$window" key ctrl+alt+e
if [[ $mode == paste ]]; then
  # The pasted copies are not saved.
  ask=$(e2e_window_named Exit 10)
  [[ -n $ask ]] || e2e_fail "Exit did not ask about the changed page"
  xdotool windowfocus --sync "$ask" key n
fi
e2e_await_exit
INNER

books() { sqlite3 "$1/data/shop.db" 'SELECT count(*) FROM books'; }

# run NAME SECONDS MB [paste|inspect] KIND [MB]: the attack, and the most it
# may take to the window and at its peak (docs/reliability.md states both
# limits beside each attack's figures; they leave room for a debug build on a
# busy machine).
run() {
  local name=$1 most_seconds=$2 most_mb=$3 mode=
  shift 3
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $name "* ]]; then return 0; fi
  if [[ $1 == paste || $1 == inspect ]]; then
    mode=$1
    shift
  fi
  local site=$work/$name
  "$maker" "$site" "$@"
  local page=$site/pages/Hostile.pag before
  before=$(sha256sum "$page")
  rm -f "$work/$name.timing"
  MARDELLE_SYSTEM_DIR=$site/system QT_QPA_PLATFORM=xcb \
    e2e_xvfb_run "-screen 0 1280x1024x24" bash "$work/session.sh" "$designer" "$work/$name.png" \
    "$work/$name.log" "$work/$name.timing" "$mode"
  if [[ $(sha256sum "$page") != "$before" ]]; then
    e2e_say "$name: showing the page changed its file"
    exit 1
  fi
  if [[ $(books "$site") != 23 ]]; then
    e2e_say "$name: the table of books lost rows"
    exit 1
  fi
  local rss seconds
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/$name.timing.time")
  seconds=$(cat "$work/$name.timing")
  printf '%s: window after %.2f s, peak %d MB, %s%s\n' "$name" "$seconds" $((rss / 1024)) \
    "$(if [[ -s $work/$name.timing.box && $(cat "$work/$name.timing.box") == message ]]; then echo "a message"; else echo "no message"; fi)" \
    "$(case $mode in
      paste) printf ', paste answered after %.2f s' "$(cat "$work/$name.timing.paste")" ;;
      inspect) printf ', inspector after %.2f s' "$(cat "$work/$name.timing.inspect")" ;;
    esac)"
  if (($(echo "$seconds > $most_seconds" | bc))); then
    e2e_say "$name: the window came after $seconds s, more than $most_seconds s"
    exit 1
  fi
  if ((rss / 1024 > most_mb)); then
    e2e_say "$name: the peak was $((rss / 1024)) MB, more than $most_mb MB"
    exit 1
  fi
}

# Limits: time to the window (s), peak (MB).
run endless 5 150 paste endless
run bulky 5 250 bulky
run delete 5 150 paste delete
run sort 5 400 sort
run materialized 5 400 materialized
# A listener that accepts connections and never answers them.
silent_port=$(e2e_free_port)
python3 -c 'import socket, sys, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(16); time.sleep(600)' "$silent_port" &
silent_pid=$!
trap 'kill "$silent_pid" 2>/dev/null || true' EXIT
run silent 5 150 silent "$silent_port"
kill "$silent_pid" 2>/dev/null || true
run caption64 5 400 inspect caption 64
run caption256 10 1300 inspect caption 256
run huge 5 250 huge
run javascript64 5 400 javascript 64
run javascript256 10 1300 javascript 256
run hidden64 5 400 hidden 64
run hidden256 10 1300 hidden 256
run title64 5 400 inspect title 64
run title256 10 1300 inspect title 256
run memo64 5 400 inspect memo 64
run memo256 10 1300 inspect memo 256
run items64 5 400 inspect items 64
run items256 10 1300 inspect items 256
echo "designer-hostile: passed"
