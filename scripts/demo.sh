#!/usr/bin/env bash
# Installs what is needed, builds, creates an embedded demo installation in ./demo (once)
# and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "==> 1/4 Paketler"
bash scripts/deps.sh
echo "==> 2/4 Derleme (ilk seferde birkaç dakika sürer)"
bash scripts/build.sh
if [ ! -f demo/Ayarlar/Db_Ayar.ini ]; then
  echo "==> 3/4 Demo kurulumu: ./demo"
  rm -rf demo
  ./build/src/kimlik-cli kur demo --demo --kullanici admin --sifre demo
else
  echo "==> 3/4 Demo kurulumu var: ./demo"
fi
echo "==> 4/4 Program başlatılıyor"
echo "Giriş: Firma Kodu DEMO, Kullanıcı Adı admin, Şifre demo"
exec ./build/src/kimlik-bildirim --kurulum demo
