// Sorting and inserting into raw arrays whose element type is chosen at run
// time (VarType). The callers (vectors, matrices, quartiles, connection
// tables) hand in the address of element 1 and the element count.
#include <cstring>
#include <type_traits>

#include "kro/numerics/Math1.h"

namespace kro::Math1 {

namespace {

// Calls f with a typed pointer for the five numeric element types; returns
// false for Bool and strg (and any unknown value), which the routines ignore.
template <class F>
bool withElementType(VarType type, F&& f) {
    switch (type) {
        case rnum:
        case dnum:
            f(static_cast<double*>(nullptr));
            return true;
        case snum:
            f(static_cast<float*>(nullptr));
            return true;
        case inum:
        case lnum:
            f(static_cast<std::int32_t*>(nullptr));
            return true;
        default:
            return false;
    }
}

// Comb sort with shrink factor 1.3. It is kept (rather than an introsort)
// because ProcStat counts its passes and hosts show that count as progress.
// The gap is a full 32-bit count: a narrower gap type would truncate the
// first gap of a long array and leave its tail unsorted.
template <class T, bool Ascending>
void combSort(T* a, std::int32_t n) {
    std::int32_t gap = n;
    bool swapped = true;
    while (gap > 1 || swapped) {
        gap = static_cast<std::int32_t>(static_cast<double>(gap) / 1.3);
        if (gap < 1) gap = 1;
        swapped = false;
        const std::int32_t end = n - gap;
        for (std::int32_t i = 0; i < end; ++i) {
            T& x = a[i];
            T& y = a[i + gap];
            const bool outOfOrder = Ascending ? (x > y) : (x < y);
            if (outOfOrder) {
                const T t = x;
                x = y;
                y = t;
                swapped = true;
            }
        }
        AdvanceProcStat();
    }
}

template <class T>
std::int32_t sortInto(T* a, std::int32_t n, T item, bool ascending, bool allowDuplicates) {
    std::int32_t stop = n - 1;  // 0-based; the last element when nothing stops earlier
    for (std::int32_t i = 0; i < n; ++i) {
        if (ascending ? (a[i] >= item) : (a[i] <= item)) {
            stop = i;
            break;
        }
    }
    if (a[stop] == item && !allowDuplicates) return 0;
    // Only possible at the last element: the item belongs behind the end of
    // the fixed-length list.
    if (ascending ? (a[stop] < item) : (a[stop] > item)) return 0;
    std::memmove(a + stop + 1, a + stop, sizeof(T) * static_cast<std::size_t>(n - 1 - stop));
    a[stop] = item;
    return stop + 1;
}

template <class T>
T loadItem(const void* item) {
    T v;
    std::memcpy(&v, item, sizeof(T));
    return v;
}

}  // namespace

void SortArray(void* data, std::int32_t n, VarType type, bool ascending) {
    if (data == nullptr || n <= 1) return;
    withElementType(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        T* a = static_cast<T*>(data);
        if (ascending)
            combSort<T, true>(a, n);
        else
            combSort<T, false>(a, n);
    });
}

std::int32_t SortIntoArray(void* data, std::int32_t n, VarType type, const void* item,
                           bool ascending, bool allowDuplicates) {
    // An empty list has no position 1 to compare with; refuse instead of
    // reading in front of the caller's storage.
    if (data == nullptr || item == nullptr || n < 1) return 0;
    std::int32_t result = 0;
    withElementType(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        result =
            sortInto<T>(static_cast<T*>(data), n, loadItem<T>(item), ascending, allowDuplicates);
    });
    return result;
}

void InsertIntoArray(void* data, std::int32_t n, VarType type, const void* item,
                     std::int32_t position) {
    // Positions below 1 write nothing: SortIntoArray reports "not inserted"
    // as 0 and callers pass that result straight in.
    if (data == nullptr || item == nullptr || position < 1 || position > n) return;
    withElementType(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        T* a = static_cast<T*>(data);
        // Read the item before shifting: it may be an element of this very
        // array, and the shift would overwrite it.
        const T value = loadItem<T>(item);
        const std::int32_t at = position - 1;
        std::memmove(a + at + 1, a + at, sizeof(T) * static_cast<std::size_t>(n - 1 - at));
        a[at] = value;
    });
}

}  // namespace kro::Math1
