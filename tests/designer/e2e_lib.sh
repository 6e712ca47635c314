# Steps every end-to-end script of the designer repeats, sourced by the
# script and again by the session it runs inside the virtual display (that
# session finds this file through E2E_LIB). E2E_NAME starts every message;
# E2E_FAILED_SHOT, when set, is where a failing session leaves a screenshot.
E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
export E2E_LIB E2E_NAME

e2e_say() { echo "$E2E_NAME: $*" >&2; }

# Commands the run needs from the machine, then programs it needs from the build.
e2e_need_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { e2e_say "$tool is missing: run scripts/install-deps.sh"; exit 1; }
  done
}
e2e_need_bins() {
  local bin
  for bin; do
    [[ -x $bin ]] || { e2e_say "$bin is missing: build the project first"; exit 1; }
  done
}

# An empty work folder (and the folders named after it), whatever the last run left.
e2e_fresh_dir() { rm -rf "$1"; mkdir -p "$@"; }

e2e_free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
e2e_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# Waits up to tries tenths of a second (5 s unless given) for a listener on the port.
e2e_wait_port() {
  for _ in $(seq 1 "${2:-50}"); do e2e_answers "$1" && return 0; sleep 0.1; done
  return 1
}

# The stand-alone server (its program, the site's system folder, its log),
# stopped when the script ends; waits until the port answers.
e2e_start_server() {
  MARDELLE_SYSTEM_DIR=$2 "$1" >"$3" 2>&1 &
  e2e_server_pid=$!
  trap 'kill "$e2e_server_pid" 2>/dev/null || true' EXIT
  e2e_wait_port "$4" || true
}

# The page at the address as headless Chromium builds it, into the file;
# Chromium's own output goes to the log. Further arguments go to Chromium.
e2e_dump_dom() {
  local url=$1 dom=$2 log=$3
  shift 3
  timeout 60 /usr/bin/chromium --headless --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --no-first-run "$@" --dump-dom "$url" >"$dom" 2>"$log"
}

# Runs the command on a virtual display of its own; the screen options (one
# word list, such as "-screen 0 1280x1024x24 -dpi 96") go to Xvfb. A number
# is taken only when no lock file and no socket names it: a server started
# from another /tmp on the same network shows only its abstract socket, which
# clients try first, so xvfb-run -a could give two runs the same display. The
# display counts as started once this run's client is let in with the run's
# own cookie, which no other server takes; otherwise the next number is tried. The display is stopped when the command ends; the
# status is the command's.
e2e_xvfb_run() {
  local options=$1 dir xvfb number= status=0 n tries=0
  shift
  dir=$(mktemp -d)
  local cookie
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # Runs started together start from numbers of their own.
  n=$((100 + RANDOM % 800))
  while [[ -z $number ]] && ((tries < 10)); do
    n=$((n + 1))
    if [[ -e /tmp/.X$n-lock ]] || grep -aq "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; then continue; fi
    tries=$((tries + 1))
    : >"$dir/auth"
    xauth -f "$dir/auth" add ":$n" . "$cookie" 2>/dev/null
    # Only the abstract socket: it is bound or refused at once and goes with
    # its server, while a socket file can be unlinked by a server of the same
    # number that is ending, leaving the new one unreachable. Without -noreset
    # the server starts over when its last client leaves, and a client that
    # connects meanwhile (the program, just after the check below) is refused.
    # shellcheck disable=SC2086 # the options are a word list
    Xvfb ":$n" -auth "$dir/auth" -nolisten tcp -nolisten unix -noreset $options 2>"$dir/xvfb.log" &
    xvfb=$!
    for _ in $(seq 1 150); do
      if DISPLAY=:$n XAUTHORITY=$dir/auth xdotool getdisplaygeometry >/dev/null 2>&1; then
        number=$n
        break
      fi
      # A server that ended lost the number to another one.
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    if [[ -z $number ]]; then
      kill "$xvfb" 2>/dev/null || true
      wait "$xvfb" 2>/dev/null || true
    fi
  done
  if [[ -z $number ]]; then
    e2e_say "no virtual display could be started: $(cat "$dir/xvfb.log")"
    rm -rf "$dir"
    return 1
  fi
  DISPLAY=:$number XAUTHORITY=$dir/auth "$@" || status=$?
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$dir"
  return "$status"
}

# --- inside the virtual display ---

# Says why, keeps the screen, stops the designer ($pid) and ends the session.
e2e_fail() {
  if [[ -n ${E2E_FAILED_SHOT:-} ]]; then
    e2e_say "$1 (see $E2E_FAILED_SHOT)"
    import -window root "$E2E_FAILED_SHOT" || true
  else
    e2e_say "$1"
  fi
  if [[ -n ${pid:-} ]]; then kill "$pid" 2>/dev/null || true; fi
  exit 1
}

# Starts the designer ($designer) with its output in the log; its process is $pid.
e2e_start_designer() {
  "$designer" >"$1" 2>&1 &
  pid=$!
}

# The id of a visible top-level window of exactly that title, waited for
# (30 s unless given); empty when none came. Asked again and again: a search
# fails outright when a window it looks at goes meanwhile (a window manager
# taking a new window in does that).
e2e_window_named() {
  local deadline=$((SECONDS + ${2:-30})) id
  while ((SECONDS <= deadline)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
}

# The designer's main window ($window), then its question whether to start
# the preview server answered with the key (Escape declines, Return starts).
e2e_main_window() {
  window=$(e2e_window_named Mardelle)
  [[ -n $window ]] || e2e_fail "no window appeared"
  local prompt
  prompt=$(e2e_window_named 'Mardelle - Start server')
  [[ -n $prompt ]] || e2e_fail "the designer did not offer to start its preview server"
  xdotool windowfocus --sync "$prompt" key "$1"
}

# The inspector, which the designer shows at start over the left part of the
# page, moved to the right of the screen, out of the way of clicks on the page.
e2e_inspector_aside() {
  local inspector
  inspector=$(e2e_window_named 'Object Inspector' 10)
  [[ -n $inspector ]] || e2e_fail "the inspector did not appear at start"
  xdotool windowmove --sync "$inspector" "${1:-960}" "${2:-120}"
  xdotool windowfocus --sync "$window"
}

# Waits up to 10 s for the designer to end after Exit, and for a clean end.
e2e_await_exit() {
  for _ in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  if kill -0 "$pid" 2>/dev/null; then e2e_fail "Exit did not close the designer (a message box?)"; fi
  local status=0
  wait "$pid" || status=$?
  ((status == 0)) || e2e_fail "the designer ended with status $status"
}
