// Geometry: centre, extents, atoms near a point, and the rotation onto the
// principal axes.
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

#include "kro/chemistry/CStruct.h"
#include "kro/numerics/Math2.h"
#include "kro/numerics/Matrix.h"

namespace kro::CStruct {

// Unweighted mean of all three coordinates. An empty table gives the origin.
void TCTab::CalcMolCenter(double& x, double& y, double& z) const {
    x = y = z = 0.0;
    if (nAtoms_ == 0) return;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        x += atom(i).Coords[1];
        y += atom(i).Coords[2];
        z += atom(i).Coords[3];
    }
    x /= nAtoms_;
    y /= nAtoms_;
    z /= nAtoms_;
}

double TCTab::CalcMolExtents(double& minX, double& minY, double& maxX, double& maxY,
                             double& centerX, double& centerY) const {
    // With fewer than two atoms, a fixed default box is returned with its centre at the middle,
    // and the mean bond length is 0.
    if (nAtoms_ < 2) {
        minX = minY = 1.0;
        maxX = 10000.0;
        maxY = 7000.0;
        centerX = 5000.0;
        centerY = 3500.0;
        return 0.0;
    }
    // From the first atom, so a drawing at negative coordinates has its own
    // maxima.
    minX = maxX = atom(1).Coords[1];
    minY = maxY = atom(1).Coords[2];
    double sumX = 0.0, sumY = 0.0, length = 0.0;
    std::int32_t entries = 0;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        const double x = atom(i).Coords[1], y = atom(i).Coords[2];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        sumX += x;
        sumY += y;
        // Each connection entry adds its 2D length, so a bond listed by both ends counts twice.
        // The return value is the mean over entries.
        for (std::int32_t s = 1; s <= MaxConn; ++s) {
            const std::int32_t j = atom(i).Conn[s];
            if (!inTable(j)) continue;
            length += std::hypot(x - atom(j).Coords[1], y - atom(j).Coords[2]);
            ++entries;
        }
    }
    // The centre is the mean atom position, not the middle of the box.
    centerX = sumX / nAtoms_;
    centerY = sumY / nAtoms_;
    return entries > 0 ? length / entries : 0.0;
}

// Searches from the last atom, so where boxes overlap the highest-numbered atom wins. Returns -1
// when no atom lies within ±dx, ±dy and ±dz.
std::int32_t TCTab::FindAtomInBox(double x, double y, double z, double dx, double dy,
                                  double dz) const {
    for (std::int32_t i = nAtoms_; i >= 1; --i) {
        const auto& c = atom(i).Coords;
        if (std::fabs(c[1] - x) <= dx && std::fabs(c[2] - y) <= dy && std::fabs(c[3] - z) <= dz)
            return i;
    }
    return -1;
}

// 3D Euclidean search. The strict comparison keeps the lowest index on ties, and an empty table
// leaves at as 0 and dist as the largest double.
void TCTab::FindClosestAtom(double x, double y, double z, std::int32_t& at, double& dist) const {
    at = 0;
    dist = std::numeric_limits<double>::max();
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        const auto& c = atom(i).Coords;
        const double d =
            std::sqrt((c[1] - x) * (c[1] - x) + (c[2] - y) * (c[2] - y) + (c[3] - z) * (c[3] - z));
        if (d < dist) {
            dist = d;
            at = i;
        }
    }
}

// Rotates the 2D drawing onto the principal axes from Math2. z is fed in as 0, and each new
// coordinate k is row k of the eigen results times (x, y, 0), rounded to a whole number. When the
// decomposition fails, nothing changes and Changed is not called.
void TCTab::RotateWithPCA() {
    if (nAtoms_ < 1) return;
    kro::Matrix::TMatrix data(3, nAtoms_);
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        data.SetVal(1, i, atom(i).Coords[1]);
        data.SetVal(2, i, atom(i).Coords[2]);
        data.SetVal(3, i, 0.0);
    }
    // Math2 keeps the results of a decomposition process-wide: decomposing
    // and reading them must not interleave with another table's rotation.
    // The lock is not held for Changed, whose handlers may rotate a table.
    static std::mutex eigenResults;
    double axes[3][3];
    {
        std::lock_guard<std::mutex> lock(eigenResults);
        if (!kro::Math2::CalcPrincComp(&data, 1, 3, 1, nAtoms_, 1)) return;
        for (std::int32_t k = 1; k <= 3; ++k)
            for (std::int32_t j = 1; j <= 3; ++j)
                axes[k - 1][j - 1] = kro::Math2::GetEigenResult(k, j);
    }
    for (std::int32_t i = 1; i <= nAtoms_; ++i)
        for (std::int32_t k = 1; k <= 3; ++k) {
            double sum = 0.0;
            for (std::int32_t j = 1; j <= 3; ++j) sum += axes[k - 1][j - 1] * data.GetVal(j, i);
            // All three coordinates are overwritten, z included.
            atom(i).Coords[k] = static_cast<float>(std::round(sum));
        }
    Changed();
}

}  // namespace kro::CStruct
