#!/usr/bin/env bash
# Runs every test: host unit tests (CTest) plain and under sanitizers, short fuzz runs, UI unit tests
# (Vitest), end-to-end tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

status=0
echo "== host tests"
(cd build && ctest --output-on-failure -j"$(nproc)") || status=1
echo "== sanitizer suites"
scripts/sanitize.sh || status=1
echo "== fuzzing, a short pass per target"
scripts/fuzz.sh "${TORVO_FUZZ_SECONDS:-30}" || status=1
echo "== UI tests"
npx vitest run || status=1
# Before the end-to-end tests, so that their runner's summary closes the output.
echo "== package"
scripts/check-package.sh || status=1
if [ -x tests/e2e/run.sh ]; then
  echo "== end-to-end tests"
  tests/e2e/run.sh || status=1
fi
exit $status
