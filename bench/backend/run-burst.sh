#!/usr/bin/env bash
# Login and save bursts on PostgreSQL: one umbrak-server on a throw-away cluster with production
# durability (fsync and synchronous commit on), driven by umbrak-loadtest on loopback.
#   1. "paced": PLAYERS players logging in over 20 s, then the game's pacing;
#   2. "burst": every player logs in at once (new accounts), then saves back to back.
# Each run starts on a fresh database, so every login creates its account. Prints each load
# test's report (errors per operation and their names, p50/p99/max).
#
#   bash bench/backend/run-burst.sh SERVER LOADTEST
# SERVER and LOADTEST are the two programs (e.g. build/bench/apps/umbrak-server/umbrak-server).
# Environment: PLAYERS (1000), DURATION seconds per run (30), CONNECTIONS (32), POOL_SIZE (the
# server's PostgreSQL connections, 16), OUT (a directory to keep the JSON reports in).
set -euo pipefail
cd "$(dirname "$0")/../.."
server=$(realpath "$1")
loadtest=$(realpath "$2")
players="${PLAYERS:-1000}"
duration="${DURATION:-30}"
connections="${CONNECTIONS:-32}"
pool_size="${POOL_SIZE:-16}"

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$pgbin/initdb" ] || { echo "run-burst: PostgreSQL server binaries not found (run scripts/setup)" >&2; exit 1; }

work=$(mktemp -d /tmp/umbrak-burst.XXXXXX)
chmod 755 "$work"
out="${OUT:-$work/results}"
mkdir -p "$out"
server_pid=""
as_owner=()
[ "$(id -u)" -ne 0 ] || as_owner=(runuser -u postgres --)

cleanup() {
  [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
  "${as_owner[@]}" "$pgbin/pg_ctl" -D "$work/pg" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

source bench/bench-postgres.sh
start_bench_postgres "$work"
export UMBRAK_SECRET_KEY="bench-$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"

run() {  # name [loadtest options]
  local name=$1
  shift
  pgsql "CREATE DATABASE umbrak_$name" >/dev/null
  local db="$pg_server/umbrak_$name"
  "$server" migrate --db "$db" >/dev/null
  "$server" import --db "$db" --content content --schedule-start now >/dev/null
  local port
  port=$(free_port)
  "$server" serve --db "$db?pool_size=$pool_size" --threads "$((connections > 64 ? connections : 64))" --listen "127.0.0.1:$port" --rate-limit 0 --no-access-log >"$work/$name.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do curl -sf "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break; sleep 0.1; done
  echo "== $name: $players players, $duration s, $connections connections, pool $pool_size, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  "$loadtest" --target "http://127.0.0.1:$port" --players "$players" --duration "$duration" \
    --connections "$connections" --json "$out/burst_$name.json" "$@"
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

run paced --ramp-up 20 --purchase-item demoncard_1 --purchase-price 150 --purchase-interval 120
run burst --ramp-up 0 --saves-back-to-back --claim-interval 5 --statistic-interval 5 \
  --purchase-item demoncard_1 --purchase-price 150 --purchase-interval 120
