#!/usr/bin/python3
# LongRand sequences for the tests, from a transcription of the generator
# written independently of kro's C++ (32-bit shifts wrap; remainders take
# the sign of the dividend; a seed that comes out 0 becomes 1).
# Run: ./make_random_tables.py (prints the rows pasted into math1_random_test.cpp)


def wrap(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v


def rem(a, m):  # remainder with the sign of the dividend
    r = abs(a) % m
    return -r if a < 0 else r


def nonzero(s):
    return 1 if s == 0 else s


state = [1, 31066, 852438]


def long_rand(seed):
    if seed != 0:
        t = rem(seed, 990923)
        state[0] = nonzero(abs(t))
        state[1] = nonzero(abs(wrap(t << 8) ^ t) % 990923)
        state[2] = nonzero(abs(wrap(t << 16) ^ t) % 990923)
    state[0] = state[0] * 1187 % 1001003
    state[1] = state[1] * 983 % 990923
    state[2] = state[2] * 1283 % 1400423
    v = state[0] / 1001003 + state[1] / 990923 + state[2] / 1400423
    return v - int(v)


print("load", [repr(long_rand(0)) for _ in range(3)])
for seed in [1, -7, 123456789, 990923, -616792, -431784, -2147483648]:
    print(seed, [repr(long_rand(seed))] + [repr(long_rand(0)) for _ in range(3)])
