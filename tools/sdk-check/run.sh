#!/usr/bin/env bash
# Points the official PlayFab Node SDK (npm "playfab-sdk") at umbrak-server through a
# TLS-terminating nginx with a self-signed certificate, all on 127.0.0.1, and runs check.js:
# login, title data, user data, the cloud functions, a MainStore purchase, inventory and
# leaderboards. The SDK is installed with npm into a temporary folder (nothing is committed).
#   bash tools/sdk-check/run.sh [BUILD_DIR]     default build/dev; needs umbrak-server built
# Exit code: 0 when every check passed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/dev}"
server="$build/apps/umbrak-server/umbrak-server"
[ -x "$server" ] || { echo "sdk-check: $server not found (build umbrak-server first)" >&2; exit 1; }
for tool in nginx openssl npm node curl python3; do
  command -v "$tool" >/dev/null || { echo "sdk-check: $tool not found" >&2; exit 1; }
done

work=$(mktemp -d /tmp/umbrak-sdk-check.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

export UMBRAK_SECRET_KEY="sdk-check-$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
db="sqlite:$work/umbrak.db"
"$server" migrate --db "$db" >/dev/null
"$server" import --db "$db" --content content --schedule-start now >/dev/null
port=$(free_port)
"$server" serve --db "$db" --listen "127.0.0.1:$port" --no-access-log >"$work/server.log" 2>&1 &
pids+=($!)

tls_port=$(free_port)
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
cat >"$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/nginx-error.log warn;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $work/body; proxy_temp_path $work/proxy; fastcgi_temp_path $work/fastcgi;
  uwsgi_temp_path $work/uwsgi; scgi_temp_path $work/scgi;
  upstream umbrak { server 127.0.0.1:$port; keepalive 8; }
  server {
    listen 127.0.0.1:$tls_port ssl;
    ssl_certificate $work/cert.pem;
    ssl_certificate_key $work/key.pem;
    client_max_body_size 8m;
    location / {
      proxy_pass http://umbrak;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
    }
  }
}
CONF
nginx -p "$work" -c "$work/nginx.conf" -g 'daemon off;' &
pids+=($!)
for _ in $(seq 1 100); do curl -sf --cacert "$work/cert.pem" "https://127.0.0.1:$tls_port/health" >/dev/null && break; sleep 0.1; done

echo "sdk-check: installing playfab-sdk with npm into $work" >&2
npm install --prefix "$work/sdk" --no-audit --no-fund --silent playfab-sdk >/dev/null

UMBRAK_SDK_BASE="https://127.0.0.1:$tls_port" UMBRAK_TITLE_ID=UMBRAK NODE_PATH="$work/sdk/node_modules" \
  NODE_EXTRA_CA_CERTS="$work/cert.pem" node tools/sdk-check/check.js
