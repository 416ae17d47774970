#!/usr/bin/env python3
"""Reference values of the standard continuous families, computed with mpmath
at 50 digits from the textbook forms of their densities and distribution
functions (written here independently of the library's code).

Writes the C++ table rows included by tests/distributions/test_families.cpp
and, with --burr, those of the Burr types for tests/distributions/test_burr.cpp:

    python3 tools/families_reference.py > tests/distributions/family_reference.inc
    python3 tools/families_reference.py --burr > tests/distributions/burr_reference.inc

Each row: label, constructor, parameters, a point where the mass lies and a
length scale (used by the test to place its check points), the area below the
density, and reference points (x, density, distribution function; NAN where the
family has no distribution function).
"""
import mpmath as mp

mp.mp.dps = 50
NAN = None


def beta(p, q, a=0, b=1):
    def pdf(x):
        z = (x - a) / (b - a)
        return z ** (p - 1) * (1 - z) ** (q - 1) / mp.beta(p, q) / (b - a)

    def cdf(x):
        return mp.betainc(p, q, 0, (x - a) / (b - a), regularized=True)

    return pdf, cdf


def cauchy(theta=0, lam=1):
    return (lambda x: 1 / (mp.pi * lam * (1 + ((x - theta) / lam) ** 2)),
            lambda x: mp.mpf(1) / 2 + mp.atan((x - theta) / lam) / mp.pi)


def chi(nu):
    return (lambda x: x ** (nu - 1) * mp.exp(-x * x / 2) / (2 ** (mp.mpf(nu) / 2 - 1) * mp.gamma(mp.mpf(nu) / 2)),
            lambda x: mp.gammainc(mp.mpf(nu) / 2, 0, x * x / 2, regularized=True))


def chisquare(nu):
    h = mp.mpf(nu) / 2
    return (lambda x: x ** (h - 1) * mp.exp(-x / 2) / (2 ** h * mp.gamma(h)),
            lambda x: mp.gammainc(h, 0, x / 2, regularized=True))


def exponential(sigma=1, theta=0):
    return (lambda x: mp.exp(-(x - theta) / sigma) / sigma,
            lambda x: 1 - mp.exp(-(x - theta) / sigma))


def extremeI(zeta=0, theta=1):
    def z(x):
        return (x - zeta) / theta
    return (lambda x: mp.exp(-z(x) - mp.exp(-z(x))) / theta,
            lambda x: mp.exp(-mp.exp(-z(x))))


def extremeII(k, zeta=0, theta=1):
    def z(x):
        return (x - zeta) / theta
    return (lambda x: k * z(x) ** (-k - 1) * mp.exp(-z(x) ** (-k)) / theta,
            lambda x: mp.exp(-z(x) ** (-k)))


def F(n1, n2):
    n1, n2 = mp.mpf(n1), mp.mpf(n2)
    return (lambda x: mp.sqrt((n1 * x) ** n1 * n2 ** n2 / (n1 * x + n2) ** (n1 + n2)) / (x * mp.beta(n1 / 2, n2 / 2)),
            lambda x: mp.betainc(n1 / 2, n2 / 2, 0, n1 * x / (n1 * x + n2), regularized=True))


def gamma(alpha, beta_=1, gam=0):
    def z(x):
        return (x - gam) / beta_
    return (lambda x: z(x) ** (alpha - 1) * mp.exp(-z(x)) / (mp.gamma(alpha) * beta_),
            lambda x: mp.gammainc(alpha, 0, z(x), regularized=True))


def gig(theta, omega, eta=1):
    # not normalised
    return (lambda x: x ** (theta - 1) * mp.exp(-(mp.mpf(omega) / 2) * (x / eta + eta / x)), None)


def gig_area(theta, omega, eta=1):
    return 2 * mp.mpf(eta) ** theta * mp.besselk(theta, omega)


def laplace(theta=0, phi=1):
    def cdf(x):
        if x > theta:
            return 1 - mp.exp(-(x - theta) / phi) / 2
        return mp.exp((x - theta) / phi) / 2
    return (lambda x: mp.exp(-abs(x - theta) / phi) / (2 * phi), cdf)


