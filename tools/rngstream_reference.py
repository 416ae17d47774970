#!/usr/bin/env python3
"""Reference values of the MRG32k3a stream generator in exact integer arithmetic.

The recurrences, the jump matrices (powers of the one-step matrices by repeated
squaring mod m) and the inverse matrices (adjugate times the inverse of the
determinant mod the prime moduli) are computed here with Python integers; the
numbers are formed from the exact states with IEEE double operations, as the
generator does: u = (p1 - p2) * norm, or (p1 - p2 + m1) * norm when p1 <= p2.

Writes tests/data/rngstream_matrices.txt, rngstream_streams.txt and
rngstream_advance.txt. Command (from the repository root):

    python3 tools/rngstream_reference.py tests/data
"""
import os
import sys

M1 = 4294967087
M2 = 4294944443
A12, A13N, A21, A23N = 1403580, 810728, 527612, 1370589
NORM = 2.328306549295728e-10
FACT = 5.9604644775390625e-8

A1P0 = [[0, 1, 0], [0, 0, 1], [-A13N, A12, 0]]
A2P0 = [[0, 1, 0], [0, 0, 1], [-A23N, 0, A21]]

# the jump and inverse matrices as the generator tabulates them (the constants
# of src/uniform/rngstream.cpp), checked below against our own computation
TABULATED = {
    "A1p76": [[82758667, 1871391091, 4127413238], [3672831523, 69195019, 1871391091],
              [3672091415, 3528743235, 69195019]],
    "A2p76": [[1511326704, 3759209742, 1610795712], [4292754251, 1511326704, 3889917532],
              [3859662829, 4292754251, 3708466080]],
    "A1p127": [[2427906178, 3580155704, 949770784], [226153695, 1230515664, 3580155704],
               [1988835001, 986791581, 1230515664]],
    "A2p127": [[1464411153, 277697599, 1610723613], [32183930, 1464411153, 1022607788],
               [2824425944, 32183930, 2093834863]],
    "InvA1": [[184888585, 0, 1945170933], [1, 0, 0], [0, 1, 0]],
    "InvA2": [[0, 360363334, 4225571728], [1, 0, 0], [0, 1, 0]],
}


def mat_mul(a, b, m):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) % m for j in range(3)] for i in range(3)]


def mat_vec(a, v, m):
    return [sum(a[i][k] * v[k] for k in range(3)) % m for i in range(3)]


def mat_pow(a, n, m):
    r = [[int(i == j) for j in range(3)] for i in range(3)]
    w = [[x % m for x in row] for row in a]
    while n:
        if n & 1:
            r = mat_mul(r, w, m)
        w = mat_mul(w, w, m)
        n >>= 1
    return r


def mat_two_pow(a, e, m):
    w = [[x % m for x in row] for row in a]
    for _ in range(e):
        w = mat_mul(w, w, m)
    return w


def mat_inv(a, m):
    """inverse mod the prime m by the adjugate"""
    def minor(i, j):
        rows = [r for k, r in enumerate(a) if k != i]
        c = [[x for l, x in enumerate(r) if l != j] for r in rows]
        return c[0][0] * c[1][1] - c[0][1] * c[1][0]
    det = sum((-1) ** j * a[0][j] * minor(0, j) for j in range(3)) % m
    dinv = pow(det, -1, m)
    return [[((-1) ** (i + j) * minor(j, i) * dinv) % m for j in range(3)] for i in range(3)]


def advance(state, n):
    """state after n steps (n may be negative)"""
    if n >= 0:
        b1, b2 = mat_pow(A1P0, n, M1), mat_pow(A2P0, n, M2)
    else:
        b1, b2 = mat_pow(mat_inv(A1P0, M1), -n, M1), mat_pow(mat_inv(A2P0, M2), -n, M2)
    return mat_vec(b1, state[:3], M1) + mat_vec(b2, state[3:], M2)


