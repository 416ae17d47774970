#!/usr/bin/env python3
"""Reference values of the special functions, computed with mpmath.

Writes tests/data/special_reference.txt, read by tests/special. Every input
is a double (written with repr, so it round-trips exactly) and mpmath
evaluates the function at that exact binary value. Each value is computed at
two working precisions and kept only when both agree to 1e-25, so the table
is correct far beyond double precision.

Command (from the repository root):

    python3 tools/special_reference.py > tests/data/special_reference.txt

Line format: function class arg1 [arg2 [arg3]] value
  class is "bulk", "tail", "large" (incomplete gamma and beta with shapes
  above 10) or "zero" (log-gamma values below 0.5 in magnitude, checked by
  absolute error); value has 25 significant digits.
"""

import random
import sys

import mpmath as mp

DPS = (40, 60)


def lgamma_abs(x):
    if x > 0:
        return mp.loggamma(x)
    return mp.log(abs(mp.gamma(x)))


def betainc(a, b, x):
    """I_x(a, b) from the positive-term series
    x^a (1-x)^b / (a B(a, b)) * sum_n (a+b)_n / (a+1)_n x^n,
    applied below the mean and through I_x(a, b) = 1 - I_(1-x)(b, a) above it."""
    if x > a / (a + b):
        return 1 - betainc(b, a, 1 - x)
    eps = mp.mpf(2) ** (-mp.mp.prec - 10)
    term = mp.mpf(1)
    total = mp.mpf(0)
    n = 0
    while True:
        total += term
        term *= (a + b + n) / (a + 1 + n) * x
        n += 1
        if term < total * eps:
            break
    lead = a * mp.log(x) + b * mp.log1p(-x) - mp.log(a) - mp.log(mp.beta(a, b))
    return mp.exp(lead) * total


def ncdf(x):
    return mp.ncdf(x)


def nquantile(u):
    """Root of ncdf(x) = u, by Newton's method on the log scale in the tails."""
    u = mp.mpf(u)
    if u == mp.mpf(0.5):
        return mp.mpf(0)
    # start: asymptotic tail approximation or erfinv in the centre
    if mp.mpf("1e-3") < u < 1 - mp.mpf("1e-3"):
        x = mp.sqrt(2) * mp.erfinv(2 * u - 1)
    else:
        lo = u if u < 0.5 else 1 - u
        t = mp.sqrt(-2 * mp.log(lo))
        x = t - (mp.log(t) + mp.log(2 * mp.pi) / 2 + mp.log(1 + 1 / t**2)) / t
        x = -x if u < 0.5 else x
    for _ in range(200):
        if u < 0.5:
            # solve log ncdf(x) = log u
            f = mp.log(ncdf(x)) - mp.log(u)
            df = mp.npdf(x) / ncdf(x)
        else:
            f = mp.log(ncdf(-x)) - mp.log(1 - u)
            df = -mp.npdf(x) / ncdf(-x)
        step = f / df
        x -= step
        if abs(step) < abs(x) * mp.mpf(10) ** (-mp.mp.dps + 5):
            break
    return x


FUNCS = {
    "gamma": (1, lambda x: mp.gamma(x)),
    "log_gamma": (1, lgamma_abs),
    "gamma_p": (2, lambda a, x: mp.gammainc(a, 0, x, regularized=True)),
    "gamma_q": (2, lambda a, x: mp.gammainc(a, x, mp.inf, regularized=True)),
    "beta_inc": (3, betainc),
    "erf": (1, mp.erf),
    "erfc": (1, mp.erfc),
    "normal_cdf": (1, ncdf),
    "normal_quantile": (1, nquantile),
    "log1p": (1, mp.log1p),
}


def evaluate(name, args):
    fn = FUNCS[name][1]
    vals = []
    for dps in DPS:
        with mp.workdps(dps):
            vals.append(fn(*[mp.mpf(a) for a in args]))
    with mp.workdps(DPS[-1]):
        v0, v1 = vals
        if v1 == 0:
            ok = v0 == 0
        else:
            ok = abs(v0 - v1) <= abs(v1) * mp.mpf("1e-25")
        if not ok:
            raise RuntimeError("unstable reference %s%s: %s vs %s" % (name, args, v0, v1))
    return v1


def loguniform(rng, lo, hi):
    return float(mp.e ** rng.uniform(float(mp.log(lo)), float(mp.log(hi))))


