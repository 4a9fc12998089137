#!/usr/bin/env bash
# Runs a cross-built program under wine in the build tree's own prefix, the
# folder given first, as on a Japanese Windows desktop: ANSI code page 932.
# The prefix is made on first use with a home of its own, so its Desktop and
# Documents lead into the build tree, never the user's home.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
# No menu entries written into the home, no prompts to fetch Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
# Wine takes the code page from the locale, and reads Unix file names in its
# character set; the Japanese UTF-8 locale is made for the prefix alone.
locales=$WINEPREFIX/unix-locale
japanese=(env LOCPATH="$locales" LC_ALL=ja_JP.UTF-8)
if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -d "$locales/ja_JP.UTF-8" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -d "$locales/ja_JP.UTF-8" ]; then
      mkdir -p "$locales"
      localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8"
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      home=$WINEPREFIX/home
      mkdir -p "$home"
      HOME=$home "${japanese[@]}" wine wineboot --init
      HOME=$home wineserver --wait
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "${japanese[@]}" wine "$@"
