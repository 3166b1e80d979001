#!/usr/bin/env bash
# Installs what is needed, checks the formatting, builds with warnings as errors and runs
# every test (offscreen; the multi-desk tests start and stop a private Firebird server on
# 127.0.0.1 by themselves).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/format.sh --check
bash scripts/build.sh -DKIMLIK_WERROR=ON
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure --timeout 900
