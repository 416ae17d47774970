#!/usr/bin/env python3
"""Ratios of the bulk benchmark (bench/bench_bulk.cpp) from one or more JSON
runs (--benchmark_format=json with repetitions): per run the chosen aggregate
of the repetitions, then the median over the runs of the ratios taken within
each run (range in brackets when there are several runs).

    python3 tools/bench_bulk_ratios.py [--aggregate=min|median] run1.json ...
"""
import json
import statistics
import sys


def load(path, aggregate):
    with open(path) as f:
        data = json.load(f)
    times = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != aggregate:
            continue
        name = b["run_name"]
        # ns per variate: items are variates; set-up rows are per iteration
        if "items_per_second" in b:
            times[name] = 1e9 / b["items_per_second"]
        else:
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            times[name] = b["real_time"] * scale  # ms
    return times


def fmt(values):
    m = statistics.median(values)
    if len(values) == 1:
        return f"{m:.2f}"
    return f"{m:.2f} ({min(values):.2f}-{max(values):.2f})"


def main(argv):
    aggregate = "min"
    paths = []
    for a in argv:
        if a.startswith("--aggregate="):
            aggregate = a.split("=", 1)[1]
        else:
            paths.append(a)
    runs = [load(p, aggregate) for p in paths]

    def column(name):
        return [r[name] for r in runs if name in r]

    def ratio(num, den):
        return [r[num] / r[den] for r in runs if num in r and den in r]

    boost, std = "BM_boost_normal", "BM_std_normal"
    print("| row | ns single | ns bulk | bulk/single | bulk/Boost ziggurat | bulk/std normal |")
    print("|---|---|---|---|---|---|")
    for engine, ename in ((1, "std::mt19937_64"), (0, "stream")):
        single = f"BM_unif/call:0/engine:{engine}"
        bulk = f"BM_unif/call:1/engine:{engine}"
        print(f"| UNIF, {ename} | {fmt(column(single))} | {fmt(column(bulk))} | "
              f"{fmt(ratio(bulk, single))} | | |")
    for variant, vname in ((2, "IA"), (1, "PS")):
        for distr, dname in ((0, "normal"), (1, "gamma(2)"), (2, "beta(2,3)")):
            for engine, ename in ((1, "std::mt19937_64"), (0, "stream")):
                base = f"BM_tdr/variant:{variant}/distr:{distr}"
                single = f"{base}/call:0/engine:{engine}"
                bulk = f"{base}/call:1/engine:{engine}"
                peers = ""
                if distr == 0:
                    peers = f"{fmt(ratio(bulk, boost))} | {fmt(ratio(bulk, std))}"
                else:
                    peers = " | "
                print(f"| TDR {vname} {dname}, {ename} | {fmt(column(single))} | "
                      f"{fmt(column(bulk))} | {fmt(ratio(bulk, single))} | {peers} |")
    print(f"\npeers: Boost ziggurat {fmt(column(boost))} ns, std::normal_distribution "
          f"{fmt(column(std))} ns, std::gamma_distribution(2) {fmt(column('BM_std_gamma2'))} ns")

    print("\n| method, length, engine | ns single | ns bulk | bulk/single | bulk/Boost alias | "
          "single/Boost alias | bulk/std discrete |")
    print("|---|---|---|---|---|---|---|")
    for method, mname in ((0, "DGT"), (1, "DAU")):
        for length in (10, 1000, 1000000, 10000000):
            for engine, ename in ((1, "std::mt19937_64"), (0, "stream")):
                base = f"BM_table/method:{method}/length:{length}"
                single = f"{base}/call:0/engine:{engine}"
                bulk = f"{base}/call:1/engine:{engine}"
                alias = f"BM_boost_alias/length:{length}"
                sd = f"BM_std_discrete/length:{length}"
                print(f"| {mname} {length} {ename} | {fmt(column(single))} | {fmt(column(bulk))} | "
                      f"{fmt(ratio(bulk, single))} | {fmt(ratio(bulk, alias))} | "
                      f"{fmt(ratio(single, alias))} | {fmt(ratio(bulk, sd))} |")
    print("\npeers, ns: " + ", ".join(
        f"Boost alias {n} {fmt(column(f'BM_boost_alias/length:{n}'))}, "
        f"std {n} {fmt(column(f'BM_std_discrete/length:{n}'))}"
        for n in (10, 1000, 1000000, 10000000)))
    setup_std = "BM_std_discrete_setup/10000000"
    for method, mname in ((0, "DGT"), (1, "DAU")):
        name = f"BM_table_setup/method:{method}/length:10000000"
        print(f"set-up 10^7 {mname}: {fmt(column(name))} ms, ratio to std::discrete_distribution "
              f"{fmt(ratio(name, setup_std))}")
    print(f"set-up 10^7 std::discrete_distribution: {fmt(column(setup_std))} ms")


if __name__ == "__main__":
    main(sys.argv[1:])
