#!/usr/bin/env bash
# Whole-server load on loopback: post-back throughput of the stand-alone
# server, Apache httpd with MardDSO and the extension host with MardIIS, next
# to nginx serving the same rendered list page as a static file, and the rate
# of new sessions on the stand-alone server. Prints one table.
#
#   bench/load/run_load.sh                 # builds release first
#   NO_BUILD=1 DURATION=5s bench/load/run_load.sh
#
# Settings (environment): BUILD_DIR (default build/release), DURATION (10s),
# THREADS (4), CONNECTIONS (64), HOSTS ("nginx standalone apache extension"),
# ROUNDS (1: how many times every host is loaded, in turn).
# Everything started here is stopped on exit, also on Ctrl+C or failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD_DIR:-$root/build/release}
duration=${DURATION:-10s}
threads=${THREADS:-4}
connections=${CONNECTIONS:-64}
hosts=${HOSTS:-nginx standalone apache extension}
rounds=${ROUNDS:-1}
here=$root/bench/load

if [[ -z ${NO_BUILD:-} ]]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build build/release -j"$(nproc)" >/dev/null)
fi
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || { echo "run_load: $tool not found (scripts/install-deps.sh)" >&2; exit 1; }
done

tmp=$(mktemp -d /tmp/mardelle-load.XXXXXX)
chmod 755 "$tmp"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits (at most 15 s) until a port answers on loopback.
wait_port() {
  for _ in $(seq 150); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "run_load: nothing answers on port $1" >&2
  return 1
}

# Waits (at most 15 s) for the listening line ("... open http://127.0.0.1:PORT/") of a log; prints PORT.
wait_listening() {
  for _ in $(seq 150); do
    local port
    port=$(grep -o 'open http://127.0.0.1:[0-9]*' "$1" 2>/dev/null | grep -o '[0-9]*$' || true)
    [[ -n $port ]] && { echo "$port"; return 0; }
    sleep 0.1
  done
  echo "run_load: no listening line in $1:" >&2
  cat "$1" >&2
  return 1
}

# A site of its own for each host: the example application.
make_site() {
  "$build/examples/mardelle-make-example" "$tmp/$1" --port 0 >/dev/null
  echo "BoundIP=127.0.0.1" >>"$tmp/$1/system/MardServer.ini"
  if [[ -n ${2:-} ]]; then
    sed -i "s/^SessionTimeout=.*/SessionTimeout=$2/" "$tmp/$1/system/MardServer.ini"
  fi
}

# Runs a command in a process group of its own, so it is stopped with its children.
start() {
  local log=$1
  shift
  setsid "$@" >"$log" 2>&1 </dev/null &
  pids+=($!)
}

# Each start_* sets $port (not run in a subshell, so $pids keeps the process).
start_standalone() {
  MARDELLE_SYSTEM_DIR=$tmp/$1/system start "$tmp/$1.log" "$build/src/hosts/mardelle-server"
  port=$(wait_listening "$tmp/$1.log")
}

start_extension() {
  MARDELLE_SYSTEM_DIR=$tmp/$1/system start "$tmp/$1.log" \
    "$build/src/hosts/mardelle-extension-host" "$build/src/hosts/MardIIS.so" 0
  port=$(wait_listening "$tmp/$1.log")
}

start_apache() {
  local dir=$tmp/$1
  port=$(free_port)
  chmod -R a+rwX "$dir"
  # One child process holds every session; its threads take the connections.
  cat >"$dir/httpd.conf" <<EOF
ServerRoot $dir
Listen 127.0.0.1:$port
LoadModule mpm_event_module /usr/lib/apache2/modules/mod_mpm_event.so
LoadModule authz_core_module /usr/lib/apache2/modules/mod_authz_core.so
LoadModule IWDSOProject_module $build/src/hosts/MardDSO.so
ServerName localhost
PidFile $dir/httpd.pid
ErrorLog $dir/error.log
LogLevel warn
ServerLimit 1
StartServers 1
ThreadsPerChild $connections
MaxRequestWorkers $connections
MinSpareThreads 1
MaxSpareThreads $connections
KeepAlive On
MaxKeepAliveRequests 0
$( ((EUID == 0)) && printf 'User www-data\nGroup www-data\n' )
<Location />
  SetHandler marddso-handler
</Location>
EOF
  MARDELLE_SYSTEM_DIR=$dir/system start "$tmp/$1.log" /usr/sbin/apache2 -f "$dir/httpd.conf" -DFOREGROUND
  wait_port "$port"
}

start_nginx() {
  local dir=$tmp/nginx
  port=$(free_port)
  mkdir -p "$dir/www"
  cp "$tmp/list.html" "$dir/www/index.html"
  chmod -R a+rX "$dir"
  cat >"$dir/nginx.conf" <<EOF
$( ((EUID == 0)) && echo 'user www-data;' )
worker_processes auto;
pid $dir/nginx.pid;
error_log $dir/error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $dir/body;
  proxy_temp_path $dir/proxy;
  fastcgi_temp_path $dir/fastcgi;
  uwsgi_temp_path $dir/uwsgi;
  scgi_temp_path $dir/scgi;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$port;
    root $dir/www;
    location / { default_type "text/html; charset=utf-8"; index index.html; }
  }
}
EOF
  start "$tmp/nginx.log" nginx -c "$dir/nginx.conf" -g 'daemon off;'
  wait_port "$port"
}

