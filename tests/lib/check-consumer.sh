#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a small program against
# it as another project would: through find_package(Sorivant), shared and
# static, and through pkg-config. Each must find the installed dictionary and
# convert, explain and report an error.
# A Windows cross build names its toolchain file and the command that runs its
# programs (wine); they then run from the installed bin folder, beside the DLL.
set -euo pipefail
cmake=$1 build=$2 scratch=$3 consumer=$4 cxx=$5 cxxflags=${6:-} toolchain=${7:-}
runner=("${@:8}")
prefix=$scratch/prefix
rm -rf "$scratch"
mkdir -p "$scratch"
"$cmake" --install "$build" --prefix "$prefix" --component dev >/dev/null
"$cmake" --install "$build" --prefix "$prefix" --component Unspecified >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
if [ -n "$toolchain" ]; then
  shared=libsorivant.dll.a
  [ -f "$prefix/bin/libsorivant.dll" ] || fail "libsorivant.dll not installed in bin"
else
  shared=libsorivant.so
fi
libdir=$(dirname "$(find "$prefix" -name "$shared" -print -quit)")
[ -n "$libdir" ] || fail "$shared not installed"
for f in include/sorivant/sorivant.h; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
for f in libsorivant.a pkgconfig/sorivant.pc cmake/Sorivant/SorivantConfig.cmake; do
  [ -f "$libdir/$f" ] || fail "not installed: $f"
done
if grep -rq 'core/\|cli/\|Q[A-Z][a-z]*\.h\|<Q' "$prefix/include/sorivant"; then
  fail "the public header reaches into the core or Qt"
fi

# Whether a program loads libsorivant's shared library.
links_shared() {
  local needs
  if [ -n "$toolchain" ]; then
    needs=$("${cxx%%g++*}objdump" -p "$1" | grep 'DLL Name:')
  else
    needs=$(ldd "$1")
  fi
  grep -qi libsorivant <<<"$needs"
}

# Only the installed prefix: the build tree must not be needed.
expected='今日は寒いけぇ'
check() {
  local program=$1 out
  if [ -n "$toolchain" ] && [ "$(dirname "$program")" != "$prefix/bin" ]; then
    # Windows looks for a program's DLLs in the program's own folder first.
    cp "$program" "$prefix/bin/"
    program=$prefix/bin/$(basename "$program")
  fi
  out=$(env -i PATH="$PATH" HOME="$scratch/home" LD_LIBRARY_PATH="$libdir" \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} "${runner[@]}" "$program" '今日は寒いから') ||
    fail "$program failed: $out"
  out=${out//$'\r'/}
  [ "$(sed -n 1p <<<"$out")" = "$expected" ] || fail "$program converted to: $out"
  grep -Eq '^[0-9]+ [0-9]+ [^ ]+ [^ ]*けぇ$' <<<"$out" || fail "$program did not explain: $out"
  grep -q '^error: no-such.dic 0$' <<<"$out" || fail "$program had no error: $out"
}

configure=(-DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags")
# A cross build looks for packages only under its target's root.
[ -n "$toolchain" ] && configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DSorivant_DIR="$libdir/cmake/Sorivant")
"$cmake" -S "$consumer" -B "$scratch/cmake-build" "${configure[@]}" >/dev/null
"$cmake" --build "$scratch/cmake-build" >/dev/null
exe=
[ -n "$toolchain" ] && exe=.exe
check "$scratch/cmake-build/consumer$exe"
links_shared "$scratch/cmake-build/consumer$exe" || fail "the shared build does not load the library"
# Linked in statically, the library is part of the program and looks where
# the program is, as sorivant-convert does: a program installed in the prefix.
cp "$scratch/cmake-build/consumer_static$exe" "$prefix/bin/"
check "$prefix/bin/consumer_static$exe"
links_shared "$prefix/bin/consumer_static$exe" && fail "the static build links the shared library"

pc=$scratch/pkg-config-build
mkdir -p "$pc"
flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs sorivant)
if [ -n "$toolchain" ]; then
  # A MinGW program carries its own C++ runtime when linked with -static; the
  # manifest gives it UTF-8 arguments, as in the CMake build.
  echo "1 24 \"$consumer/utf8.manifest\"" >"$pc/utf8.rc"
  "${cxx%%g++*}windres" "$pc/utf8.rc" -O coff -o "$pc/utf8.res"
  flags+=" -static $pc/utf8.res"
fi
# shellcheck disable=SC2086
"$cxx" -std=c++20 $cxxflags "$consumer/consumer.cpp" -o "$pc/consumer_pkgconfig$exe" $flags
check "$pc/consumer_pkgconfig$exe"
links_shared "$pc/consumer_pkgconfig$exe" || fail "pkg-config did not give the shared library"
echo "consumer built and ran against $prefix: find_package (shared, static), pkg-config"
