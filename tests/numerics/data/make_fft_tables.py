#!/usr/bin/python3
# Reference values for the Fourier tests, computed once with numpy and scipy
# and committed (neither is needed to build or run the tests).
# Run from this folder: ./make_fft_tables.py
#
# kro's forward transform uses exp(+2 pi i j k / n) without scaling: that is
# n * numpy.fft.ifft; its inverse is numpy.fft.fft / n. The windows are
# scipy's periodic windows rolled by -1 (kro weights samples 1..n, and sample
# n takes the value of sample 0).
import numpy as np
import scipy
from scipy.signal import get_window
from scipy.signal.windows import general_cosine, general_hamming, gaussian


def row(f, name, values):
    f.write(name + " " + " ".join(repr(float(v)) for v in values) + "\n")


rng = np.random.default_rng(9)
with open("fft.txt", "w") as f:
    f.write("# numpy %s, scipy %s: samples, forward (n * ifft) and inverse (fft / n)\n"
            % (np.__version__, scipy.__version__))
    f.write("# for n = 32 and 64; the windows for n = 16 and 64; a windowed forward transform\n")
    for n in (32, 64):
        x = rng.normal(0, 1, n) + 1j * rng.normal(0, 1, n)
        fwd = n * np.fft.ifft(x)
        inv = np.fft.fft(x) / n
        row(f, "n%d_re" % n, x.real)
        row(f, "n%d_im" % n, x.imag)
        row(f, "n%d_fwd_re" % n, fwd.real)
        row(f, "n%d_fwd_im" % n, fwd.imag)
        row(f, "n%d_inv_re" % n, inv.real)
        row(f, "n%d_inv_im" % n, inv.imag)
    for n in (16, 64):
        i = np.arange(1, n + 1)
        tri = np.where(i <= n // 2, 2 * i / n, 2 * (n + 1 - i) / n)
        windows = {
            "rect": np.ones(n),
            "triangle": tri,
            "cos2": np.roll(get_window("hann", n, fftbins=True), -1),
            "gauss": np.roll(gaussian(n, n / 6, sym=False), -1),
            "hamming": np.roll(general_hamming(n, 25 / 46, sym=False), -1),
            "blackman": np.roll(general_cosine(n, [0.42659, 0.49656, 0.076848], sym=False), -1),
        }
        for name, w in windows.items():
            row(f, "win%d_%s" % (n, name), w)
    # Transform with the Hamming window of the 64-point samples.
    n = 64
    x = rng.normal(0, 1, n) + 1j * rng.normal(0, 1, n)
    w = np.roll(general_hamming(n, 25 / 46, sym=False), -1)
    fwd = n * np.fft.ifft(x * w)
    row(f, "hw_re", x.real)
    row(f, "hw_im", x.imag)
    row(f, "hw_fwd_re", fwd.real)
    row(f, "hw_fwd_im", fwd.imag)