def logistic(alpha=0, beta_=1):
    def z(x):
        return (x - alpha) / beta_
    return (lambda x: mp.exp(-z(x)) / (beta_ * (1 + mp.exp(-z(x))) ** 2),
            lambda x: 1 / (1 + mp.exp(-z(x))))


def lognormal(zeta, sigma, theta=0):
    return (lambda x: mp.exp(-(mp.log(x - theta) - zeta) ** 2 / (2 * sigma ** 2)) / ((x - theta) * sigma * mp.sqrt(2 * mp.pi)),
            None)


def lomax(a, C=1):
    return (lambda x: a * mp.mpf(C) ** a * (x + C) ** (-(a + 1)),
            lambda x: 1 - (C / (x + C)) ** a)


def normal(mu=0, sigma=1):
    return (lambda x: mp.npdf(x, mu, sigma), lambda x: mp.ncdf(x, mu, sigma))


def pareto(k, a):
    return (lambda x: a * mp.mpf(k) ** a / x ** (a + 1), lambda x: 1 - (k / x) ** a)


def powerexponential(tau):
    def cdf(x):
        g = mp.gammainc(1 / mp.mpf(tau), 0, abs(x) ** tau, regularized=True)
        return (1 - g) / 2 if x < 0 else (1 + g) / 2
    return (lambda x: mp.exp(-abs(x) ** tau) / (2 * mp.gamma(1 + 1 / mp.mpf(tau))), cdf)


def rayleigh(sigma):
    return (lambda x: x / sigma ** 2 * mp.exp(-x * x / (2 * sigma ** 2)),
            lambda x: 1 - mp.exp(-x * x / (2 * sigma ** 2)))


def slash():
    return (lambda x: (1 - mp.exp(-x * x / 2)) / (x * x * mp.sqrt(2 * mp.pi)), None)


def student(nu):
    nu = mp.mpf(nu)

    def cdf(x):
        tail = mp.betainc(nu / 2, mp.mpf(1) / 2, 0, nu / (nu + x * x), regularized=True) / 2
        return 1 - tail if x > 0 else tail
    return (lambda x: mp.gamma((nu + 1) / 2) / (mp.sqrt(nu * mp.pi) * mp.gamma(nu / 2)) * (1 + x * x / nu) ** (-(nu + 1) / 2),
            cdf)


def triangular(H=mp.mpf(1) / 2):
    def pdf(x):
        return 2 * x / H if x < H else 2 * (1 - x) / (1 - H)

    def cdf(x):
        return x * x / H if x < H else 1 - (1 - x) ** 2 / (1 - H)
    return pdf, cdf


def uniform(a=0, b=1):
    return (lambda x: 1 / mp.mpf(b - a), lambda x: (x - a) / mp.mpf(b - a))


def weibull(c, alpha=1, zeta=0):
    def z(x):
        return (x - zeta) / alpha
    return (lambda x: c / alpha * z(x) ** (c - 1) * mp.exp(-z(x) ** c),
            lambda x: 1 - mp.exp(-z(x) ** c))


