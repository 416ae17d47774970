#!/usr/bin/env python3
"""Reference numbers of the built-in uniform generators, by exact integer
arithmetic on the recurrences (not on the bit tricks of the library's code):

  fish:      x = 742938285 x mod (2^31 - 1),   u = x * 4.656612875245797e-10
  mstd:      x = 16807 x mod (2^31 - 1),       u = x * 4.656612875245797e-10
  MRG31k3p:  x1n = (2^22 x1,n-2 + (2^7 + 1) x1,n-3) mod m1,
             x2n = (2^15 x2,n-1 + (2^15 + 1) x2,n-3) mod m2,
             u = ((x1n - x2n) mod m1) * 4.656612873077393e-10
             (the difference is taken plus m1 when x1n <= x2n).

Each line: generator, seed ("initial" for the state before any seeding),
index, and the number printed with 17 significant digits. Output goes to
tests/data/builtin_urng.txt.
"""
M1 = 2**31 - 1
M2 = 2147462579
NORM = 4.656612875245797e-10
NORM_MRG = 4.656612873077393e-10
COUNT = 8


def lcg(a, x):
    out = []
    for _ in range(COUNT):
        x = a * x % M1
        out.append(x * NORM)
    return out


def mrg(state):
    x1 = [state[2], state[1], state[0]]  # oldest first: x1,n-3, x1,n-2, x1,n-1
    x2 = [state[5], state[4], state[3]]
    out = []
    for _ in range(COUNT):
        n1 = (2**22 * x1[1] + (2**7 + 1) * x1[0]) % M1
        n2 = (2**15 * x2[2] + (2**15 + 1) * x2[0]) % M2
        x1 = [x1[1], x1[2], n1]
        x2 = [x2[1], x2[2], n2]
        d = n1 - n2 if n1 > n2 else n1 - n2 + M1
        out.append(d * NORM_MRG)
    return out


def main():
    rows = []
    cases = [
        ("fish", "initial", lambda: lcg(742938285, 12345)),
        ("mstd", "initial", lambda: lcg(16807, 1804289)),
        ("mrg31k3p", "initial", lambda: mrg([12345, 23456, 34067, 45678, 56789, 67890])),
    ]
    for seed in (1, 42, 2147462578):
        cases.append(("fish", str(seed), lambda s=seed: lcg(742938285, s)))
        cases.append(("mstd", str(seed), lambda s=seed: lcg(16807, s)))
        cases.append(("mrg31k3p", str(seed), lambda s=seed: mrg([s] * 6)))
    for name, seed, make in cases:
        for i, u in enumerate(make()):
            rows.append(f"{name} {seed} {i} {u:.17g}")
    with open("tests/data/builtin_urng.txt", "w") as f:
        f.write("# generator seed index number (tools/builtin_urng_reference.py)\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
