#!/usr/bin/env python3
"""Ratios of the CSTD benchmark: each special generator against the standard
library's, Boost.Random's and GSL's generator of the same law, from one or more
JSON outputs of bench_cstd (run with --benchmark_repetitions). Per run the
minimum of the repetitions (the figure least disturbed by other work on a
shared machine); over runs the median of the per-run ratios."""
import json
import statistics
import sys

PEER = {  # CSTD case -> peer suffix
    "normal": "normal", "exponential": "exponential", "gamma0.5": "gamma0_5",
    "gamma2": "gamma2", "gamma10": "gamma10", "beta2_3": "beta2_3",
    "beta0.5_0.5": "beta0_5_0_5", "student5": "student5", "chi3": "chi3",
}


def load(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "iteration":
            name = b["run_name"]
            out[name] = min(out.get(name, float("inf")), b["real_time"])
    return out


runs = [load(p) for p in sys.argv[1:]]
names = sorted((n for n in runs[0] if n.startswith("BM_cstd/")),
               key=lambda n: (n.split("/")[1].split("_")[0], n.split("/")[1], n.split("/")[2]))
print("| generator | engine | ns | / std | / Boost | / GSL |")
print("|---|---|---|---|---|---|")
for name in names:
    case, engine = name.split("/")[1], name.split("/")[2]
    peer = PEER[case.split("_v")[0].split("_inv")[0].split("_rou")[0]]
    row = [case, "mt19937_64" if engine == "0" else "stream",
           "%.1f" % statistics.median(r[name] for r in runs)]
    for lib in ("std", "boost", "gsl"):
        key = "BM_%s_%s" % (lib, peer)
        vals = [r[name] / r[key] for r in runs if key in r]
        row.append("%.2f" % statistics.median(vals) if vals else "")
    print("| " + " | ".join(row) + " |")
print()
for lib in ("std", "boost", "gsl"):
    peers = sorted({k for r in runs for k in r if k.startswith("BM_%s_" % lib)})
    print(lib + ": " + ", ".join("%s %.1f" % (k[len("BM_%s_" % lib):],
                                              statistics.median(r[k] for r in runs if k in r))
                                 for k in peers))
