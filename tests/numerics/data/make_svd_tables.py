#!/usr/bin/python3
# Reference values for the singular value decomposition and least-squares
# tests, computed once with numpy and committed (numpy is not needed to build
# or run the tests). Run from this folder: ./make_svd_tables.py
#
# Each case: "<case>.a" rows of A, "<case>.w" the singular values in
# descending order, "<case>.b" the right-hand side, "<case>.x" the solution of
# numpy.linalg.lstsq(A, b, rcond=1e-8) and "<case>.sd" the coefficients'
# standard errors for unit variance of b, sqrt(sum_j V_ij^2 / w_j^2) over the
# singular values kept.
import numpy as np


def row(f, name, values):
    f.write(name + " " + " ".join(repr(float(v)) for v in values) + "\n")


rng = np.random.default_rng(18)
cases = {}
cases["tall"] = rng.normal(0, 1, (9, 4))
cases["square"] = rng.uniform(-1, 1, (5, 5))
# Column 3 is column 1 plus twice column 2: rank 2.
c = rng.normal(0, 1, (8, 2))
cases["collinear"] = np.column_stack([c[:, 0], c[:, 1], c[:, 0] + 2 * c[:, 1]])
# Columns of very different scales.
cases["scaled"] = rng.normal(0, 1, (7, 3)) * np.array([1e-3, 1.0, 1e4])
cases["single"] = rng.normal(0, 1, (6, 1))

with open("svd.txt", "w") as f:
    f.write("# numpy %s: A, sorted singular values, b, lstsq(A, b, rcond=1e-8), standard errors\n"
            % np.__version__)
    for name, a in cases.items():
        b = rng.normal(0, 1, a.shape[0])
        u, s, vt = np.linalg.svd(a, full_matrices=False)
        keep = s >= 1e-8 * s.max()
        x = np.linalg.lstsq(a, b, rcond=1e-8)[0]
        sd = np.sqrt(np.sum(vt[keep].T ** 2 / s[keep] ** 2, axis=1))
        for r in a:
            row(f, name + ".a", r)
        row(f, name + ".w", s)
        row(f, name + ".b", b)
        row(f, name + ".x", x)
        row(f, name + ".sd", sd)