# label, constructor, parameters, model, center, scale, reference points
CASES = [
    ("beta", [2, 3], 0.4, 0.2, [0.1, 0.7]),
    ("beta", [0.5, 0.5], 0.5, 0.3, [0.01, 0.9]),
    ("beta", [0.7, 2.5, -1, 3], 0, 1, [-0.9, 1.5]),
    ("beta", [5, 1.5], 0.8, 0.15, [0.5, 0.99]),
    ("cauchy", [], 0, 1, [-30, 0.5]),
    ("cauchy", [1, 2], 1, 2, [-3, 40]),
    ("chi", [1], 1, 1, [0.2, 3]),
    ("chi", [0.6], 1, 1, [0.05, 2]),
    ("chi", [5], 2, 1, [1, 4]),
    ("chisquare", [2], 2, 2, [0.5, 9]),
    ("chisquare", [0.8], 1, 1, [0.01, 4]),
    ("chisquare", [7], 5, 3, [2, 15]),
    ("exponential", [], 1, 1, [0.3, 5]),
    ("exponential", [2, -1], 1, 2, [0, 10]),
    ("extremeI", [], 0, 1, [-1.5, 3]),
    ("extremeI", [1, 2], 1, 2, [-2, 8]),
    ("extremeII", [2], 1, 1, [0.5, 4]),
    ("extremeII", [0.8], 1, 1, [0.3, 20]),
    ("extremeII", [3, 1, 2], 2.5, 1, [2, 6]),
    ("F", [1, 5], 1, 1, [0.1, 3]),
    ("F", [2, 3], 1, 1, [0.4, 6]),
    ("F", [6, 10], 1, 0.7, [0.5, 2.5]),
    ("gamma", [1], 1, 1, [0.2, 4]),
    ("gamma", [0.4], 0.5, 1, [0.01, 2]),
    ("gamma", [2], 1.5, 1.5, [0.5, 6]),
    ("gamma", [4, 2, 1], 7, 4, [3, 20]),
    ("gig", [0.5, 2], 0.8, 1, [0.2, 3]),
    ("gig", [2, 1, 3], 5, 4, [1, 12]),
    ("laplace", [], 0, 1, [-2, 0.5]),
    ("laplace", [1, 0.5], 1, 0.5, [0, 3]),
    ("logistic", [], 0, 1, [-3, 1]),
    ("logistic", [-1, 3], -1, 3, [-10, 5]),
    ("lognormal", [0, 1], 1, 1, [0.3, 4]),
    ("lognormal", [1, 0.5, 2], 5, 2, [3, 9]),
    ("lomax", [2], 0.5, 1, [0.5, 10]),
    ("lomax", [0.7, 3], 3, 5, [1, 50]),
    ("normal", [], 0, 1, [-2.5, 0.7]),
    ("normal", [2, 3], 2, 3, [-4, 6]),
    ("normal", [-5, 0.01], -5, 0.01, [-5.02, -4.995]),
    ("pareto", [1, 2], 2, 1, [1.5, 10]),
    ("pareto", [3, 0.6], 6, 6, [4, 100]),
    ("powerexponential", [0.5], 0, 3, [-4, 1]),
    ("powerexponential", [1], 0, 1, [-1, 2]),
    ("powerexponential", [3], 0, 0.7, [-0.5, 1.2]),
    ("rayleigh", [1], 1, 1, [0.5, 2.5]),
    ("rayleigh", [2.5], 2.5, 2.5, [1, 7]),
    ("slash", [], 0, 2, [-3, 0.4]),
    ("student", [1], 0, 1, [-4, 0.3]),
    ("student", [0.5], 0, 2, [-1, 20]),
    ("student", [4], 0, 1, [-2, 0.8]),
    ("student", [30], 0, 1, [-1.2, 2.5]),
    ("triangular", [], 0.5, 0.3, [0.2, 0.9]),
    ("triangular", [0], 0.3, 0.3, [0.1, 0.6]),
    ("triangular", [1], 0.7, 0.3, [0.3, 0.95]),
    ("triangular", [0.3], 0.4, 0.3, [0.1, 0.6]),
    ("uniform", [], 0.5, 0.3, [0.2, 0.7]),
    ("uniform", [-2, 5], 1, 2, [-1, 4]),
    ("weibull", [0.7], 1, 1, [0.1, 3]),
    ("weibull", [1], 1, 1, [0.5, 2]),
    ("weibull", [2, 3, 1], 3, 2, [2, 6]),
    ("weibull", [3.5], 1, 0.4, [0.5, 1.3]),
]

MODELS = {
    "beta": beta, "cauchy": cauchy, "chi": chi, "chisquare": chisquare,
    "exponential": exponential, "extremeI": extremeI, "extremeII": extremeII,
    "F": F, "gamma": gamma, "gig": gig, "laplace": laplace, "logistic": logistic,
    "lognormal": lognormal, "lomax": lomax, "normal": normal, "pareto": pareto,
    "powerexponential": powerexponential, "rayleigh": rayleigh, "slash": slash,
    "student": student, "triangular": triangular, "uniform": uniform, "weibull": weibull,
}

