#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a bounded time, starting from its corpus in
# tests/fuzz/corpus/<target>/ and adding what it finds there.
#   scripts/fuzz.sh [seconds] [target...]    60 seconds a target by default; every target by default
# A crash stops that target and leaves its input as crash-* in build-fuzz/; put the input into
# the target's corpus once the fault is mended, so that the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(notification_reader sheet_cell ini_file mrz text_digest iso88599)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
needed=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || needed+=("$p")
done
if [ ${#needed[@]} -gt 0 ]; then
  echo "==> Kuruluyor: ${needed[*]}"
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${needed[@]}"
fi
bash scripts/deps.sh

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DKIMLIK_FUZZ=ON "${launcher[@]}"
cmake --build build-fuzz --parallel 2 --target "${targets[@]/#/fuzz_}"

# New inputs go to build-fuzz/corpus/<target>; afterwards the committed corpus is replaced by the
# smallest set that covers as much (a kept crash-* input stays in any case).
status=0
for t in "${targets[@]}"; do
  corpus="$PWD/tests/fuzz/corpus/$t"
  work="$PWD/build-fuzz/corpus/$t"
  merged="$PWD/build-fuzz/merged/$t"
  fuzzer="$PWD/build-fuzz/tests/fuzz/fuzz_$t"
  mkdir -p "$corpus" "$work"
  echo "==> $t: $seconds s"
  if ! (cd build-fuzz && "$fuzzer" -max_total_time="$seconds" -max_len=2048 -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=1 "$work" "$corpus"); then
    echo "==> $t: hata bulundu (build-fuzz/crash-* dosyasına bakınız)"
    status=1
    continue
  fi
  rm -rf "$merged" && mkdir -p "$merged"
  "$fuzzer" -merge=1 -max_len=2048 "$merged" "$corpus" "$work" 2>/dev/null
  find "$corpus" -maxdepth 1 -type f ! -name 'crash-*' -delete
  cp "$merged"/* "$corpus"/ 2>/dev/null || true
  echo "==> $t: $(ls "$corpus" | wc -l) dosya derlemde"
done
exit $status
