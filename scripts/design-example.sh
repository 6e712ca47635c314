#!/usr/bin/env bash
# Opens the designer on the example application's pages (build/example),
# building and installing what it needs first. Without a display it says so
# and serves the example with the stand-alone server instead.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "design-example: no display here (DISPLAY and WAYLAND_DISPLAY are empty), so the designer cannot open: serving the example application instead"
  exec bash scripts/serve-example.sh
fi

bash scripts/install-deps.sh
cmake --preset release
cmake --build build/release -j"$(nproc)" --target mardelle-designer mardelle-make-example

example=$root/build/example
# The preview server takes a port of its own, so that scripts/serve-example.sh
# (5555) serves the example beside it.
build/release/examples/mardelle-make-example "$example" --port 5556

echo "design-example: opening the designer on $example/pages"
export MARDELLE_SYSTEM_DIR=$example/system
exec build/release/src/designer/app/mardelle-designer
