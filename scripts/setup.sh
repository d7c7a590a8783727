#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
PKGS=(
  build-essential cmake ninja-build pkg-config ccache python3
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg-dev libtiff-dev libgif-dev
  liblua5.1-0-dev
  libopencv-core-dev libopencv-imgproc-dev
  libzip-dev libemf2svg-dev librsvg2-dev libcairo2-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libx11-dev libxext-dev libxfixes-dev libsane-dev
  qpdf poppler-utils ffmpeg xclip xvfb xauth sane-utils
  libmypaint-dev
  # stack.xml of OpenRaster files: a small DOM reader and writer that loads no DTD or entities
  libpugixml-dev
  # MyPaint's Python library: the second reader and renderer of our OpenRaster files in the tests
  mypaint
  imagemagick netpbm  # peers the reading-matrix test compares file reading and `orvpaint info` with
  clang libclang-rt-14-dev
  # orvstudio, the painting window: GTK 4 and json-glib (the effects' named settings)
  libgtk-4-dev libjson-glib-dev
  # orvstudio's window tests: pointer and keys under Xvfb, screenshots
  xdotool imagemagick
  # orvpaint reads the engine's effect catalogue, a JSON text
  nlohmann-json3-dev
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}"
fi
echo "setup: all packages present"