class Stream:
    def __init__(self, state, anti=False):
        self.s = list(state)
        self.anti = anti

    def step(self):
        s = self.s
        p1 = (A12 * s[1] - A13N * s[0]) % M1
        p2 = (A21 * s[5] - A23N * s[3]) % M2
        self.s = [s[1], s[2], p1, s[4], s[5], p2]
        u = float(p1 - p2) * NORM if p1 > p2 else float(p1 - p2 + M1) * NORM
        return (1.0 - u if self.anti else u), p1, p2

    def u01(self):
        return self.step()[0]

    def u53(self):
        u = self.u01()
        if self.anti:
            u += (self.u01() - 1.0) * FACT
            return u + 1.0 if u < 0.0 else u
        u += self.u01() * FACT
        return u if u < 1.0 else u - 1.0


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "tests/data"
    head = "# made by tools/rngstream_reference.py (exact integer arithmetic)\n"

    mats = {
        "A1p0": [[x % M1 for x in r] for r in A1P0],
        "A2p0": [[x % M2 for x in r] for r in A2P0],
        "InvA1": mat_inv(A1P0, M1),
        "InvA2": mat_inv(A2P0, M2),
        "A1p76": mat_two_pow(A1P0, 76, M1),
        "A2p76": mat_two_pow(A2P0, 76, M2),
        "A1p127": mat_two_pow(A1P0, 127, M1),
        "A2p127": mat_two_pow(A2P0, 127, M2),
    }
    for name, value in TABULATED.items():
        assert mats[name] == value, name
    # the two ways to a power agree, and the inverses are inverses
    assert mat_pow(A1P0, 2 ** 76, M1) == mats["A1p76"]
    assert mat_pow(A2P0, 2 ** 127, M2) == mats["A2p127"]
    assert mat_mul(mats["InvA1"], mats["A1p0"], M1) == [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    assert mat_mul(mats["InvA2"], mats["A2p0"], M2) == [[1, 0, 0], [0, 1, 0], [0, 0, 1]]

    with open(os.path.join(outdir, "rngstream_matrices.txt"), "w") as f:
        f.write(head + "# matrix <name> <entries row after row>\n")
        for name, a in mats.items():
            f.write("matrix %s %s\n" % (name, " ".join(str(x) for r in a for x in r)))

    with open(os.path.join(outdir, "rngstream_streams.txt"), "w") as f:
        f.write(head)
        f.write("# first numbers of streams 0-2 (package seed 12345 x 6) and of their\n"
                "# substream 1; states of the first component then of the second\n"
                "# start <stream> <substream> <six state values>\n"
                "# plain <stream> <substream> <k> <p1> <p2> <u>\n"
                "# anti|incprec|incprec_anti <stream> <substream> <k> <u>\n")
        start = [12345] * 6
        for st in range(3):
            sub = start
            for sb in range(2):
                f.write("start %d %d %s\n" % (st, sb, " ".join(str(x) for x in sub)))
                g = Stream(sub)
                for k in range(10):
                    u, p1, p2 = g.step()
                    f.write("plain %d %d %d %d %d %.17g\n" % (st, sb, k, p1, p2, u))
                g = Stream(sub, anti=True)
                for k in range(10):
                    f.write("anti %d %d %d %.17g\n" % (st, sb, k, g.u01()))
                g = Stream(sub)
                for k in range(10):
                    f.write("incprec %d %d %d %.17g\n" % (st, sb, k, g.u53()))
                g = Stream(sub, anti=True)
                for k in range(10):
                    f.write("incprec_anti %d %d %d %.17g\n" % (st, sb, k, g.u53()))
                sub = mat_vec(mats["A1p76"], sub[:3], M1) + mat_vec(mats["A2p76"], sub[3:], M2)
            start = (mat_vec(mats["A1p127"], start[:3], M1)
                     + mat_vec(mats["A2p127"], start[3:], M2))

    with open(os.path.join(outdir, "rngstream_advance.txt"), "w") as f:
        f.write(head)
        f.write("# advance <e> <c> <six start values> <six values after n steps>, with\n"
                "# n = 2^e + c (e > 0), -2^-e + c (e < 0), c (e = 0)\n")
        starts = [[12345] * 6, [1, 2, 3, 4, 5, 6],
                  [M1 - 1, M1 - 1, M1 - 1, M2 - 1, M2 - 1, M2 - 1]]
        cases = [(0, 0), (0, 1), (0, -1), (0, 1000003), (0, -1000003), (1, 0), (5, 3),
                 (10, -7), (-3, 2), (-20, -5), (40, 123456789), (-40, 987654321), (76, 0),
                 (77, 0), (-76, 0), (127, 0), (100, -100), (190, 1)]
        for s in starts:
            for e, c in cases:
                n = (2 ** e if e > 0 else -(2 ** -e) if e < 0 else 0) + c
                r = advance(s, n)
                f.write("advance %d %d %s %s\n" % (e, c, " ".join(map(str, s)),
                                                   " ".join(map(str, r))))


if __name__ == "__main__":
    main()
