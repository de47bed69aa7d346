#!/usr/bin/python3
# Reference values for the smoothing tests, computed once with scipy and
# committed (scipy is not needed to build or run the tests).
# Run from this folder: ./make_smooth_tables.py
import numpy as np
import scipy
from scipy.signal import savgol_coeffs, savgol_filter


def row(f, name, values):
    f.write(name + " " + " ".join(repr(float(v)) for v in values) + "\n")


rng = np.random.default_rng(10)
x = np.cumsum(rng.normal(0, 1, 80)) + 3 * np.sin(np.arange(80) / 7)
with open("smooth.txt", "w") as f:
    f.write("# scipy %s: savgol_coeffs(L, 2) from the centre outwards, a signal, and\n"
            % scipy.__version__)
    f.write("# savgol_filter(signal, L, 2, deriv) in the interior (elements m+1 .. n-m)\n")
    for L in range(5, 27, 2):
        m = L // 2
        row(f, "coeffs%d" % L, savgol_coeffs(L, 2)[m:])
    row(f, "signal", x)
    for L in (5, 11, 25):
        m = L // 2
        row(f, "smooth%d" % L, savgol_filter(x, L, 2, deriv=0)[m:len(x) - m])
        row(f, "deriv%d" % L, savgol_filter(x, L, 2, deriv=1)[m:len(x) - m])
