#!/usr/bin/env bash
# Starts or stops a private Firebird server for the multi-desk tests: its own root,
# security database and lock folder under DIR, listening on 127.0.0.1:PORT only.
#   fbserver.sh start DIR PORT   |   fbserver.sh stop DIR
set -euo pipefail
cmd=$1; dir=$2; port=${3:-3057}
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
case "$cmd" in
start)
  [ -f "$dir/server.pid" ] && kill -9 "$(cat "$dir/server.pid")" 2>/dev/null || true
  if (echo > "/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "port $port is already in use"; exit 1; fi
  rm -rf "$dir"; mkdir -p "$dir/lock" "$dir/tmp"
  for f in plugins UDF firebird.msg plugins.conf fbtrace.conf; do ln -s "$fbroot/$f" "$dir/$f"; done
  # The character sets: the module with a configuration that names it by its full path.
  mkdir -p "$dir/intl"
  cp "$fbroot/intl/libfbintl.so" "$dir/intl/libfbintl.so"
  cp "$fbroot/intl/fbintl.conf" "$dir/intl/fbintl.conf"
  cat > "$dir/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
ServerMode = Super
CONF
  cat > "$dir/databases.conf" <<CONF
security.db = $dir/security3.fdb
CONF
  export FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp"
  printf "create database '%s/security3.fdb';\n" "$dir" | isql-fb -q -user SYSDBA >/dev/null
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "${KIMLIK_TEST_SYSDBA_PASSWORD:-plovidren}" \
    | isql-fb -q -user SYSDBA "$dir/security3.fdb" >/dev/null
  nohup /usr/sbin/firebird >"$dir/server.log" 2>&1 &
  echo $! > "$dir/server.pid"
  for _ in $(seq 1 100); do
    if (echo > "/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "firebird server on 127.0.0.1:$port"; exit 0; fi
    sleep 0.1
  done
  echo "firebird server did not start:"; cat "$dir/server.log"; exit 1
  ;;
stop)
  if [ -f "$dir/server.pid" ]; then
    pid=$(cat "$dir/server.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/server.pid"
  fi
  ;;
esac
