#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and its tools need, showing what
# apt does; nothing is fetched when all of them are there already.
set -euo pipefail
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-multimedia-dev libqt6svg6
  libqt6multimedia6 libqt6multimediawidgets6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  qtkeychain-qt6-dev libsodium-dev libkainjow-mustache-dev
  libxlsxwriter-dev libfreexl-dev liborcus-dev
  libtesseract-dev tesseract-ocr-eng fonts-ocr-b
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  xvfb xauth x11-utils openbox clang-format ccache poppler-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "==> Gerekli paketler kurulu."
  exit 0
fi
echo "==> ${#missing[@]} paket kurulacak: ${missing[*]}"
echo "==> Paket listesi güncelleniyor (apt-get update)"
as_root apt-get update
echo "==> Paketler indirilip kuruluyor (ilk seferde birkaç dakika sürer)"
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  -o Dpkg::Progress-Fancy=0 -o Dpkg::Use-Pty=0 "${missing[@]}"
