#!/usr/bin/env bash
# Builds Mardelle (release), writes the example pages into build/example and
# serves them with mardelle-server at http://127.0.0.1:$PORT/ (default 5555)
# until Ctrl+C.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
port=${PORT:-5555}
if [[ ! $port =~ ^[0-9]+$ ]] || ((port > 65535)); then
  echo "serve-example: PORT must be a number from 0 to 65535, not '$port'" >&2
  exit 2
fi

bash scripts/install-deps.sh
cmake --preset release
cmake --build build/release -j"$(nproc)"

example=$root/build/example
build/release/examples/mardelle-make-example "$example" --port "$port"

echo "serve-example: serving $example/pages (Ctrl+C stops the server)"
export MARDELLE_SYSTEM_DIR=$example/system
exec build/release/src/hosts/mardelle-server
