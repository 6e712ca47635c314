#!/usr/bin/env sh
# Stands in for a test program that could not be built here: says why, and
# counts as skipped (exit 77), or fails where the run must be whole (CI set).
# Usage: missing_program.sh PROGRAM REASON
echo "$1 is not built: $2 (scripts/install-deps.sh)"
case "${CI:-}" in
  "" | 0 | false) exit 77 ;;
  *) exit 1 ;;
esac
