// Shared by the matrix file targets: a scratch file per process, the size
// limit for matrices an input may ask for, and the comparison of reloads.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kro/numerics/Matrix.h"

namespace matrix_fuzz {

// Headers of more elements are skipped: a few bytes may ask for gigabytes
// of a size the reader accepts (a small block at a far corner).
constexpr std::int64_t kMaxElements = 4'000'000;

inline std::string Scratch(const char* tag) {
    return std::string("/tmp/kro_") + tag + "_fuzz_" + std::to_string(::getpid());
}

inline bool WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

inline bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

template <class M>
void RequireSame(const M& a, const M& b) {
    if (a.GetNrOfColumns() != b.GetNrOfColumns() || a.GetNrOfRows() != b.GetNrOfRows())
        std::abort();
    for (std::int32_t r = 1; r <= a.GetNrOfRows(); ++r)
        for (std::int32_t c = 1; c <= a.GetNrOfColumns(); ++c)
            if (!Same(a.GetVal(c, r), b.GetVal(c, r))) std::abort();
}

}  // namespace matrix_fuzz