# families of the library that have no distribution function
NO_CDF = {"gig", "lognormal", "slash"}


def num(v):
    return mp.nstr(mp.mpf(v), 17, min_fixed=-mp.inf, max_fixed=mp.inf) if v is not None else "NAN"


def cnum(v):
    s = num(v)
    if s == "NAN":
        return s
    return s if any(ch in s for ch in ".eE") else s + ".0"


def burr_cdf(t, k, c):
    """Distribution functions of the Burr types on their domains."""
    def F(x):
        if t == 1:
            return x
        if t == 2:
            return (1 + mp.exp(-x)) ** (-k)
        if t == 3:
            return (1 + x ** (-c)) ** (-k)
        if t == 4:
            return (1 + ((c - x) / x) ** (1 / c)) ** (-k)
        if t == 5:
            return (1 + c * mp.exp(-mp.tan(x))) ** (-k)
        if t == 6:
            return (1 + c * mp.exp(-k * mp.sinh(x))) ** (-k)
        if t == 7:
            return ((1 + mp.tanh(x)) / 2) ** k
        if t == 8:
            return (2 / mp.pi * mp.atan(mp.exp(x))) ** k
        if t == 9:
            return 1 - 2 / (c * ((1 + mp.exp(x)) ** k - 1) + 2)
        if t == 10:
            return (1 - mp.exp(-x * x)) ** k
        if t == 11:
            return (x - mp.sin(2 * mp.pi * x) / (2 * mp.pi)) ** k
        return 1 - (1 + x ** c) ** (-k)
    return F


# type, k, c (None: not given), points inside the domain
BURR = [
    (1, 2, None, [0.1, 0.7]),
    (2, 0.5, None, [-3, 1.5]),
    (3, 2, 3, [0.4, 2]),
    (4, 1.5, 2, [0.3, 1.6]),
    (5, 2, 0.5, [-1, 0.8]),
    (6, 1.5, 2, [-0.5, 1]),
    (7, 3, None, [-1, 0.5]),
    (8, 0.7, None, [-2, 1]),
    (9, 2, 0.5, [-1, 1]),
    (10, 1.5, None, [0.3, 1.5]),
    (11, 2, None, [0.2, 0.8]),
    (12, 2, 3, [0.5, 1.4]),
]


def burr_main():
    print("// Written by tools/families_reference.py --burr; do not edit by hand.")
    for t, k, c, points in BURR:
        F = burr_cdf(t, mp.mpf(k), mp.mpf(c) if c is not None else None)
        params = [t, k] + ([c] if c is not None else [])
        rows = ", ".join("{%s, %s}" % (cnum(x), cnum(F(mp.mpf(x)))) for x in points)
        print("{%d, {%s}, {%s}}," % (t, ", ".join(cnum(p) for p in params), rows))


def main():
    print("// Written by tools/families_reference.py; do not edit by hand.")
    for name, params, center, scale, points in CASES:
        pdf, cdf = MODELS[name](*[mp.mpf(p) for p in params])
        area = gig_area(*[mp.mpf(p) for p in params]) if name == "gig" else 1
        rows = []
        for x in points:
            x = mp.mpf(x)
            c = cdf(x) if (cdf is not None and name not in NO_CDF) else None
            rows.append("{%s, %s, %s}" % (cnum(x), cnum(pdf(x)), cnum(c)))
        label = "%s(%s)" % (name, ",".join(mp.nstr(mp.mpf(p), 6) for p in params))
        print('{"%s", morv_distr_%s, {%s}, %s, %s, %s, {%s}},' % (
            label, name, ", ".join(cnum(p) for p in params), cnum(center), cnum(scale),
            cnum(area), ", ".join(rows)))


if __name__ == "__main__":
    import sys
    burr_main() if "--burr" in sys.argv[1:] else main()
