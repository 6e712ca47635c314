#!/usr/bin/env bash
# Memory of a host while clients promise bodies they never send: starts the
# host on a free loopback port with the README's worker settings (Apache) or
# its defaults, opens CONNECTIONS connections that each send a POST's headers
# with "Content-Length: 16700000" and no body, holds them HOLD seconds and
# prints the serving process's VmRSS before, at its highest while they are
# held, and its VmHWM.
#
#   bench/load/promised_bodies.sh [apache|extension|standalone] [CONNECTIONS=250] [HOLD=5]
#
# BUILD_DIR picks the build (default build/release, built first unless
# NO_BUILD is set); MODULE names another MardDSO.so or MardIIS.so to load.
# Bounded: at most 1000 connections, 60 s, loopback only.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD_DIR:-$root/build/release}
kind=${1:-apache}
connections=${2:-250}
hold=${3:-5}
(( connections >= 1 && connections <= 1000 )) || { echo "promised_bodies: 1 to 1000 connections" >&2; exit 2; }
(( hold >= 1 && hold <= 60 )) || { echo "promised_bodies: hold 1 to 60 s" >&2; exit 2; }
if [[ -z ${NO_BUILD:-} ]]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build build/release -j3 >/dev/null)
fi
build=$(cd "$build" && pwd)

tmp=$(mktemp -d /tmp/mardelle-promised.XXXXXX)
chmod 755 "$tmp"
pid=
cleanup() {
  if [[ -n $pid ]]; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
mkdir -p "$tmp/pages"
printf 'PagesDir=%s\nPort=%s\nBoundIP=127.0.0.1\n' "$tmp/pages" "$port" >"$tmp/MardServer.ini"
export MARDELLE_SYSTEM_DIR=$tmp

case $kind in
  apache)
    module=${MODULE:-$build/src/hosts/MardDSO.so}
    user=
    if [[ $(id -u) == 0 ]]; then user="User www-data
Group www-data"; fi
    cat >"$tmp/httpd.conf" <<EOF
ServerRoot $tmp
Listen 127.0.0.1:$port
LoadModule mpm_worker_module /usr/lib/apache2/modules/mod_mpm_worker.so
LoadModule authz_core_module /usr/lib/apache2/modules/mod_authz_core.so
LoadModule IWDSOProject_module $module
ServerName localhost
PidFile $tmp/httpd.pid
ErrorLog $tmp/error.log
$user
ServerLimit 1
StartServers 1
ThreadLimit 1024
ThreadsPerChild 1024
MaxRequestWorkers 1024
MinSpareThreads 25
MaxSpareThreads 2048
<Location />
  SetHandler $(basename "${module%.so}" | tr '[:upper:]' '[:lower:]')-handler
</Location>
EOF
    /usr/sbin/apache2 -f "$tmp/httpd.conf" -DFOREGROUND >"$tmp/server.log" 2>&1 </dev/null &
    pid=$!
    ;;
  extension)
    "$build/src/hosts/mardelle-extension-host" "${MODULE:-$build/src/hosts/MardIIS.so}" "$port" >"$tmp/server.log" 2>&1 </dev/null &
    pid=$!
    ;;
  standalone)
    "$build/src/hosts/mardelle-server" >"$tmp/server.log" 2>&1 </dev/null &
    pid=$!
    ;;
  *) echo "promised_bodies: apache, extension or standalone" >&2; exit 2 ;;
esac

for _ in $(seq 100); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2).close()" 2>/dev/null && break
  sleep 0.1
done
# Apache's requests are served by its one child.
served=$pid
if [[ $kind == apache ]]; then
  for _ in $(seq 50); do
    served=$(pgrep -P "$pid" | head -1 || true)
    [[ -n $served ]] && break
    sleep 0.1
  done
fi
[[ -n $served ]] || { echo "promised_bodies: the host did not start:" >&2; cat "$tmp/server.log" >&2; exit 1; }

timeout $((hold + 30)) python3 - "$port" "$connections" "$hold" "$served" <<'EOF'
import socket, sys, time
port, count, hold, served = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]

def status(field):
    with open(f"/proc/{served}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    return 0

def mb(n):
    return f"{n / 1e6:,.1f} MB"

before = status("VmRSS")
head = (f"POST /EXEC HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        f"Content-Length: 16700000\r\n\r\n").encode()
held, sent = [], 0
for _ in range(count):
    s = socket.create_connection(("127.0.0.1", port), 5)
    s.sendall(head)
    sent += len(head)
    held.append(s)
peak = before
until = time.monotonic() + hold
while time.monotonic() < until:
    peak = max(peak, status("VmRSS"))
    time.sleep(0.1)
hwm = status("VmHWM")
for s in held:
    s.close()
print(f"{count} connections, {sent:,} bytes of headers sent, no body; held {hold:g} s")
print(f"VmRSS before {mb(before)}, highest while held {mb(peak)} (+{mb(peak - before)}); VmHWM {mb(hwm)}")
EOF
