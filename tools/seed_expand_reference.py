#!/usr/bin/env python3
"""Reference states of the expansion of a 64-bit seed into a state of the
stream generator, computed with Python's exact integers (independently of the
library's 32-bit-halves arithmetic). Prints the rows used by
tests/urng/test_rngstream_seed.cpp."""

M1 = 4294967087
M2 = 4294944443
MASK = (1 << 64) - 1


def expand(seed):
    x = seed
    state = []
    for i in range(6):
        x = (x + 0x9E3779B97F4A7C15) & MASK
        z = x
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        w = z ^ (z >> 31)
        m = M1 if i < 3 else M2
        state.append((w * m) >> 64)
    if state[0:3] == [0, 0, 0]:
        state[2] = 1
    if state[3:6] == [0, 0, 0]:
        state[5] = 1
    return state


for seed in (0, 1, 2, 12345, (1 << 63), MASK):
    print("{%du, {%s}}," % (seed, ", ".join("%du" % v for v in expand(seed))))
