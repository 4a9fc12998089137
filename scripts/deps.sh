# Sourced by the scripts: installs whatever Debian packages are missing, the
# common ones and any named as arguments.
sorivant_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6
  libgtest-dev libbenchmark-dev
  python3 mecab libmecab-dev mecab-ipadic-utf8 mecab-ipadic manpages-ja
  python3-dev pybind11-dev python3-pytest python3-dask python3-distributed
  clang-14 libclang-rt-14-dev
  fonts-vlgothic
  qt6-translations-l10n
  desktop-file-utils appstream
)
# For scripts/check-deb only.
sorivant_deb_check_packages=(debootstrap dpkg-dev xvfb xdotool x11-apps netpbm)
# For scripts/check-desktop only.
sorivant_desktop_check_packages=(xvfb xdotool x11-utils imagemagick openbox xclip qt6ct
  dbus-daemon fcitx5 fcitx5-frontend-qt6 fcitx5-anthy)
# For scripts/build-windows (which scripts/test runs): the posix-threads
# cross compiler, wine to run what it builds (in a Japanese locale made from
# the locales package) and GoogleTest's sources to build for Windows.
sorivant_windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 googletest locales)
# For the web page (scripts/web, and its browser tests in scripts/test).
sorivant_web_packages=(emscripten node-acorn chromium chromium-driver python3-selenium)

sorivant_install_deps() {
  local missing=()
  local p
  for p in "${sorivant_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

sorivant_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  echo "$n"
}
