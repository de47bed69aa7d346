#!/usr/bin/python3
# Reference values for the curve-fitting and spline tests, computed once with
# numpy and scipy and committed (neither is needed to build or run the tests).
# Run from this folder: ./make_fit_tables.py
import numpy as np
from scipy.interpolate import CubicSpline


def row(f, name, values):
    f.write(name + " " + " ".join(repr(float(v)) for v in values) + "\n")


def lstsq(columns, r):
    A = np.column_stack(columns)
    coef = np.linalg.lstsq(A, r, rcond=None)[0]
    fitted = A @ coef
    quality = 1 - np.sum((r - fitted) ** 2) / np.sum((r - r.mean()) ** 2)
    return coef, quality


rng = np.random.default_rng(17)
# Twelve pairs with x > 0 and y > 0, so that every fit takes all of them.
x = np.sort(rng.uniform(0.5, 6.0, 12))
y = 2.0 + 0.8 * x - 0.09 * x ** 2 + rng.normal(0, 0.15, 12)
# A noisy Gaussian peak for the Gauss fit.
gx = np.linspace(-2.0, 4.0, 15)
gy = 3.0 * np.exp(-(gx - 1.2) ** 2 / 1.8) * np.exp(rng.normal(0, 0.05, 15))

with open("fit.txt", "w") as f:
    f.write("# numpy %s, scipy: pairs; least-squares fits (coefficients, R^2); polyfit\n"
            % np.__version__)
    f.write("# reversed (c0 first); statistics; a noisy Gaussian and its fit\n")
    row(f, "x", x)
    row(f, "y", y)
    one = np.ones_like(x)
    (d, k), q = lstsq([one, x], y)
    row(f, "lin", [k, d, q])
    (a, b, c), q = lstsq([one, x, x ** 2], y)
    row(f, "parabola", [a, b, c, q])
    (d, k), q = lstsq([one, x], 1 / y)
    row(f, "reci", [d, k, q])
    (d, k), q = lstsq([one, 1 / x], y)
    row(f, "hyper", [d, k, q])
    (d, k), q = lstsq([one, np.log(x)], y)
    row(f, "log", [d, k, q])
    for order in range(0, 9):
        c = np.polyfit(x, y, order)[::-1]
        fitted = np.polyval(c[::-1], x)
        q = 1 - np.sum((y - fitted) ** 2) / np.sum((y - y.mean()) ** 2)
        row(f, "poly", [order, q] + list(c))
    sd = lambda v: np.std(v, ddof=1)
    row(f, "stats", [len(x), x.mean(), y.mean(), sd(x), sd(y), (x - y).mean(), sd(x - y),
                     np.corrcoef(x, y)[0, 1]])
    row(f, "gx", gx)
    row(f, "gy", gy)
    (a, b, c), q = lstsq([np.ones_like(gx), gx, gx ** 2], np.log(gy))
    row(f, "gauss", [np.exp(a - b * b / (4 * c)), -b / (2 * c), q, -1 / c])

# Splines: knots given out of order, evaluated inside and beyond the table.
kx = np.array([0.0, 0.7, 1.5, 2.0, 3.1, 4.0, 5.2])
ky = np.sin(kx) + 0.1 * kx
order = np.array([3, 0, 6, 1, 5, 2, 4])
at = np.concatenate([np.linspace(-0.5, 5.7, 32), kx])
with open("spline.txt", "w") as f:
    f.write("# scipy.interpolate.CubicSpline: knots (in entry order), points, values with\n")
    f.write("# natural ends, clamped ends (slopes 1 and -0.5), natural first and clamped last\n")
    row(f, "kx", kx[order])
    row(f, "ky", ky[order])
    row(f, "at", at)
    row(f, "natural", CubicSpline(kx, ky, bc_type="natural")(at))
    row(f, "clamped", CubicSpline(kx, ky, bc_type=((1, 1.0), (1, -0.5)))(at))
    row(f, "mixed", CubicSpline(kx, ky, bc_type=((2, 0.0), (1, -0.5)))(at))
