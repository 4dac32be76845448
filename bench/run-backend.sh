#!/usr/bin/env bash
# Measures the backend side by side on loopback and prints one table:
#   1. a save (20 KiB in 5 keys) through the HTTP server vs the same upsert on the storage layer
#      (Google Benchmark: bench/backend), on SQLite and PostgreSQL, 1 and 8 callers;
#   2. GetTime through the server vs nginx returning a static reply of the same size (wrk);
#   3. 1,000 simulated players with the game's pacing (umbrak-loadtest): SQLite, PostgreSQL, and
#      two PostgreSQL-backed servers behind a TLS-terminating nginx (the deployment of docs/deploy.md).
# PostgreSQL runs as a throw-away cluster with production durability (fsync and synchronous
# commit on). Everything listens on 127.0.0.1 only.
#
#   bash bench/run-backend.sh [BUILD_DIR]      default build/bench (configured Release if missing)
# Environment: PLAYERS (1000), DURATION seconds per load test (60), WRK_SECONDS (10),
#              WRK_CONNECTIONS (32), OUT directory for raw results (a temporary one).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${1:-build/bench}"
players="${PLAYERS:-1000}"
duration="${DURATION:-60}"
wrk_seconds="${WRK_SECONDS:-10}"
wrk_connections="${WRK_CONNECTIONS:-32}"

for tool in wrk nginx openssl curl python3; do
  command -v "$tool" >/dev/null || { echo "run-backend: $tool not found (run scripts/setup)" >&2; exit 1; }
done
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$pgbin/initdb" ] || { echo "run-backend: PostgreSQL server binaries not found (run scripts/setup)" >&2; exit 1; }

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DUMBRAK_BUILD_TESTS=OFF -DUMBRAK_BUILD_BENCH=ON \
    >"/tmp/umbrak-bench-configure.log" 2>&1 || { cat /tmp/umbrak-bench-configure.log >&2; exit 1; }
fi
cmake --build "$build" --target umbrak-server umbrak-loadtest backend_bench >"/tmp/umbrak-bench-build.log" 2>&1 ||
  { tail -n 40 /tmp/umbrak-bench-build.log >&2; exit 1; }
server="$build/apps/umbrak-server/umbrak-server"
loadtest="$build/apps/umbrak-loadtest/umbrak-loadtest"
bench="$build/bench/backend/backend_bench"

work=$(mktemp -d /tmp/umbrak-bench.XXXXXX)
chmod 755 "$work"
out="${OUT:-$work/results}"
mkdir -p "$out"
pids=()
as_owner=()
[ "$(id -u)" -ne 0 ] || as_owner=(runuser -u postgres --)

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  "${as_owner[@]}" "$pgbin/pg_ctl" -D "$work/pg" -m fast stop >/dev/null 2>&1 || true
  [ -z "${OUT:-}" ] || cp -r "$out"/. "$OUT"/ 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

wait_for_health() {  # url
  for _ in $(seq 1 100); do
    curl -sfk "$1/health" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "run-backend: $1 did not become healthy" >&2
  return 1
}

# --- PostgreSQL, durable -------------------------------------------------------------------
source bench/bench-postgres.sh
start_bench_postgres "$work"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
export UMBRAK_SECRET_KEY="bench-$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"

# --- 1. storage vs entry point vs HTTP -------------------------------------------------------
echo "run-backend: Google Benchmark (storage / entry point / HTTP), SQLite and PostgreSQL" >&2
# Three repetitions in random order, reported as medians, so that no benchmark is favoured by
# running first or while the machine happens to be busy.
UMBRAK_BENCH_POSTGRES_URL="$pg_server/postgres" "$bench" --benchmark_min_time=1 --benchmark_repetitions=3 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true --benchmark_format=console \
  --benchmark_out="$out/backend_bench.json" --benchmark_out_format=json >"$out/backend_bench.txt" 2>&1

# A database ready for the servers: migrated and with the shipped content.
prepare_db() {  # url
  "$server" migrate --db "$1" >/dev/null
  "$server" import --db "$1" --content content --schedule-start now >/dev/null
}

start_server() {  # url port log
  "$server" serve --db "$1" --listen "127.0.0.1:$2" --rate-limit 0 --no-access-log >"$3" 2>&1 &
  pids+=($!)
  wait_for_health "http://127.0.0.1:$2"
}

stop_servers() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}

# --- 2. GetTime vs a static nginx reply of the same size -----------------------------------
cat >"$work/post.lua" <<'EOF'
wrk.method = "POST"
wrk.body = "{}"
wrk.headers["Content-Type"] = "application/json"
wrk.headers["X-Authorization"] = os.getenv("UMBRAK_TICKET")
EOF

login_ticket() {  # base-url
  curl -sf "$1/Client/LoginWithAndroidDeviceID" -H 'Content-Type: application/json' \
    -d '{"AndroidDeviceId":"bench-wrk","CreateAccount":true,"TitleId":"UMBRAK"}' |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["SessionTicket"])'
}

cat >"$work/unknown.lua" <<'EOF'
wrk.method = "POST"
wrk.body = "{}"
wrk.headers["Content-Type"] = "application/json"
wrk.headers["X-ReportErrorAsSuccess"] = "true"
EOF

