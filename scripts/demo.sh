#!/usr/bin/env bash
# Installs what is needed, builds, creates an embedded demo installation in ./demo (once)
# and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
if [ ! -f demo/Ayarlar/Db_Ayar.ini ]; then
  rm -rf demo
  ./build/src/kimlik-cli kur demo --demo --kullanici admin --sifre demo
fi
echo "Giriş: Firma Kodu DEMO, Kullanıcı Adı admin, Şifre demo"
exec ./build/src/kimlik-bildirim --kurulum demo
