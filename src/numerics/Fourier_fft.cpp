// The fast Fourier transform: radix-4 steps of decimation in frequency (each
// is two radix-2 steps of the textbook transform, so the result comes out in
// bit-reversed order and is put in place at the end).
//
// Why it is fast where the textbook loop is not: the real and imaginary parts
// lie in separate arrays and every step's inner loop runs over contiguous
// samples with contiguous twiddle tables, which the compiler turns into
// vector code (picked at run time for AVX-512, AVX2 or the baseline); and
// once the blocks are small enough for the first-level cache, every
// remaining step of one block runs before the next block is touched, instead
// of one pass over the whole array per step.
#include "numerics/Fourier_fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kro::fourier_detail {
namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KRO_FFT_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KRO_FFT_CLONES
#endif

// Samples per block that stays in the first-level cache (both parts: 32 KB).
constexpr std::size_t kCacheBlock = std::size_t{1} << 11;
// Steps up to this q keep all three twiddle tables.
constexpr std::size_t kStoredTables = std::size_t{1} << 12;

// One radix-4 butterfly column: a0..a3 are the quarters of one block.
//   t0 = a0 + a2, t2 = a0 - a2, t1 = a1 + a3, t3 = i (a1 - a3)
//   a0 = t0 + t1, a1 = (t0 - t1) W^2j, a2 = (t2 + t3) W^j, a3 = (t2 - t3) W^3j
template <std::size_t Q>
inline void ButterflyColumns(std::size_t q, double* __restrict r0, double* __restrict i0,
                             double* __restrict r1, double* __restrict i1, double* __restrict r2,
                             double* __restrict i2, double* __restrict r3, double* __restrict i3,
                             const double* __restrict w1r, const double* __restrict w1i,
                             const double* __restrict w2r, const double* __restrict w2i,
                             const double* __restrict w3r, const double* __restrict w3i) {
    if constexpr (Q != 0) q = Q;
    for (std::size_t j = 0; j < q; ++j) {
        const double t0r = r0[j] + r2[j], t0i = i0[j] + i2[j];
        const double t2r = r0[j] - r2[j], t2i = i0[j] - i2[j];
        const double t1r = r1[j] + r3[j], t1i = i1[j] + i3[j];
        const double t3r = i3[j] - i1[j], t3i = r1[j] - r3[j];
        r0[j] = t0r + t1r;
        i0[j] = t0i + t1i;
        const double ar = t0r - t1r, ai = t0i - t1i;
        r1[j] = ar * w2r[j] - ai * w2i[j];
        i1[j] = ar * w2i[j] + ai * w2r[j];
        const double br = t2r + t3r, bi = t2i + t3i;
        r2[j] = br * w1r[j] - bi * w1i[j];
        i2[j] = br * w1i[j] + bi * w1r[j];
        const double cr = t2r - t3r, ci = t2i - t3i;
        r3[j] = cr * w3r[j] - ci * w3i[j];
        i3[j] = cr * w3i[j] + ci * w3r[j];
    }
}

// The columns of one block; the small steps get loops of a known length,
// which the compiler unrolls into whole vectors (a runtime q of 4 would leave
// an eight-lane loop nothing but its scalar tail).
KRO_FFT_CLONES void Butterflies(std::size_t q, double* r, double* m, const FftPlan::Step& s) {
    const double *w1r = s.w1r.data(), *w1i = s.w1i.data(), *w2r = s.w2r.data(), *w2i = s.w2i.data(),
                 *w3r = s.w3r.data(), *w3i = s.w3i.data();
#define KRO_FFT_COLUMNS(Q)                                                                      \
    ButterflyColumns<Q>(q, r, m, r + q, m + q, r + 2 * q, m + 2 * q, r + 3 * q, m + 3 * q, w1r, \
                        w1i, w2r, w2i, w3r, w3i)
    switch (q) {
        case 2:
            KRO_FFT_COLUMNS(2);
            break;
        case 4:
            KRO_FFT_COLUMNS(4);
            break;
        case 8:
            KRO_FFT_COLUMNS(8);
            break;
        default:
            KRO_FFT_COLUMNS(0);
    }
#undef KRO_FFT_COLUMNS
}

