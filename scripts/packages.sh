#!/usr/bin/env bash
# The Debian 12 packages Pindrel needs, each with why. Sourced by run.sh and test.sh, or run
# directly to install them: scripts/packages.sh [build|test|bench|clang|sanitizer|package]
set -euo pipefail

BUILD_PACKAGES=(
  cmake               # the build (3.25, presets)
  ninja-build         # the build backend the presets use
  g++                 # the compiler (GCC 12)
  pkg-config          # finds libplist and the benchmark anchors
  qt6-base-dev        # Qt Core and Gui: image codecs, fonts, atomic writes, standard folders
  libsqlite3-dev      # the catalogue database, through SQLite's C API
  libplist-dev        # property lists, XML and binary
  libicu-dev          # date patterns of the lock-screen clock
  zlib1g-dev          # inflation of zip entries
  libminizip-dev      # the zip reader of downloaded packages
  libgtest-dev        # the tests
  libbenchmark-dev    # the benchmark suite
  libturbojpeg0-dev   # fast JPEG decoding at a reduced size, for thumbnails
  libjpeg62-turbo-dev # JPEG thumbnails decoded a few rows at a time, never whole
  fonts-dejavu-core   # the system faces (DejaVu Sans, regular and bold), copied into the bundle
  qt6-svg-dev         # the art step of the build: renders the SVG sources into the bundle's pictures
  libdeflate-dev      # our PNG writer (saved pictures, the art step): Qt's PNG writer is several times slower
  libpng-dev          # our PNG reader: decodes without loading Qt's image plugins; also the benchmarks' yardstick
  fonts-comic-neue    # the note face (Comic Neue), copied into the bundle for the sticky notes
  qt6-image-formats-plugins # WebP and TIFF decoding, so that the photo picker opens such pictures
  libcpp-httplib-dev  # the reference content server (tools/content-server) and the tests' loopback servers
)

# Only the desktop host's tests and its idle benchmark need these: a real window, driven and looked at.
TEST_PACKAGES=(
  xvfb                # a virtual X display for the desktop window
  xdotool             # finds the window and clicks and drags in it as a person would
  imagemagick         # import: a screenshot of the window, compared with the headless rendering
  desktop-file-utils  # desktop-file-validate: the installed desktop entry is one the desktop accepts
  appstream           # appstreamcli validate: the installed metainfo is one software centres accept
)

# The .deb (cmake --preset package, cpack --preset package).
PACKAGE_PACKAGES=(
  dpkg-dev            # dpkg-shlibdeps: the package's dependencies on the libraries its programs link
)

CLANG_PACKAGES=(
  clang               # the second compiler the code must stay clean under (Clang 14)
)

# The sanitizer build (the asan preset) and the fuzz targets (the fuzz preset, scripts/fuzz.sh).
SANITIZER_PACKAGES=(
  clang               # the compiler of both presets (Clang 14): ASan, UBSan and libFuzzer come with it
  libclang-rt-14-dev  # the sanitizer and libFuzzer runtimes that -fsanitize=address,undefined,fuzzer link
  llvm                # llvm-symbolizer: sanitizer reports name functions and lines instead of addresses
)

BENCH_PACKAGES=(
  libvips-dev         # benchmark anchor: libvips thumbnails
  libarchive-dev      # benchmark anchor: archive extraction of a package
  curl                # benchmark anchor: parallel downloads from the loopback server
  libcurl4-openssl-dev # the same anchor in-process (the multi interface)
)

missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"
  done
}

# Installs what is missing, after apt-get update; does nothing when all are there.
install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-build}" in
    build) install_packages "${BUILD_PACKAGES[@]}" ;;
    test) install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" ;;
    bench) install_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" ;;
    clang) install_packages "${BUILD_PACKAGES[@]}" "${CLANG_PACKAGES[@]}" ;;
    sanitizer) install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${SANITIZER_PACKAGES[@]}" ;;
    package) install_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" ;;
    *) echo "usage: $0 [build|test|bench|clang|sanitizer|package]" >&2; exit 2 ;;
  esac
fi
