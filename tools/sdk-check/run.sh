#!/usr/bin/env bash
# Points the official PlayFab Node SDK (npm "playfab-sdk") at umbrak-server through a
# TLS-terminating nginx with a self-signed certificate, all on 127.0.0.1, and runs check.js:
# logins, title data, user data, the cloud functions, a MainStore purchase, inventory,
# leaderboards, error envelopes and the secret-key APIs.
#   bash tools/sdk-check/run.sh [BUILD_DIR | SERVER_PROGRAM]     default build/dev
# The SDK is installed once with npm into BUILD_DIR/sdk-check (UMBRAK_SDK_CACHE overrides the
# folder) and reused by later runs; delete the folder to fetch it again.
# Exit code: 0 when every check passed; 77 (skipped) when node, npm, nginx, openssl, curl or
# python3 is missing; 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/../.."
target="${1:-build/dev}"
if [ -f "$target" ] && [ -x "$target" ]; then
  server="$target"
  cache="${UMBRAK_SDK_CACHE:-$(dirname "$server")/sdk-check}"
else
  server="$target/apps/umbrak-server/umbrak-server"
  cache="${UMBRAK_SDK_CACHE:-$target/sdk-check}"
fi
[ -x "$server" ] || { echo "sdk-check: $server not found (build umbrak-server first)" >&2; exit 1; }
PATH="$PATH:/usr/sbin:/sbin"  # nginx lives in sbin, which a non-root PATH may lack
for tool in nginx openssl npm node curl python3; do
  command -v "$tool" >/dev/null || { echo "sdk-check: skipped: $tool not found" >&2; exit 77; }
done

# The SDK, fetched once: installed beside the cache and renamed into place only when complete,
# so an interrupted fetch never leaves a half-installed copy that later runs would trust.
if [ ! -f "$cache/node_modules/playfab-sdk/Scripts/PlayFab/PlayFabClient.js" ]; then
  echo "sdk-check: installing playfab-sdk with npm into $cache" >&2
  mkdir -p "$(dirname "$cache")"
  staging=$(mktemp -d "$(dirname "$cache")/.sdk-check.XXXXXX")
  if ! npm install --prefix "$staging" --no-audit --no-fund --no-save --silent playfab-sdk >/dev/null; then
    rm -rf "$staging"
    echo "sdk-check: npm could not install playfab-sdk" >&2
    exit 1
  fi
  rm -rf "$cache"
  mv "$staging" "$cache"
fi

work=$(mktemp -d /tmp/umbrak-sdk-check.XXXXXX)
chmod 755 "$work"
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
    client_body_buffer_size 128k;  # saves stay in memory, as in deploy/nginx/umbrak.conf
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
healthy=""
for _ in $(seq 1 100); do
  curl -sf --cacert "$work/cert.pem" "https://127.0.0.1:$tls_port/health" >/dev/null && { healthy=1; break; }
  sleep 0.1
done
if [ -z "$healthy" ]; then
  echo "sdk-check: the server did not answer through nginx; server log:" >&2
  cat "$work/server.log" "$work/nginx-error.log" >&2 2>/dev/null || true
  exit 1
fi

UMBRAK_SDK_BASE="https://127.0.0.1:$tls_port" UMBRAK_TITLE_ID=UMBRAK NODE_PATH="$(cd "$cache" && pwd)/node_modules" \
  NODE_EXTRA_CA_CERTS="$work/cert.pem" node tools/sdk-check/check.js
