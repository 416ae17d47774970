#!/usr/bin/env python3
"""Ratios of the DSTD benchmark (bench_dstd): each discrete special generator
against the standard library's, Boost.Random's and GSL's generator of the same
law, from one or more JSON outputs (run with --benchmark_repetitions). Per run
the minimum of the repetitions (the figure least disturbed by other work on a
shared machine); over runs the median of the per-run ratios."""
import json
import statistics
import sys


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
names = sorted(n for n in runs[0] if n.startswith("BM_dstd_") and "setup" not in n)
print("| generator | engine | ns | / std | / Boost | / GSL | / better of std, Boost |")
print("|---|---|---|---|---|---|---|")
for name in names:
    case, engine = name[len("BM_dstd_"):].split("/")
    row = [case, "mt19937_64" if engine == "0" else "stream",
           "%.1f" % statistics.median(r[name] for r in runs)]
    for lib in ("std", "boost", "gsl"):
        key = "BM_%s_%s" % (lib, case)
        vals = [r[name] / r[key] for r in runs if key in r]
        row.append("%.2f" % statistics.median(vals) if vals else "")
    keys = ["BM_std_" + case, "BM_boost_" + case]
    best = [r[name] / min(r[k] for k in keys if k in r) for r in runs if any(k in r for k in keys)]
    row.append("%.2f" % statistics.median(best) if best else "")
    print("| " + " | ".join(row) + " |")
print()
for lib in ("std", "boost", "gsl"):
    peers = sorted({k for r in runs for k in r if k.startswith("BM_%s_" % lib)})
    print(lib + ": " + ", ".join("%s %.1f" % (k[len("BM_%s_" % lib):],
                                              statistics.median(r[k] for r in runs if k in r))
                                 for k in peers))
setups = sorted(n for n in runs[0] if n.startswith("BM_dstd_setup_"))
print("set-up (us): " + ", ".join("%s %.2f" % (n[len("BM_dstd_setup_"):],
                                               statistics.median(r[n] for r in runs))
                                  for n in setups))