// The same with W^2j and W^3j formed from W^j.
KRO_FFT_CLONES void ButterfliesW1(std::size_t q, double* __restrict r0, double* __restrict i0,
                                  double* __restrict r1, double* __restrict i1,
                                  double* __restrict r2, double* __restrict i2,
                                  double* __restrict r3, double* __restrict i3,
                                  const double* __restrict w1r, const double* __restrict w1i) {
    for (std::size_t j = 0; j < q; ++j) {
        const double ur = w1r[j], ui = w1i[j];
        const double vr = ur * ur - ui * ui, vi = 2 * ur * ui;
        const double zr = vr * ur - vi * ui, zi = vr * ui + vi * ur;
        const double t0r = r0[j] + r2[j], t0i = i0[j] + i2[j];
        const double t2r = r0[j] - r2[j], t2i = i0[j] - i2[j];
        const double t1r = r1[j] + r3[j], t1i = i1[j] + i3[j];
        const double t3r = i3[j] - i1[j], t3i = r1[j] - r3[j];
        r0[j] = t0r + t1r;
        i0[j] = t0i + t1i;
        const double ar = t0r - t1r, ai = t0i - t1i;
        r1[j] = ar * vr - ai * vi;
        i1[j] = ar * vi + ai * vr;
        const double br = t2r + t3r, bi = t2i + t3i;
        r2[j] = br * ur - bi * ui;
        i2[j] = br * ui + bi * ur;
        const double cr = t2r - t3r, ci = t2i - t3i;
        r3[j] = cr * zr - ci * zi;
        i3[j] = cr * zi + ci * zr;
    }
}

// The last radix-4 step (q = 1): every twiddle factor is 1.
KRO_FFT_CLONES void FourPoint(std::size_t len, double* __restrict re, double* __restrict im) {
    for (std::size_t b = 0; b < len; b += 4) {
        double* r = re + b;
        double* m = im + b;
        const double t0r = r[0] + r[2], t0i = m[0] + m[2];
        const double t2r = r[0] - r[2], t2i = m[0] - m[2];
        const double t1r = r[1] + r[3], t1i = m[1] + m[3];
        const double t3r = m[3] - m[1], t3i = r[1] - r[3];
        r[0] = t0r + t1r;
        m[0] = t0i + t1i;
        r[1] = t0r - t1r;
        m[1] = t0i - t1i;
        r[2] = t2r + t3r;
        m[2] = t2i + t3i;
        r[3] = t2r - t3r;
        m[3] = t2i - t3i;
    }
}

KRO_FFT_CLONES void TwoPoint(std::size_t len, double* __restrict re, double* __restrict im) {
    for (std::size_t b = 0; b < len; b += 2) {
        const double ar = re[b], ai = im[b];
        re[b] = ar + re[b + 1];
        im[b] = ai + im[b + 1];
        re[b + 1] = ar - re[b + 1];
        im[b + 1] = ai - im[b + 1];
    }
}

void RunStep(const FftPlan::Step& s, std::size_t len, double* re, double* im) {
    const std::size_t q = s.q;
    if (q == 1) {
        FourPoint(len, re, im);
        return;
    }
    for (std::size_t b = 0; b < len; b += 4 * q) {
        double* r = re + b;
        double* m = im + b;
        if (s.w2r.empty())
            ButterfliesW1(q, r, m, r + q, m + q, r + 2 * q, m + 2 * q, r + 3 * q, m + 3 * q,
                          s.w1r.data(), s.w1i.data());
        else
            Butterflies(q, r, m, s);
    }
}

constexpr std::size_t kMaxTileBits = 5;

