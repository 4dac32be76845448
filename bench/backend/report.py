#!/usr/bin/env python3
"""Prints the table of bench/run-backend.sh from the raw results in DIR.

    python3 bench/backend/report.py DIR
"""
import json
import os
import re
import sys


def load_json(path):
    with open(path) as f:
        return json.load(f)


def wrk_numbers(path):
    """(requests per second, p50 ms, p99 ms, non-2xx + socket errors) from a wrk --latency report."""
    text = open(path).read()
    rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))

    def ms(pct):
        m = re.search(r"^\s+%s%%\s+([\d.]+)(us|ms|s)\b" % pct, text, re.M)
        if not m:
            return float("nan")
        value, unit = float(m.group(1)), m.group(2)
        return value / 1000 if unit == "us" else value * 1000 if unit == "s" else value

    errors = 0
    m = re.search(r"Non-2xx or 3xx responses:\s+(\d+)", text)
    if m:
        errors += int(m.group(1))
    m = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", text)
    if m:
        errors += sum(int(g) for g in m.groups())
    return rps, ms(50), ms(99), errors


def main(directory):
    bench = load_json(os.path.join(directory, "backend_bench.json"))
    # Medians of the repetitions when there were several, else the single run.
    rate = {}
    for b in bench["benchmarks"]:
        if "items_per_second" not in b:
            continue
        if b.get("aggregate_name") == "median":
            rate[b["run_name"]] = b["items_per_second"]
        elif b.get("run_type") != "aggregate":
            rate.setdefault(b["name"], b["items_per_second"])

    print("Save of 20 KiB in 5 keys: throughput at each depth (Google Benchmark, loopback; medians)")
    print("%-28s %12s %12s %12s %16s" % ("", "storage /s", "entry pt /s", "HTTP /s", "HTTP / storage"))
    for kind, label in (("sqlite", "SQLite"), ("postgres", "PostgreSQL")):
        for threads in (1, 8):
            suffix = "/%s/real_time/threads:%d" % (kind, threads)
            storage = rate.get("StorageSave" + suffix)
            entry = rate.get("EndpointSave" + suffix)
            http = rate.get("ServerSave" + suffix)
            if not storage or not http:
                print("%-28s %12s" % ("%s, %d caller(s)" % (label, threads), "skipped"))
                continue
            print("%-28s %12.0f %12.0f %12.0f %15.0f%%" % ("%s, %d caller(s)" % (label, threads), storage, entry or 0,
                                                          http, 100 * http / storage))
    print("goal: HTTP / storage >= 70 %")
    print()

    size = open(os.path.join(directory, "gettime_bytes.txt")).read().strip()
    print("GetTime over HTTP keep-alive (wrk, 4 threads) vs nginx returning the same %s-byte reply" % size)
    print("%-28s %12s %9s %9s %8s %10s" % ("", "requests/s", "p50 ms", "p99 ms", "errors", "vs nginx"))
    nginx = wrk_numbers(os.path.join(directory, "wrk_nginx_static.txt"))
    for name, label in (("nginx_static", "nginx, static reply"), ("gettime_sqlite", "umbrak-server, SQLite"),
                        ("gettime_postgres", "umbrak-server, PostgreSQL"),
                        ("no_storage", "  (no storage: unknown op)")):
        path = os.path.join(directory, "wrk_%s.txt" % name)
        if not os.path.exists(path):
            continue
        rps, p50, p99, errors = wrk_numbers(path)
        print("%-28s %12.0f %9.2f %9.2f %8d %9.0f%%" % (label, rps, p50, p99, errors, 100 * rps / nginx[0]))
    print("goal: umbrak-server >= 50 % of nginx")
    print()

    print("Load test: simulated players with the game's pacing (umbrak-loadtest)")
    print("%-34s %8s %9s %8s %8s %8s %8s %7s" % ("", "players", "requests", "per s", "p50 ms", "p99 ms", "max ms",
                                                "errors"))
    for name, label in (("sqlite", "1 server, SQLite"), ("postgres", "1 server, PostgreSQL"),
                        ("postgres_pair_nginx", "2 servers, PostgreSQL, nginx TLS")):
        path = os.path.join(directory, "load_%s.json" % name)
        if not os.path.exists(path):
            continue
        r = load_json(path)
        t = r["total"]
        print("%-34s %8d %9d %8.0f %8.2f %8.2f %8.2f %7d" % (label, r["players_logged_in"], t["count"], t["per_second"],
                                                             t["p50_ms"], t["p99_ms"], t["max_ms"], t["errors"]))
        saves = r["operations"].get("UpdateUserData")
        if saves:
            print("%-34s %8s %9d %8.0f %8.2f %8.2f %8.2f %7d" % ("  of which saves", "", saves["count"],
                                                                 saves["per_second"], saves["p50_ms"], saves["p99_ms"],
                                                                 saves["max_ms"], saves["errors"]))
    print("goal: p99 <= 10 ms and 0 errors")


if __name__ == "__main__":
    main(sys.argv[1])
