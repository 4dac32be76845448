# Sourced by the backend benchmarks: a throw-away PostgreSQL cluster with production durability
# (fsync and synchronous commit on) on a free loopback port, warmed up so that the runs see a
# running server's steady state.
#   start_bench_postgres DIR    needs pgbin and as_owner; sets pg_server (the server's URL
#                               without a database), pgport, pgpass and the function pgsql.
# The caller stops it: "${as_owner[@]}" "$pgbin/pg_ctl" -D DIR/pg -m fast stop

bench_free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

start_bench_postgres() {  # dir
  local dir="$1"
  pgport=$(bench_free_port)
  pgpass=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  printf '%s\n' "$pgpass" >"$dir/pgpass"
  [ ${#as_owner[@]} -eq 0 ] || chown postgres "$dir" "$dir/pgpass"
  "${as_owner[@]}" "$pgbin/initdb" -D "$dir/pg" -U umbrak --pwfile="$dir/pgpass" -A scram-sha-256 -E UTF8 \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }
  "${as_owner[@]}" "$pgbin/pg_ctl" -D "$dir/pg" -l "$dir/pg.log" -w -o "-c listen_addresses=127.0.0.1 -p $pgport \
    -k $dir -c max_connections=300 -c shared_buffers=256MB" start >/dev/null || { cat "$dir/pg.log" >&2; return 1; }
  pg_server="postgresql://umbrak:$pgpass@127.0.0.1:$pgport"
  pgsql() { PGPASSWORD="$pgpass" "$pgbin/psql" -h 127.0.0.1 -p "$pgport" -U umbrak -d postgres -qtAc "$1"; }
  # A fresh cluster creates (zero-fills and syncs) a WAL segment every 16 MB, which stalls
  # commits; a running server recycles old segments instead. Write enough WAL once and checkpoint.
  pgsql "ALTER SYSTEM SET min_wal_size = '1GB'" >/dev/null
  pgsql "ALTER SYSTEM SET max_wal_size = '4GB'" >/dev/null
  pgsql "SELECT pg_reload_conf()" >/dev/null
  pgsql "CREATE TABLE warm_up AS SELECT g, repeat(md5(g::text), 20) AS filler FROM generate_series(1, 800000) g" >/dev/null
  pgsql "DROP TABLE warm_up" >/dev/null
  pgsql "CHECKPOINT" >/dev/null
}
