#!/usr/bin/env bash
# Runs the real designer on a virtual display through preview and deployment:
# the start question starts the preview server, a label is placed on a page
# that is not the default, "Preview(Stand Alone)" makes it the default and
# saves it, and the address the designer hands to the desktop is loaded in
# headless Chromium, which must show that page. Then "Deploy..." from the
# Server menu fills a deployment folder, Apache httpd is started with the
# MardDSO.so deployed there, "Preview by other server" hands over the launch
# address, and Chromium must show the same page through Apache.
# The desktop's URL handler is a stand-in that only writes the address down.
# Screenshots and logs stay in BUILD_DIR/preview-e2e.
# Usage: tests/designer/preview/preview_e2e.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
appdir=$build/src/designer/app
designer=$appdir/mardelle-designer
tools=$build/tests/designer/editing
apache=/usr/sbin/apache2
apache_modules=/usr/lib/apache2/modules
E2E_NAME=preview-e2e
source "$root/tests/designer/e2e_lib.sh"
e2e_need_tools Xvfb xdotool import setsid /usr/bin/chromium "$apache"
e2e_need_bins "$designer" "$tools/blank_pages" "$tools/designer_layout_probe" "$tools/page_dump"
for file in "$appdir/MardDSO.so" "$appdir/MardIIS.so" "$apache_modules/mod_mpm_event.so" "$apache_modules/mod_authz_core.so"; do
  [[ -f $file ]] || { echo "preview-e2e: $file is missing: build the project / install apache2" >&2; exit 1; }
done
# Inside a sandbox the desktop hands addresses to a portal, not to xdg-open.
if [[ -e /.flatpak-info || -n ${SNAP:-} ]]; then
  echo "preview-e2e: cannot capture opened addresses inside a flatpak or snap sandbox" >&2
  exit 1
fi

out=$build/preview-e2e
e2e_fresh_dir "$out"
# Apache's children run as www-data: the site lives where every user can read it.
work=$(mktemp -d /tmp/mardelle-preview-e2e.XXXXXX)
chmod 755 "$work"

port=$(e2e_free_port)
apache_port=$(e2e_free_port)
while [[ $apache_port == "$port" ]]; do apache_port=$(e2e_free_port); done

mkdir -p "$work/system" "$work/pages" "$work/deploy" "$work/apache" "$work/bin"
"$tools/blank_pages" "$work/pages" Home Orders
# The settings file as the designer writes it, with this run's folders and ports.
printf '%s\r\n' "AppName=Mardelle" "Description=Mardelle Server Application" "SessionTimeout=10" \
  "SessionTrackingMethod=URL" "BoundIP=127.0.0.1" "ExecCmd=" "HistoryEnabled=False" "StartCmd=" \
  "PagesDir=$work/pages" "" "Port=$port" "" "LaunchURL for preview:" "LaunchURL=http://127.0.0.1:$apache_port/" "" \
  "DeploymentPath for deployment" "DeploymentPath=$work/deploy" >"$work/system/MardServer.ini"

# The desktop's URL handler: Qt runs the first xdg-open on PATH (BROWSER only
# when there is none). This one writes the address down, a line per call.
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.txt"
EOF
chmod 755 "$work/bin/xdg-open"