run_wrk() {  # name url [script]
  UMBRAK_TICKET="${ticket:-}" wrk -t4 -c"$wrk_connections" -d"${wrk_seconds}s" --latency -s "${3:-$work/post.lua}" "$2" \
    >"$out/wrk_$1.txt" 2>&1
}

nginx_conf() {  # dir port body  -> a static reply on every path
  mkdir -p "$1"
  cat >"$1/nginx.conf" <<EOF
worker_processes auto;
pid $1/nginx.pid;
error_log $1/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $1/body; proxy_temp_path $1/proxy; fastcgi_temp_path $1/fastcgi;
  uwsgi_temp_path $1/uwsgi; scgi_temp_path $1/scgi;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$2;
    location / { default_type "application/json; charset=utf-8"; return 200 '$3'; }
  }
}
EOF
}

echo "run-backend: wrk GetTime (server on SQLite and PostgreSQL) vs static nginx" >&2
port=$(free_port)
prepare_db "sqlite:$work/wrk.db"
start_server "sqlite:$work/wrk.db" "$port" "$work/wrk-sqlite.log"
ticket=$(login_ticket "http://127.0.0.1:$port")
reply=$(curl -sf "http://127.0.0.1:$port/Client/GetTime" -H 'Content-Type: application/json' \
  -H "X-Authorization: $ticket" -d '{}')
run_wrk gettime_sqlite "http://127.0.0.1:$port/Client/GetTime"
# For reference: the same server answering without storage (an unknown operation's envelope).
run_wrk no_storage "http://127.0.0.1:$port/Client/NoSuchOperation" "$work/unknown.lua"
stop_servers

pgsql "CREATE DATABASE umbrak_wrk" >/dev/null
prepare_db "$pg_server/umbrak_wrk"
port=$(free_port)
start_server "$pg_server/umbrak_wrk" "$port" "$work/wrk-postgres.log"
ticket=$(login_ticket "http://127.0.0.1:$port")
run_wrk gettime_postgres "http://127.0.0.1:$port/Client/GetTime"
stop_servers

nginx_port=$(free_port)
nginx_conf "$work/nginx-static" "$nginx_port" "$reply"
nginx -p "$work/nginx-static" -c "$work/nginx-static/nginx.conf" -g 'daemon off;' &
pids+=($!)
sleep 0.5
ticket="" run_wrk nginx_static "http://127.0.0.1:$nginx_port/Client/GetTime"
stop_servers
printf '%s' "$reply" | wc -c | tr -d ' ' >"$out/gettime_bytes.txt"

# --- 3. the load test ------------------------------------------------------------------------
loadtest_run() {  # name target [extra options]
  local name=$1 target=$2
  shift 2
  echo "run-backend: load test $name: $players players for ${duration}s" >&2
  "$loadtest" --target "$target" --players "$players" --duration "$duration" --ramp-up 20 --connections 32 \
    --purchase-item demoncard_1 --purchase-price 150 --purchase-interval 120 --json "$out/load_$name.json" "$@" \
    >"$out/load_$name.txt"
}

port=$(free_port)
prepare_db "sqlite:$work/load.db"
start_server "sqlite:$work/load.db" "$port" "$work/load-sqlite.log"
loadtest_run sqlite "http://127.0.0.1:$port"
stop_servers

pgsql "CREATE DATABASE umbrak_load" >/dev/null
load_db="$pg_server/umbrak_load"
prepare_db "$load_db"
port=$(free_port)
start_server "$load_db" "$port" "$work/load-postgres.log"
loadtest_run postgres "http://127.0.0.1:$port"
stop_servers

# Two servers on one PostgreSQL database behind nginx (TLS, upstream keepalive), as deployed.
pgsql "CREATE DATABASE umbrak_pair" >/dev/null
pair_db="$pg_server/umbrak_pair"
prepare_db "$pair_db"
port_a=$(free_port)
port_b=$(free_port)
start_server "$pair_db" "$port_a" "$work/pair-a.log"
start_server "$pair_db" "$port_b" "$work/pair-b.log"
proxy="$work/nginx-proxy"
mkdir -p "$proxy"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
  -keyout "$proxy/key.pem" -out "$proxy/cert.pem" >/dev/null 2>&1
tls_port=$(free_port)
sed -e "s|@PREFIX@|$proxy|g" -e "s|@LISTEN@|127.0.0.1:$tls_port|g" -e "s|@UPSTREAM_A@|127.0.0.1:$port_a|g" \
  -e "s|@UPSTREAM_B@|127.0.0.1:$port_b|g" "$root/bench/backend/nginx-pair.conf.in" >"$proxy/nginx.conf"
nginx -p "$proxy" -c "$proxy/nginx.conf" -g 'daemon off;' &
pids+=($!)
wait_for_health "https://127.0.0.1:$tls_port"
loadtest_run postgres_pair_nginx "https://127.0.0.1:$tls_port" --ca-file "$proxy/cert.pem"
stop_servers

# --- the table -------------------------------------------------------------------------------
echo "machine: $(nproc) cores, load average before/after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$root/bench/backend/report.py" "$out"
echo "raw results: ${OUT:-$out (removed at exit; set OUT=DIR to keep them)}" >&2
