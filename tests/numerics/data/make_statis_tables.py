#!/usr/bin/python3
# Reference values for the distribution tests, computed once with scipy and
# committed (scipy is not needed to build or run the tests).
# Run from this folder: ./make_statis_tables.py
import numpy as np
import scipy
from scipy import optimize, special, stats

DFS = [1, 2, 3, 5, 10, 30, 100, 1000]
PS = [1e-12, 1e-9, 1e-6, 1e-3, 0.01, 0.05, 0.25, 0.5, 0.75, 0.95, 0.99, 0.999,
      1 - 1e-6, 1 - 1e-9, 1 - 1e-12]


def r(v):
    return repr(float(v))


def f_sf(x, d1, d2):
    # scipy's F cdf near 1 rounds its beta argument (8e-12 off at
    # 1 - 1e-6); the upper tail is the lower tail of F(d2, d1) at 1/x.
    return stats.f.cdf(1 / x, d2, d1)


DIST = {
    "norm": (lambda x: stats.norm.pdf(x), lambda x: stats.norm.cdf(x), lambda x: stats.norm.sf(x),
             lambda p: stats.norm.ppf(p)),
}


def dist(name, *df):
    if name == "norm":
        return DIST["norm"]
    d = getattr(stats, name)
    sf = (lambda x: f_sf(x, *df)) if name == "f" else (lambda x: d.sf(x, *df))
    return (lambda x: d.pdf(x, *df), lambda x: d.cdf(x, *df), sf, lambda p: d.ppf(p, *df))


def quantile(name, pdf, cdf, sf, p):
    # scipy's ppf is far off in places (F(100, 1) at 1e-12 gives 3e-14 for
    # 0.015), so the quantile is solved here on scipy's distribution
    # functions, which are accurate in the tail p lies in: Brent's method
    # on the logarithm of |x|, then Newton steps.
    symmetric = name in ("norm", "t")
    if symmetric and p > 0.5:
        return -quantile(name, pdf, cdf, sf, 1 - p)
    if symmetric and p == 0.5:
        return 0.0
    to_x = (lambda u: -np.exp(u)) if symmetric else (lambda u: np.exp(u))
    if p <= 0.5:
        g = lambda x: cdf(x) - p
    else:
        g = lambda x: (1 - p) - sf(x)
    h = (lambda u: -g(to_x(u))) if symmetric else (lambda u: g(to_x(u)))
    u = optimize.brentq(h, np.log(1e-300), np.log(1e300), xtol=1e-300, rtol=8.9e-16, maxiter=2000)
    x = to_x(u)
    for _ in range(5):
        d = pdf(x)
        if not (d > 0 and np.isfinite(d)):
            break
        nx = x - g(x) / d
        if nx == x or not np.isfinite(nx) or (not symmetric and nx <= 0):
            break
        x = nx
    target = p if p <= 0.5 else 1 - p
    assert abs(g(x)) <= 1e-12 * target, (name, p, x, g(x))
    return x


def tail(cdf, sf, x):
    c = cdf(x)
    return c if c <= 0.5 else 1 - sf(x)


with open("distributions.txt", "w") as f:
    f.write("# scipy %s. name df [df2] p x=ppf(p) pdf(x) cdf(x)\n" % scipy.__version__)
    cases = [("norm", ())] + [("t", (d,)) for d in DFS] + [("chi2", (d,)) for d in DFS + [10000]]
    cases += [("f", (d1, d2)) for d1 in DFS for d2 in DFS]
    for name, df in cases:
        pdf, cdf, sf, ppf = dist(name, *df)
        for p in PS:
            x = quantile(name, pdf, cdf, sf, p)
            f.write(" ".join([name] + [str(d) for d in df] + [r(p), r(x), r(pdf(x)), r(tail(cdf, sf, x))]) + "\n")
    # The normal far out in both tails, where 1 - P(1/2, x^2/2) has no digits left.
    for x in [-37.5, -20, -10, -5, -1, 0, 1, 5, 8]:
        f.write(" ".join(["normx", r(x), r(stats.norm.pdf(x)), r(tail(stats.norm.cdf, stats.norm.sf, x))]) + "\n")

with open("special.txt", "w") as f:
    f.write("# scipy %s. betainc x a b I_x(a,b); gammainc a x P(a,x); gammaln x\n" % scipy.__version__)
    for a in [0.5, 1, 2.5, 10, 100, 500]:
        for b in [0.5, 1, 3, 50, 500]:
            for x in [1e-6, 0.01, 0.3, 0.5, 0.9, 0.999]:
                f.write(" ".join(["betainc", r(x), r(a), r(b), r(special.betainc(a, b, x))]) + "\n")
    for a in [0.5, 1, 3.5, 50, 500, 5000]:
        for x in [1e-3, 0.5, 2, 0.9 * a, a, 1.1 * a, 3 * a + 20]:
            f.write(" ".join(["gammainc", r(a), r(x), r(special.gammainc(a, x))]) + "\n")
    for x in [1e-3, 0.5, 1, 1.5, 2, 3.7, 10, 100, 1e4, 1e6]:
        f.write(" ".join(["gammaln", r(x), r(special.gammaln(x))]) + "\n")