# Apache runs in a process group of its own: SIGTERM, then the whole group.
stop_apache() {
  [[ -f $work/apache.pid ]] || return 0
  local pid
  pid=$(<"$work/apache.pid")
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "-$pid" 2>/dev/null || true
  rm -f "$work/apache.pid"
}
# Stops whatever the run started, also when it fails half way.
cleanup() {
  local status=$?
  stop_apache
  if [[ -f $work/designer.pid ]]; then kill -KILL "$(<"$work/designer.pid")" 2>/dev/null || true; fi
  cp -r "$work"/*.log "$work"/*.html "$work"/*.txt "$work/apache/error.log" "$out/" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The part that runs inside the virtual display.
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
source "$E2E_LIB"
designer=$1 probe=$2 work=$3 out=$4 port=$5 apache_port=$6 apache=$7 apache_modules=$8
preview_url=http://127.0.0.1:$port
launch_url=http://127.0.0.1:$apache_port/
E2E_FAILED_SHOT=$out/failed.png
pause() { sleep 0.4; }
# Waits until the window $1 is gone (a message box answered).
gone() {
  for _ in $(seq 1 50); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  e2e_fail "the window $1 stayed open"
}
# Answers the message box titled $1 with the key $2.
answer() {
  local box
  box=$(e2e_window_named "$1" 20) || true
  [[ -n $box ]] || e2e_fail "no \"$1\" message box appeared"
  xdotool windowfocus --sync "$box" key "$2"
  gone "$box"
}
# The Nth address the designer handed to the desktop, waiting up to 10 s.
opened() {
  for _ in $(seq 1 100); do
    if [[ -f $work/opened.txt ]] && (($(wc -l <"$work/opened.txt") >= $1)); then
      sed -n "$1p" "$work/opened.txt"
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the designer opened no address (call $1)"
}
# Loads an address in headless Chromium and checks it shows the Orders page
# with the label placed in the designer.
shows_page() {
  local url=$1 dom=$work/$2.html
  e2e_dump_dom "$url" "$dom" "$work/chromium-$2.log" --user-data-dir="$work/chromium-$2" ||
    e2e_fail "Chromium could not load $url"
  grep -q '<title>Orders</title>' "$dom" || e2e_fail "$url does not show the Orders page (see $out/$2.html)"
  grep -q 'Label1' "$dom" || e2e_fail "$url does not show the placed label (see $out/$2.html)"
}

e2e_start_designer "$work/designer.log"
echo "$pid" >"$work/designer.pid"
# The start question: Return presses "Start server".
e2e_main_window Return
started=$(date +%s%N)
for _ in $(seq 1 100); do e2e_answers "$port" && break; sleep 0.05; done
e2e_answers "$port" || e2e_fail "the preview server does not listen on port $port"
echo "preview-e2e: the preview server answered $((($(date +%s%N) - started) / 1000000)) ms after Start server"
e2e_inspector_aside
sleep 2  # the first show opens the default page after the window is mapped
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
QT_QPA_PLATFORM=offscreen "$probe" "$WIDTH" "$HEIGHT" >"$work/layout.txt"
spot() { awk -v k="$1" -v c="${2:-}" '$1 == k && (c == "" || $2 == c) { print $(NF-1), $NF }' "$work/layout.txt"; }
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; pause; }

# Orders from the "Current Page" box, then a label on it.
read -r cx cy < <(spot combo)
click_at "$cx" "$cy"
xdotool type Orders; xdotool key Return; sleep 1
read -r px py < <(spot palette 1)
[[ -n $px ]] || e2e_fail "no palette button for labels"
click_at "$px" "$py"
read -r sx sy < <(spot surface)
click_at $((sx + 40)) $((sy + 40))

# "Preview(Stand Alone)": make Orders the default page, save it.
xdotool key ctrl+p
answer Confirm y  # "Set Current Page Default?"
answer Confirm y  # "Save Changes to File?"
got=$(opened 1)
[[ ${got%/} == "$preview_url" ]] || e2e_fail "the designer opened $got instead of $preview_url"
shows_page "$got" preview
import -window root "$out/preview.png"

# "Deploy..." is the Server menu's last entry.
read -r mx my < <(spot menu Server)
[[ -n $mx ]] || e2e_fail "no Server menu"
xdotool windowfocus --sync "$window"
click_at "$mx" "$my"
xdotool key Up Return
box=$(e2e_window_named Deploy 20) || true
[[ -n $box ]] || e2e_fail "Deploy... showed no message"
import -window root "$out/deployed.png"
xdotool windowfocus --sync "$box" key Return
gone "$box"
for module in MardDSO.so MardIIS.so; do
  cmp -s "$work/deploy/$module" "$(dirname "$designer")/$module" ||
    e2e_fail "$module was not deployed (see $out/deployed.png)"
done
[[ -d $work/deploy/files ]] || e2e_fail "the deployment has no files folder (see $out/deployed.png)"

# Apache httpd with the deployed module, its children as www-data when root.
cp "$apache" "$work/apache/apache2"  # a failed start's ".err" lands beside it
{
  echo "ServerRoot $work/apache"
  echo "Listen 127.0.0.1:$apache_port"
  echo "LoadModule mpm_event_module $apache_modules/mod_mpm_event.so"
  echo "LoadModule authz_core_module $apache_modules/mod_authz_core.so"
  echo "LoadModule IWDSOProject_module $work/deploy/MardDSO.so"
  echo "ServerName localhost"
  echo "PidFile $work/apache/httpd.pid"
  echo "ErrorLog $work/apache/error.log"
  echo "LogLevel info"
  echo "GracefulShutdownTimeout 5"
  # Every session lives in the one child process.
  echo "ServerLimit 1"; echo "StartServers 1"; echo "ThreadsPerChild 16"; echo "MaxRequestWorkers 16"
  echo "MinSpareThreads 1"; echo "MaxSpareThreads 16"
  if ((EUID == 0)); then echo "User www-data"; echo "Group www-data"; fi
  echo "<Location />"; echo "  SetHandler marddso-handler"; echo "</Location>"
} >"$work/apache/httpd.conf"
chmod -R a+rwX "$work/system" "$work/pages" "$work/apache"
setsid "$work/apache/apache2" -f "$work/apache/httpd.conf" -DFOREGROUND >"$work/apache.log" 2>&1 &
echo "$!" >"$work/apache.pid"
e2e_wait_port "$apache_port" 150 || e2e_fail "Apache does not listen on port $apache_port (see $out/error.log)"

# "Preview by other server": the page is the saved default already.
xdotool windowfocus --sync "$window"
xdotool key ctrl+alt+p
got=$(opened 2)
[[ $got == "$launch_url" ]] || e2e_fail "the designer opened $got instead of $launch_url"
shows_page "$got" apache

# Exit, stopping the running preview server.
xdotool windowfocus --sync "$window"
xdotool key ctrl+alt+e
answer Exit y  # "The server is running, stop the server and exit?"
e2e_await_exit
rm "$work/designer.pid"
INNER

PATH="$work/bin:$PATH" BROWSER=$work/bin/xdg-open MARDELLE_SYSTEM_DIR=$work/system QT_QPA_PLATFORM=xcb \
  e2e_xvfb_run "-screen 0 1280x1024x24 -dpi 96" bash "$work/session.sh" "$designer" \
  "$tools/designer_layout_probe" "$work" "$out" "$port" "$apache_port" "$apache" "$apache_modules"

stop_apache

# Nothing the designer saved is lost on the way: the default page and the label.
[[ $(head -n 1 "$work/pages/DefaultPage.ini" | tr -d '\r') == Orders.pag ]] ||
  { echo "preview-e2e: Orders is not the saved default page" >&2; exit 1; }
objects=$("$tools/page_dump" "$work/pages/Orders.pag")
[[ $objects == *" Label1 40 40 "* ]] ||
  { echo "preview-e2e: the saved Orders page lacks the placed label" >&2; exit 1; }
if grep -E 'Segmentation fault|exit signal' "$work/apache/error.log" >&2; then
  echo "preview-e2e: an Apache child crashed (see $out/error.log)" >&2
  exit 1
fi
echo "preview-e2e: passed; screenshots in $out"
