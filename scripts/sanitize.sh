#!/usr/bin/env bash
# Builds the host tests with sanitizers and runs them: AddressSanitizer + UndefinedBehaviorSanitizer
# over every suite that needs no display (build-asan/, which also holds the fuzz targets), and
# ThreadSanitizer over the session and bridge suites (build-tsan/). Any report fails the run.
# Usage: scripts/sanitize.sh [address|thread|all]   (default all)
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
jobs="$(nproc)"
supp="$PWD/tests/sanitizers"

# clang 16: libFuzzer, and std::source_location, which clang 14 cannot compile with GCC 12's library.
configure() {  # configure DIR SANITIZER [extra cmake args...]
  local dir="$1" sanitizer="$2"
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
    -DTORVO_SANITIZE="$sanitizer" -DTORVO_BUILD_UI=OFF "$@" >/dev/null
}

status=0
if [ "$which" = all ] || [ "$which" = address ]; then
  echo "== host tests under AddressSanitizer + UndefinedBehaviorSanitizer"
  configure build-asan address -DTORVO_FUZZ=ON
  cmake --build build-asan -j"$jobs" --target test_bridge test_crash test_fullscreen test_gtk test_lib test_paste \
    test_pty test_quick test_update test_assets test_layout test_settings test_util \
    fuzz_page_message fuzz_utf8_output fuzz_update_document fuzz_uri_list fuzz_asset_path
  # The suites that run the shipped executable are left to the plain build, and so are the tests
  # that raise fatal signals on purpose (a division by zero among them, which UBSan stops first).
  (cd build-asan && GTEST_FILTER='-CrashFatal.*' \
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1" \
    LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --output-on-failure -j"$jobs" -E '^(crash_startup|assets_torvo_binary|desktop_install)$') || status=1
fi
if [ "$which" = all ] || [ "$which" = thread ]; then
  echo "== session and bridge tests under ThreadSanitizer"
  configure build-tsan thread
  cmake --build build-tsan -j"$jobs" --target test_pty test_bridge
  (cd build-tsan &&
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp" \
    ctest --output-on-failure -j"$jobs" -R '^(pty|bridge)$') || status=1
fi
exit $status
