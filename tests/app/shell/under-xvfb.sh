#!/bin/sh
# Runs one program test under a virtual X server of its own (xvfb-run -a finds a free display), so
# that the tests run side by side. Listing the tests needs no server: that runs at build time.
for arg; do
  [ "$arg" = --gtest_list_tests ] && exec "$@"
done
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "[  SKIPPED ] xvfb-run is not installed (Debian xvfb, xauth): no program test under a virtual X server"
  exit 0
fi
# The screen is the size the tests measure the window at: the program fills the screen it starts on.
# The program's leaks are checked in-process on the headless window; X11 leaves blocks at exit that
# LeakSanitizer reports without a name. Any other sanitizer error still fails the exit status.
exec xvfb-run -a -s "-screen 0 1200x760x24" env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "$@"
