#!/usr/bin/env python3
"""Ratios of the TDR benchmark figures to their peers, over several runs.

Each argument is the JSON output of one run of bench_tdr with repetitions, e.g.

    for i in 1 2 3 4 5 6 7; do
      ./build/bench/bench_tdr --benchmark_repetitions=5 --benchmark_min_time=0.2 \\
          --benchmark_enable_random_interleaving=true --benchmark_format=json > run$i.json
    done
    python3 tools/bench_tdr_ratios.py [--aggregate=min] run*.json

Within each run the median (or the minimum) of the repetitions is taken, and every sampling
benchmark on an engine is divided by std::normal_distribution and by Boost's
normal distribution on the same engine in the same run; the table gives the
median of those ratios over the runs, with their range.
"""
import json
import statistics
import sys


def aggregate(path, which):
    with open(path) as f:
        data = json.load(f)
    return {b['run_name']: b['real_time'] for b in data['benchmarks']
            if b.get('aggregate_name') == which}


def main(paths, which):
    runs = [aggregate(p, which) for p in paths]
    for name in sorted(runs[0]):
        times = [r[name] for r in runs if name in r]
        line = '%-36s %8.2f' % (name, statistics.median(times))
        engine = name.rsplit('engine:', 1)[1] if 'engine:' in name else None
        if engine in ('1', '2') and not name.startswith(('BM_std_normal', 'BM_boost_normal')):
            for peer in ('std_normal', 'boost_normal'):
                key = 'BM_%s/engine:%s' % (peer, engine)
                q = [r[name] / r[key] for r in runs if name in r and key in r]
                if q:
                    line += '   /%s %.2f (%.2f-%.2f)' % (peer, statistics.median(q), min(q), max(q))
        print(line)


if __name__ == '__main__':
    args = sys.argv[1:]
    which = 'median'
    if args and args[0].startswith('--aggregate='):
        which = args.pop(0).split('=', 1)[1]
    main(args, which)
