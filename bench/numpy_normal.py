#!/usr/bin/env python3
"""Nanoseconds per variate of numpy's standard_normal(size=10**6) on its default
engine (PCG64, another engine than the library's), the peer of the bulk
normal figures in bench/README.md. Prints the minimum and the median over the
repetitions."""
import statistics
import sys
import timeit

import numpy as np

N = 10**6
REPS = int(sys.argv[1]) if len(sys.argv) > 1 else 20
rng = np.random.default_rng(12345)
times = timeit.repeat(lambda: rng.standard_normal(size=N), number=1, repeat=REPS)
per = [t / N * 1e9 for t in times]
print(f"numpy {np.__version__} standard_normal(size=10^6), PCG64: "
      f"min {min(per):.2f} ns, median {statistics.median(per):.2f} ns per variate")
