#!/usr/bin/env bash
# Installs what is needed, builds and runs every test (offscreen; the multi-desk tests
# start and stop a private Firebird server on 127.0.0.1 by themselves).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure --timeout 900
