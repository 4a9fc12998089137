#!/usr/bin/env bash
# Runs a cross-built program under wine in the build tree's own prefix, the
# folder given first. The prefix is made on first use with a home of its own,
# so its Desktop and Documents lead into the build tree, never the user's home.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
# Wine reads Unix file names in the locale's character set: Japanese names
# need a UTF-8 one.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
# No menu entries written into the home, no prompts to fetch Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      HOME=$WINEPREFIX/home
      mkdir -p "$HOME"
      HOME=$HOME wine wineboot --init
      HOME=$HOME wineserver --wait
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
