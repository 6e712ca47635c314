#!/usr/bin/env bash
# Runs the browser tests against the binaries of one build folder.
# Usage: e2e/run.sh [BUILD_DIR]   (default: build/debug under the repo root)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build/debug}
if [[ ! -d $build ]]; then
  echo "e2e: build folder $build not found" >&2
  exit 1
fi
build=$(cd "$build" && pwd)

for bin in src/hosts/mardelle-server examples/mardelle-make-example; do
  if [[ ! -x $build/$bin ]]; then
    echo "e2e: $build/$bin is missing: build the project first" >&2
    exit 1
  fi
done
# The module hosts' tests are skipped without their files, and fail with CI set.
outcome=skipped
if [[ -n ${CI:-} ]]; then outcome=failing; fi
for file in "$build/src/hosts/MardDSO.so" /usr/sbin/apache2 \
    "$build/src/hosts/MardIIS.so" "$build/src/hosts/mardelle-extension-host"; do
  if [[ ! -e $file ]]; then
    echo "e2e: $file is missing: the tests of its host will be $outcome" >&2
  fi
done
if [[ ! -x /usr/bin/chromium ]]; then
  echo "e2e: /usr/bin/chromium is missing: run scripts/install-deps.sh" >&2
  exit 1
fi

cd "$here"
if [[ ! -d node_modules/playwright-core ]]; then
  npm ci --no-audit --no-fund
fi

export MARDELLE_BUILD_DIR=$build
exec node --test tests/*.test.js