void ReverseTiles(const FftPlan& plan, double* x) {
    const std::size_t t = std::size_t{1} << plan.tileBits;
    const std::size_t mids = plan.midReverse.size();
    const std::size_t stride = mids * t;  // from row a to row a + 1
    const std::uint32_t* rev = plan.lowReverse.data();
    double bufA[(1 << kMaxTileBits) * (1 << kMaxTileBits)];
    double bufB[(1 << kMaxTileBits) * (1 << kMaxTileBits)];
    for (std::size_t m = 0; m < mids; ++m) {
        const std::size_t r = plan.midReverse[m];
        if (r < m) continue;
        double* tm = x + m * t;
        double* tr = x + r * t;
        for (std::size_t a = 0; a < t; ++a)
            for (std::size_t b = 0; b < t; ++b) bufA[a * t + b] = tm[a * stride + b];
        if (r != m)
            for (std::size_t a = 0; a < t; ++a)
                for (std::size_t b = 0; b < t; ++b) bufB[a * t + b] = tr[a * stride + b];
        const double* fromR = r != m ? bufB : bufA;
        for (std::size_t a = 0; a < t; ++a)
            for (std::size_t b = 0; b < t; ++b) tm[a * stride + b] = fromR[rev[b] * t + rev[a]];
        if (r != m)
            for (std::size_t a = 0; a < t; ++a)
                for (std::size_t b = 0; b < t; ++b) tr[a * stride + b] = bufA[rev[b] * t + rev[a]];
    }
}

std::uint32_t ReverseBits(std::size_t v, std::size_t bits) {
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < bits; ++i, v >>= 1)
        r = (r << 1) | static_cast<std::uint32_t>(v & 1);
    return r;
}

}  // namespace

FftPlan MakeFftPlan(std::size_t n) {
    FftPlan plan;
    plan.n = n;
    std::size_t len = n;
    while (len >= 4) {
        FftPlan::Step s;
        s.q = len / 4;
        if (s.q > 1) {
            const std::size_t q = s.q;
            const bool all = q <= kStoredTables;
            s.w1r.resize(q);
            s.w1i.resize(q);
            if (all) {
                s.w2r.resize(q);
                s.w2i.resize(q);
                s.w3r.resize(q);
                s.w3i.resize(q);
            }
            const double step = 2 * std::numbers::pi / static_cast<double>(len);
            for (std::size_t j = 0; j < q; ++j) {
                s.w1r[j] = std::cos(step * static_cast<double>(j));
                s.w1i[j] = std::sin(step * static_cast<double>(j));
                if (all) {
                    s.w2r[j] = std::cos(step * static_cast<double>(2 * j));
                    s.w2i[j] = std::sin(step * static_cast<double>(2 * j));
                    s.w3r[j] = std::cos(step * static_cast<double>(3 * j));
                    s.w3i[j] = std::sin(step * static_cast<double>(3 * j));
                }
            }
        }
        plan.steps.push_back(std::move(s));
        len /= 4;
    }
    plan.radix2Last = len == 2;
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < n) ++bits;
    plan.tileBits = std::min(kMaxTileBits, bits / 2);
    const std::size_t midBits = bits - 2 * plan.tileBits;
    plan.midReverse.resize(std::size_t{1} << midBits);
    for (std::size_t m = 0; m < plan.midReverse.size(); ++m)
        plan.midReverse[m] = ReverseBits(m, midBits);
    plan.lowReverse.resize(std::size_t{1} << plan.tileBits);
    for (std::size_t a = 0; a < plan.lowReverse.size(); ++a)
        plan.lowReverse[a] = ReverseBits(a, plan.tileBits);
    return plan;
}

void ForwardFft(const FftPlan& plan, double* re, double* im) {
    const std::size_t n = plan.n;
    if (n < 2) return;
    // The steps whose blocks exceed the cache block run over the whole
    // array; then each cache block goes through all the rest at once.
    std::size_t first = 0;
    while (first < plan.steps.size() && 4 * plan.steps[first].q > kCacheBlock)
        RunStep(plan.steps[first++], n, re, im);
    const std::size_t block = n < kCacheBlock ? n : kCacheBlock;
    for (std::size_t b = 0; b < n; b += block) {
        for (std::size_t s = first; s < plan.steps.size(); ++s)
            RunStep(plan.steps[s], block, re + b, im + b);
        if (plan.radix2Last) TwoPoint(block, re + b, im + b);
    }
    ReverseTiles(plan, re);
    ReverseTiles(plan, im);
}

}  // namespace kro::fourier_detail