# Signs one session in and keeps the list page it gets: the bytes nginx serves.
render_list_page() {
  local base=http://127.0.0.1:$1 page action token
  page=$(curl -s --max-time 5 "$base/")
  action=$(grep -o 'action="[^"]*"' <<<"$page" | cut -d'"' -f2)
  token=$(grep -o 'name="__token" value="[0-9a-f]*"' <<<"$page" | grep -o '[0-9a-f]\{32\}')
  curl -s --max-time 5 -o /dev/null -d "__token=$token&__seq=1&__event=ToLogin" "$base$action"
  curl -s --max-time 5 -o "$tmp/list.html" -d "__token=$token&__seq=2&__event=SignIn&User=reader&Pass=reader" "$base$action"
  grep -q '<title>Books</title>' "$tmp/list.html" || { echo "run_load: could not sign in" >&2; return 1; }
}

# wrk against one URL; the output is kept in $tmp/wrk-<label>.txt.
load() { # label url [wrk args...] [-- script args...]
  local label=$1 url=$2
  shift 2
  local options=() script_args=()
  while (($#)); do
    if [[ $1 == -- ]]; then shift; script_args=(-- "$@"); break; fi
    options+=("$1")
    shift
  done
  local seconds=${duration%s}
  timeout $((seconds + 30)) wrk -t"$threads" -c"$connections" -d"$duration" --latency "${options[@]}" "$url" \
    "${script_args[@]}" >"$tmp/wrk-$label.txt" 2>&1 ||
    { echo "run_load: wrk failed on $label:" >&2; cat "$tmp/wrk-$label.txt" >&2; return 1; }
}

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

rows=()
declare -A rates
row() { # wrk-label shown-label what
  local f=$tmp/wrk-$1.txt rps lat p99 xfer errs extra
  rps=$(awk '/^Requests\/sec/ {print $2}' "$f")
  # The new-session script stops before the session limit and times itself.
  if grep -q 'new sessions/s' "$f"; then rps=$(grep -o '[0-9]* new sessions/s' "$f" | cut -d' ' -f1); fi
  lat=$(awk '$1 == "Latency" {print $2; exit}' "$f")
  p99=$(awk '$1 == "99%" {print $2}' "$f")
  xfer=$(awk '/^Transfer\/sec/ {print $2}' "$f")
  errs=$(grep -E 'Non-2xx|Socket errors' "$f" | tr -s ' ' | paste -sd';' - || true)
  extra=$(grep -E '^sessions' "$f" || true)
  rates[$1]=$rps
  rows+=("$(printf '%-22s %-26s %12s %10s %10s %10s  %s' "$2" "$3" "$rps" "$lat" "$p99" "$xfer" "${errs:-no errors}${extra:+; $extra}")")
}

# The page every static figure serves: a signed-in list page of a stand-alone session.
make_site render
start_standalone render
render_list_page "$port"
bytes=$(wc -c <"$tmp/list.html")

# Every host is started once; each round then loads them one after the other,
# so a host and nginx meet the same state of a shared machine.
declare -A url shown
for host in $hosts; do
  case $host in
    nginx) start_nginx; shown[$host]=nginx ;;
    standalone) make_site standalone; start_standalone standalone; shown[$host]=standalone ;;
    apache) make_site apache; start_apache apache; shown[$host]=apache+MardDSO ;;
    extension) make_site extension; start_extension extension; shown[$host]=extension+MardIIS ;;
    *) echo "run_load: unknown host $host" >&2; exit 1 ;;
  esac
  url[$host]=http://127.0.0.1:$port/
done
ratios=()
for ((round = 1; round <= rounds; round++)); do
  for host in $hosts; do
    label=$host-$round
    if [[ $host == nginx ]]; then
      load "$label" "${url[$host]}"
      row "$label" nginx "static list page, GET"
    else
      load "$label" "${url[$host]}" -s "$here/postback.lua"
      row "$label" "${shown[$host]}" "list post-back"
    fi
  done
  if [[ -n ${rates[nginx-$round]:-} && -n ${rates[standalone-$round]:-} ]]; then
    ratios+=("$(awk -v a="${rates[standalone-$round]}" -v b="${rates[nginx-$round]}" 'BEGIN {printf "%.1f", 100 * a / b}')")
  fi
done

# New sessions: a server of its own, sessions end after one idle minute; the
# script stops short of the server's 50,000 sessions and times itself.
make_site sessions 1
start_standalone sessions
pid=${pids[-1]}
before=$(rss_kb "$pid")
load new-sessions "http://127.0.0.1:$port/" -s "$here/new_session.lua" -- $((48000 / threads))
after=$(rss_kb "$pid")
row new-sessions standalone "GET / (new session)"

echo
echo "$(date -u '+%F %T UTC'), $(nproc) CPUs, wrk -t$threads -c$connections -d$duration, list page $bytes bytes"
printf '%-22s %-26s %12s %10s %10s %10s  %s\n' host load req/s latency p99 transfer/s notes
printf '%s\n' "${rows[@]}"
echo "new-sessions server RSS: ${before} kB before, ${after} kB after"
if ((${#ratios[@]})); then
  median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
  echo "stand-alone post-backs against nginx, per round: ${ratios[*]} % (median $median %)"
fi
