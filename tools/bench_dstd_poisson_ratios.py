#!/usr/bin/env python3
"""Ratios of the poisson benchmark: each DSTD poisson generator against the
standard library's, Boost.Random's and GSL's poisson generator of the same
mean and against the better of the first two, from one or more JSON outputs
of bench_dstd_poisson (run with --benchmark_repetitions). Per run the minimum
of the repetitions (the figure least disturbed by other work on a shared
machine); over runs the median of the per-run ratios."""
import json
import statistics
import sys


def minima(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "iteration":
            name = b["run_name"]
            out[name] = min(out.get(name, float("inf")), b["real_time"])
    return out


def median_ratio(runs, name, peer_of):
    vals = [r[name] / peer_of(r) for r in runs if peer_of(r)]
    return "%.2f" % statistics.median(vals) if vals else ""


runs = [minima(p) for p in sys.argv[1:]]
names = sorted((n for n in runs[0] if n.startswith("BM_dstd/")),
               key=lambda n: (float(n.split("/")[1][7:].split("_")[0]), n))
print("| generator | engine | ns | / std | / Boost | / GSL | / better of std, Boost |")
print("|---|---|---|---|---|---|---|")
for name in names:
    case, engine = name.split("/")[1], name.split("/")[2]
    mean = case.split("_")[0]
    row = [case, "mt19937_64" if engine == "0" else "stream",
           "%.1f" % statistics.median(r[name] for r in runs)]
    for lib in ("std", "boost", "gsl"):
        key = "BM_%s_%s" % (lib, mean)
        row.append(median_ratio(runs, name, lambda r, k=key: r.get(k)))
    best = lambda r: min((r[k] for k in ("BM_std_" + mean, "BM_boost_" + mean) if k in r),
                         default=None)
    row.append(median_ratio(runs, name, best))
    print("| " + " | ".join(row) + " |")
print()
for lib in ("std", "boost", "gsl"):
    peers = sorted({k for r in runs for k in r if k.startswith("BM_%s_" % lib)},
                   key=lambda k: float(k.split("poisson")[1]))
    print(lib + ": " + ", ".join("%s %.1f" % (k[len("BM_%s_" % lib):],
                                              statistics.median(r[k] for r in runs if k in r))
                                 for k in peers))
