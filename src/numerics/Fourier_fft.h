// The transform behind TFastFourier::DoFFT: radix-4 decimation in frequency
// on split real and imaginary arrays, with the twiddle factors of each stage
// in tables of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kro::fourier_detail {

struct FftPlan {
    // One radix-4 step (two radix-2 steps at once) over blocks of 4q samples:
    // w1 = W^j, w2 = W^2j, w3 = W^3j for j < q, W = exp(2 pi i / 4q). The
    // tables of w2 and w3 are kept only for the small steps; the large ones
    // form them from w1, which costs a few multiplications in steps that wait
    // for memory anyway.
    struct Step {
        std::size_t q = 0;
        std::vector<double> w1r, w1i, w2r, w2i, w3r, w3i;
    };
    std::size_t n = 0;
    std::vector<Step> steps;  // largest blocks first, q >= 1
    bool radix2Last = false;  // an odd power of two ends with a radix-2 step
    // Putting the bit-reversed result in order, tile by tile: an index is
    // (a, m, b) with a and b of tileBits bits each; its reverse is
    // (rev b, rev m, rev a). The 2^tileBits rows of contiguous samples of the
    // tiles m and rev m are exchanged through a buffer, instead of one
    // scattered exchange per sample (which waits on the cache and the page
    // table more than all the steps take).
    std::size_t tileBits = 0;
    std::vector<std::uint32_t> midReverse;  // rev m for every middle m
    std::vector<std::uint32_t> lowReverse;  // rev a for a < 2^tileBits
};

FftPlan MakeFftPlan(std::size_t n);

// X_k = sum_j x_j exp(+2 pi i j k / n), unscaled, in place. The inverse
// direction is the same call with the two arrays exchanged.
void ForwardFft(const FftPlan& plan, double* re, double* im);

}  // namespace kro::fourier_detail
