#!/usr/bin/python3
# Reference values for the covariance and eigen tests, computed once with
# numpy and committed (numpy is not needed to build or run the tests).
# Run from this folder: ./make_pca_tables.py
import numpy as np

np.set_printoptions(precision=17)


def row(f, name, values):
    f.write(name + " " + " ".join(repr(float(v)) for v in values) + "\n")


rng = np.random.default_rng(15)
# Seven observations (rows) of four variables (columns); column 3 is constant,
# column 4 lies far from 0 so a one-pass variance would lose its digits.
data = np.column_stack([
    rng.normal(0, 1, 7),
    rng.normal(5, 2, 7),
    np.full(7, 0.1),
    1e8 + rng.normal(0, 1e-3, 7),
])
cov = np.cov(data, rowvar=False)
with np.errstate(invalid="ignore", divide="ignore"):
    corr = np.corrcoef(data, rowvar=False)
# kro takes a column whose values are all equal as exactly constant: its
# variance and all its covariances and correlations are 0 (numpy's rounded
# mean leaves 2e-34 and 1.5e-5 there).
for m in (cov, corr):
    m[2, :] = 0.0
    m[:, 2] = 0.0
scatter = data.T @ data / (len(data) - 1)
# Rows 2..6 of columns 2..4 (ranges the tests give beyond the data).
sub = data[1:6, 1:4]
sub_cov = np.cov(sub, rowvar=False)

sym = rng.normal(0, 1, (6, 6))
sym = (sym + sym.T) / 2
eig = np.linalg.eigh(sym)[0]

with open("covar.txt", "w") as f:
    f.write("# numpy %s: data (row by row), numpy.cov, numpy.corrcoef (constant column 0),\n" % np.__version__)
    f.write("# X^T X / (N - 1), numpy.cov of rows 2..6 x columns 2..4, a symmetric matrix and its eigh values\n")
    for r in data:
        row(f, "data", r)
    for r in cov:
        row(f, "cov", r)
    for r in corr:
        row(f, "corr", r)
    for r in scatter:
        row(f, "scatter", r)
    for r in sub_cov:
        row(f, "subcov", r)
    for r in sym:
        row(f, "sym", r)
    row(f, "eigh", eig)
