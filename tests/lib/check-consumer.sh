#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a small program against
# it as another project would: through find_package(Sorivant), shared and
# static, and through pkg-config. Each must find the installed dictionary and
# convert, explain and report an error.
set -euo pipefail
cmake=$1 build=$2 scratch=$3 consumer=$4 cxx=$5 cxxflags=${6:-}
prefix=$scratch/prefix
rm -rf "$scratch"
mkdir -p "$scratch"
"$cmake" --install "$build" --prefix "$prefix" --component dev >/dev/null
"$cmake" --install "$build" --prefix "$prefix" --component Unspecified >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
libdir=$(dirname "$(find "$prefix" -name libsorivant.so -print -quit)")
[ -n "$libdir" ] || fail "libsorivant.so not installed"
for f in include/sorivant/sorivant.h; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
for f in libsorivant.a pkgconfig/sorivant.pc cmake/Sorivant/SorivantConfig.cmake; do
  [ -f "$libdir/$f" ] || fail "not installed: $f"
done
if grep -rq 'core/\|cli/\|Q[A-Z][a-z]*\.h\|<Q' "$prefix/include/sorivant"; then
  fail "the public header reaches into the core or Qt"
fi

# Only the installed prefix: the build tree must not be needed.
expected='今日は寒いけぇ'
check() {
  local program=$1 out
  out=$(env -i PATH="$PATH" HOME="$scratch/home" LD_LIBRARY_PATH="$libdir" \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} "$program" '今日は寒いから') ||
    fail "$program failed: $out"
  [ "$(sed -n 1p <<<"$out")" = "$expected" ] || fail "$program converted to: $out"
  grep -Eq '^[0-9]+ [0-9]+ [^ ]+ [^ ]*けぇ$' <<<"$out" || fail "$program did not explain: $out"
  grep -q '^error: no-such.dic 0$' <<<"$out" || fail "$program had no error: $out"
}

"$cmake" -S "$consumer" -B "$scratch/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" >/dev/null
"$cmake" --build "$scratch/cmake-build" >/dev/null
check "$scratch/cmake-build/consumer"
# Linked in statically, the library is part of the program and looks where
# the program is, as sorivant-convert does: a program installed in the prefix.
cp "$scratch/cmake-build/consumer_static" "$prefix/bin/"
check "$prefix/bin/consumer_static"
ldd "$prefix/bin/consumer_static" | grep -q libsorivant && fail "the static build links the shared library"

mkdir -p "$scratch/pkg-config-build"
flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs sorivant)
# shellcheck disable=SC2086
"$cxx" -std=c++20 $cxxflags "$consumer/consumer.cpp" -o "$scratch/pkg-config-build/consumer" $flags
check "$scratch/pkg-config-build/consumer"
echo "consumer built and ran against $prefix: find_package (shared, static), pkg-config"
