#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and its tools need.
set -euo pipefail
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  cmake ninja-build g++ pkg-config \
  qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-multimedia-dev libqt6svg6 \
  qtkeychain-qt6-dev libsodium-dev libkainjow-mustache-dev \
  libxlsxwriter-dev libfreexl-dev liborcus-dev \
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server \
  xvfb xauth x11-utils openbox clang-format >/dev/null
