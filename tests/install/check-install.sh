#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks it as a user would meet
# it: the files in their places, the desktop entry and metainfo valid, the
# shipped dictionary found relative to the executable, a user's own
# dictionary found in the user's data folder, nothing written into the
# installed data folder.
set -euo pipefail
cmake=$1 build=$2 scratch=$3
prefix=$scratch/prefix
home=$scratch/home
rm -rf "$scratch"
mkdir -p "$home"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/sorivant bin/sorivant-convert \
         share/sorivant/広島弁.dic share/sorivant/備後弁.dic \
         share/sorivant/広島弁.rows.tsv share/sorivant/備後弁.rows.tsv \
         share/applications/org.sorivant.Sorivant.desktop \
         share/metainfo/org.sorivant.Sorivant.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.sorivant.Sorivant.svg \
         share/man/man1/sorivant.1.gz share/man/man1/sorivant-convert.1.gz; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/sorivant-convert" ] || fail "sorivant-convert is not executable"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.sorivant.Sorivant.desktop"
else
  echo "desktop-file-validate not found: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.sorivant.Sorivant.metainfo.xml"
else
  echo "appstreamcli not found: metainfo not validated"
fi

if command -v groff >/dev/null; then
  for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(gzip -dc "$page" | groff -man -Tutf8 -ww -z -K utf8 2>&1)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  done
fi

before=$(cd "$prefix/share/sorivant" && ls -la --time-style=full-iso)
run() { env -i PATH="$PATH" HOME="$home" ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} "$@"; }

# The shipped dictionary, found from bin/ through ../share/sorivant, converts
# as the build tree's copy beside its executable does.
text='今日はとても寒いから、早く帰ろう。'
expected=$(printf '%s' "$text" | run "$build/bin/sorivant-convert" --utf8)
out=$(printf '%s' "$text" | run "$prefix/bin/sorivant-convert" --utf8)
[ "$out" != "$text" ] || fail "nothing converted: $out"
[ "$out" = "$expected" ] || fail "installed conversion differs: $out, not $expected"

# A user's own dictionary, by its bare name, from ~/.local/share/sorivant.
mkdir -p "$home/.local/share/sorivant"
printf '\x82\xc6\x82\xc4\x82\xe0,\x82\xd4\x82\xbf\r\n' > "$home/.local/share/sorivant/mine.dic"  # とても,ぶち
out=$(printf 'とても' | run "$prefix/bin/sorivant-convert" --utf8 -d mine.dic)
[ "$out" = "ぶち" ] || fail "user dictionary not used: $out"

# The user's file of a shipped name wins over the shipped one.
printf '\x82\xc6\x82\xc4\x82\xe0,\x82\xa0\r\n' > "$home/.local/share/sorivant/広島弁.dic"  # とても,あ
out=$(printf 'とても' | run "$prefix/bin/sorivant-convert" --utf8)
[ "$out" = "あ" ] || fail "user's 広島弁.dic did not win: $out"

after=$(cd "$prefix/share/sorivant" && ls -la --time-style=full-iso)
[ "$before" = "$after" ] || fail "the installed data folder changed"
echo "install tree ok: $prefix"