def cases():
    rng = random.Random(20240601)
    out = []

    def add(name, cls, *args):
        out.append((name, cls, tuple(float(a) for a in args)))

    # Gamma: reduction into [2, 3) for |x| <= 33, Stirling above, reflection
    # below -33, the near-zero formula inside 1e-9.
    for _ in range(60):
        add("gamma", "bulk", rng.uniform(1e-9, 33.0))
    for _ in range(40):
        x = rng.uniform(-33.0, 0.0)
        if abs(x - round(x)) > 1e-6:
            add("gamma", "bulk", x)
    for x in (1.0, 2.0, 3.0, 0.5, 1.5, 2.5, 10.0, 33.0, 1e-9, 2e-9):
        add("gamma", "bulk", x)
    for _ in range(40):
        add("gamma", "tail", rng.uniform(33.0, 171.6))
    for x in (33.0000001, 108.11685576785767, 108.2, 150.5, 171.62):
        add("gamma", "tail", x)
    for _ in range(40):
        x = rng.uniform(-165.0, -33.0)
        if abs(x - round(x)) > 1e-6:
            add("gamma", "tail", x)
    for _ in range(20):
        x = loguniform(rng, 1e-300, 1e-9) * rng.choice((-1, 1))
        add("gamma", "tail", x)

    # log-gamma: x < 13 by recurrence, the asymptotic series above (two forms,
    # switching at 1000 and dropped above 1e8), reflection below -34.
    pts = [rng.uniform(0.0, 13.0) for _ in range(60)]
    pts += [rng.uniform(-34.0, 0.0) for _ in range(40)]
    pts += [loguniform(rng, 13.0, 1000.0) for _ in range(30)]
    pts += [0.5, 1.5, 2.5, 3.0, 12.999, 13.0, 1e-5, 1e-100]
    for x in pts:
        if x < 0 and abs(x - round(x)) < 1e-6:
            continue
        add("log_gamma", "bulk", x)
    pts = [loguniform(rng, 1000.0, 1e8) for _ in range(20)]
    pts += [loguniform(rng, 1e8, 2.5e305) for _ in range(20)]
    pts += [rng.uniform(-200.0, -34.0) for _ in range(20)]
    pts += [-loguniform(rng, 200.0, 1e15) for _ in range(10)]
    pts += [loguniform(rng, 1e-300, 1e-10) for _ in range(10)]
    pts += [999.9999, 1000.0, 1e8, 1.0000001e8, 2.5e305]
    for x in pts:
        if x < 0 and x == round(x):
            continue  # poles
        add("log_gamma", "tail", x)
    # neighbourhoods of the zeros at 1 and 2
    for c in (1.0, 2.0):
        for _ in range(10):
            add("log_gamma", "zero", c + rng.choice((-1, 1)) * loguniform(rng, 1e-12, 0.1))

    # Incomplete gamma: shape a on a logarithmic grid, x spread around the
    # mean; bulk where both P and Q lie in [1e-3, 1 - 1e-3] or close to it,
    # tails far out on either side.
    shapes = [1e-3, 0.01, 0.1, 0.5, 1.0, 1.5, 2.5, 5.0, 10.0, 30.0, 100.0, 1e3, 1e4, 1e5]
    for a in shapes:
        sd = max(a, 1.0) ** 0.5
        for k in range(6):
            x = max(a + rng.uniform(-2.5, 2.5) * sd, 1e-6)
            for name in ("gamma_p", "gamma_q"):
                add(name, "bulk" if a <= 10 else "large", a, x)
        for f in (1e-3, 0.1, 0.7):
            add("gamma_p", "tail", a, a * f)
        for f in (2.0, 5.0, 20.0):
            add("gamma_q", "tail", a, a * f + 5)
    for a, x in ((0.5, 600.0), (3.0, 700.0), (1.0, 1e-200), (2.0, 1e-100), (0.01, 0.9),
                 (0.001, 0.99), (0.5, 1e-300), (20.0, 0.5)):
        add("gamma_p", "tail", a, x)
        add("gamma_q", "tail", a, x)

    # Incomplete beta: power series, both continued fractions, the swapped
    # branches; bulk for moderate shapes, tails for small results and large
    # or extreme shapes.
    shp = [0.01, 0.1, 0.5, 1.0, 1.5, 2.0, 5.0, 10.0, 30.0, 100.0]
    for a in shp:
        for b in shp:
            x = rng.uniform(0.001, 0.999)
            add("beta_inc", "bulk" if max(a, b) <= 10 else "large", a, b, x)
    for a, b in ((1000.0, 1000.0), (500.0, 10.0), (10.0, 500.0), (200.0, 300.0),
                 (1e4, 2e4), (60.0, 60.0), (0.5, 2000.0), (3000.0, 0.5)):
        m = a / (a + b)
        sd = (a * b / ((a + b) ** 2 * (a + b + 1))) ** 0.5
        for z in (-2.0, -0.5, 0.5, 2.0):
            x = min(max(m + z * sd, 1e-6), 1 - 1e-6)
            add("beta_inc", "large", a, b, x)
    # between mode and mean the second continued fraction is used
    for a, b in ((2.0, 5.0), (5.0, 20.0), (1.5, 3.0), (10.0, 10.0), (30.0, 100.0),
                 (300.0, 1000.0), (80.0, 20.0), (8.0, 2.5)):
        mode, mean = (a - 1) / (a + b - 2), a / (a + b)
        for f in (0.1, 0.5, 0.9):
            x = mode + f * (mean - mode)
            add("beta_inc", "bulk" if max(a, b) <= 10 else "large", a, b, x)
    for a, b, x in ((2.0, 3.0, 1e-5), (5.0, 5.0, 0.01), (30.0, 2.0, 0.3), (100.0, 100.0, 0.3),
                    (0.5, 0.5, 1e-12), (1.0, 5.0, 1e-300), (50.0, 1.0, 1e-6),
                    (1000.0, 1000.0, 0.4), (2.0, 3.0, 0.9999), (100.0, 100.0, 0.65),
                    (0.1, 10.0, 0.9), (10.0, 0.1, 0.05), (1e-3, 1e-3, 0.5),
                    (1e-5, 2.0, 0.3), (2.0, 1e-5, 0.7), (200.0, 2.0, 0.9),
                    (7.5, 3.25, 0.2), (3.25, 7.5, 0.05)):
        add("beta_inc", "tail", a, b, x)

    # erf and erfc: rational erf inside [-1, 1], erfc rational forms on
    # [1, 8) and beyond; tails far out.
    for _ in range(40):
        x = rng.uniform(-6.0, 6.0)
        add("erf", "bulk", x)
        add("erfc", "bulk", x)
    for x in (1.0, -1.0, 0.999999, 1.000001, 0.5, 8.0, 7.999):
        add("erf", "bulk", x)
        add("erfc", "bulk", x)
    for _ in range(20):
        add("erf", "tail", loguniform(rng, 1e-300, 1e-3) * rng.choice((-1, 1)))
    for _ in range(30):
        add("erfc", "tail", rng.uniform(6.0, 26.6))
    for _ in range(10):
        add("erfc", "tail", -rng.uniform(6.0, 30.0))
    for x in (26.5, 26.6, 10.0, 20.0):
        add("erfc", "tail", x)

    # normal distribution function
    for _ in range(40):
        add("normal_cdf", "bulk", rng.uniform(-6.0, 6.0))
    for x in (0.0, 1.0, -1.0, 1.4142135623730951, -1.4142135623730951):
        add("normal_cdf", "bulk", x)
    for _ in range(30):
        add("normal_cdf", "tail", rng.uniform(-37.5, -6.0))
    for _ in range(10):
        add("normal_cdf", "tail", rng.uniform(6.0, 40.0))

    # normal quantile: centre, both tail forms (sqrt(-2 log u) below and above 8)
    for _ in range(40):
        add("normal_quantile", "bulk", rng.uniform(0.001, 0.999))
    for u in (0.5, 0.1353352832366127, 0.13533528323661273, 0.8646647167633873,
              0.8646647167633874, 0.25, 0.75):
        add("normal_quantile", "bulk", u)
    for _ in range(30):
        add("normal_quantile", "tail", loguniform(rng, 1e-300, 1e-3))
    for _ in range(15):
        add("normal_quantile", "tail", 1.0 - loguniform(rng, 1e-16, 1e-3))
    for u in (1.2664165549094176e-14, 1.27e-14, 1e-300, 5e-324, 1.0 - 2.0**-53):
        add("normal_quantile", "tail", u)

    # log(1 + x)
    for _ in range(40):
        add("log1p", "bulk", rng.uniform(-0.99, 10.0))
    for _ in range(10):
        add("log1p", "bulk", loguniform(rng, 10.0, 1e300))
    for _ in range(30):
        add("log1p", "tail", loguniform(rng, 1e-300, 1e-3) * rng.choice((-1, 1)))
    for x in (-0.999999999, -1.0 + 2.0**-52, 1e-16, 2.0**-53, -2.0**-54):
        add("log1p", "tail", x)
    return out


def main():
    w = sys.stdout.write
    w("# special-function reference values (mpmath %s); made by\n" % mp.__version__)
    w("#   python3 tools/special_reference.py > tests/data/special_reference.txt\n")
    w("# function class args... value\n")
    for name, cls, args in cases():
        v = evaluate(name, args)
        if v != 0 and abs(v) < 1e-300:
            continue  # below the range of doubles: the underflow cases are tested exactly
        if name == "log_gamma" and cls != "zero" and abs(v) < 0.5:
            cls = "zero"
        with mp.workdps(DPS[-1]):
            vs = mp.nstr(v, 25, min_fixed=1, max_fixed=0)
        w("%s %s %s %s\n" % (name, cls, " ".join(repr(a) for a in args), vs))


if __name__ == "__main__":
    main()
