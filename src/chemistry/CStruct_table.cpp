// The table's state: construction, accessors, comparison and the CAS number.
#include <algorithm>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/CStruct.h"
#include "kro/runtime/CaseFold.h"

namespace kro::CStruct {

// Resets every field of the record to its value-initialised default.
void ClearCTElem(CTElem& rec) {
    rec = CTElem{};
}

// True when some ring of the list holds every atom of `ring`, in any order or direction, so a
// shorter ring also matches a longer ring that contains all its atoms (ring 1-2-3 matches list
// ring 3-2-1-4). Count and lengths are clamped to the array bounds before indexing. A ring of
// length 0 matches as soon as the list has one ring.
bool RingInRingList(const RingType& ring, const RingListType& list) {
    const std::int32_t count = std::clamp(list.Count, 0, MaxRings);
    const std::int32_t length = std::min<std::int32_t>(ring.Length, MaxRingSize);
    for (std::int32_t r = 1; r <= count; ++r) {
        const RingType& other = list.Rings[r];
        const std::int32_t otherLength = std::min<std::int32_t>(other.Length, MaxRingSize);
        bool all = true;
        for (std::int32_t a = 1; a <= length && all; ++a) {
            bool found = false;
            for (std::int32_t b = 1; b <= otherLength && !found; ++b)
                found = other.Atoms[b] == ring.Atoms[a];
            all = found;
        }
        if (all) return true;
    }
    return false;
}

TCTab::TCTab() = default;

// Runs the OnChange hook when one is set. Each setter below calls it only after a value has
// actually been stored; rejected input returns before it.
void TCTab::Changed() {
    if (OnChange) OnChange(this);
}

// Empties the table and notifies. keepFileCoords_ and readError_ are left as they are.
void TCTab::Clear() {
    nAtoms_ = 0;
    name_.clear();
    casNr_ = 0;
    coordUnit_ = cuUnknown;
    atoms_.fill(CTElem{});
    dataItems_.clear();
    Changed();
}

// Copying onto itself skips the assignments but still notifies. OnChange is not copied, so the
// hook stays with this table.
void TCTab::CopyFrom(const TCTab& other) {
    if (&other != this) {
        nAtoms_ = other.nAtoms_;
        name_ = other.name_;
        casNr_ = other.casNr_;
        coordUnit_ = other.coordUnit_;
        atoms_ = other.atoms_;
        keepFileCoords_ = other.keepFileCoords_;
        readError_ = other.readError_;
        dataItems_ = other.dataItems_;
    }
    Changed();
}

void TCTab::SetMolName(const std::string& name) {
    name_ = name;
    Changed();
}

void TCTab::SetCoordUnit(CoordUnitType unit) {
    coordUnit_ = unit;
    Changed();
}

// --- atom fields -----------------------------------------------------------

std::int32_t TCTab::GetAtNum(std::int32_t i) const {
    return inTable(i) ? atom(i).AtNum : 0;
}
void TCTab::SetAtNum(std::int32_t i, std::int32_t z) {
    // Atomic numbers outside 1..MaxAtomicNumber are dropped without notice, so 0 (no element)
    // cannot be set here.
    if (!inTable(i) || z < 1 || z > CData::MaxAtomicNumber) return;
    atom(i).AtNum = static_cast<std::uint8_t>(z);
    Changed();
}

std::int32_t TCTab::GetAtWeight(std::int32_t i) const {
    return inTable(i) ? atom(i).AtWeight : 0;
}
void TCTab::SetAtWeight(std::int32_t i, std::int32_t w) {
    // 0..255 is exactly the range of the byte field; anything else is ignored rather than wrapped.
    if (!inTable(i) || w < 0 || w > 255) return;
    atom(i).AtWeight = static_cast<std::uint8_t>(w);
    Changed();
}

std::int32_t TCTab::GetAtFlag(std::int32_t i) const {
    return inTable(i) ? atom(i).AtFlag : 0;
}
void TCTab::SetAtFlag(std::int32_t i, std::int32_t f) {
    if (!inTable(i) || f < 0 || f > 255) return;
    atom(i).AtFlag = static_cast<std::uint8_t>(f);
    Changed();
}

std::int32_t TCTab::GetAttrib(std::int32_t i) const {
    return inTable(i) ? atom(i).Attrib : 0;
}
void TCTab::SetAttrib(std::int32_t i, std::int32_t a) {
    if (!inTable(i) || a < 0 || a > 255) return;
    atom(i).Attrib = static_cast<std::uint8_t>(a);
    Changed();
}

std::int32_t TCTab::GetCharge(std::int32_t i) const {
    return inTable(i) ? atom(i).Charge : 0;
}
void TCTab::SetCharge(std::int32_t i, std::int32_t c) {
    // -128..127 is the range of the signed byte field.
    if (!inTable(i) || c < -128 || c > 127) return;
    atom(i).Charge = static_cast<std::int8_t>(c);
    Changed();
}

std::int32_t TCTab::GetConnTo(std::int32_t i, std::int32_t j) const {
    return inTable(i) ? atom(i).Conn[j] : 0;
}
void TCTab::SetConnTo(std::int32_t i, std::int32_t j, std::int32_t a) {
    // Writes slot j of atom i only; the partner's list is not touched, so a bond set this way is
    // one-sided until the other entry is set too. A value of 0 empties the slot; any value up to
    // MaxAtoms is accepted, even past the current atom count.
    if (!inTable(i) || j < 1 || j > MaxConn || a < 0 || a > MaxAtoms) return;
    atom(i).Conn[j] = static_cast<std::uint8_t>(a);
    Changed();
}

std::int32_t TCTab::GetTypConn(std::int32_t i, std::int32_t j) const {
    return inTable(i) ? atom(i).BondType[j] : 0;
}
void TCTab::SetTypConn(std::int32_t i, std::int32_t j, std::int32_t type) {
    if (!inTable(i) || j < 1 || j > MaxConn || type < 0 || type > 255) return;
    atom(i).BondType[j] = static_cast<std::uint8_t>(type);
    Changed();
}

float TCTab::GetCoords(std::int32_t i, std::int32_t k) const {
    return inTable(i) ? atom(i).Coords[k] : 0.0f;
}
void TCTab::SetCoords(std::int32_t i, std::int32_t k, float value) {
    // k is 1..3 for x, y and z, the order CompareWith uses for cdX, cdY and cdZ.
    if (!inTable(i) || k < 1 || k > 3) return;
    atom(i).Coords[k] = value;
    Changed();
}

CTElem TCTab::GetAtomEntries(std::int32_t i) const {
    // Returns a copy; an index outside the table yields an empty record.
    return inTable(i) ? atom(i) : CTElem{};
}
void TCTab::SetAtomEntries(std::int32_t i, const CTElem& rec) {
    if (!inTable(i)) return;
    atom(i) = rec;
    Changed();
}

// --- counts ------------------------------------------------------------------

std::int32_t TCTab::GetNBonds(std::int32_t i) const {
    // Counts non-empty slots, including entries naming the atom itself or an atom beyond the
    // table. A list {2, 0, 5, 0, …} gives 2.
    if (!inTable(i)) return 0;
    const auto& conn = atom(i).Conn.Raw();
    return static_cast<std::int32_t>(
        std::count_if(conn.begin(), conn.end(), [](auto c) { return c != 0; }));
}

// Reports the first atom with the highest count, since a tie does not beat `best`. Atom 1 is taken
// even with no bonds. An empty table returns 0 with `at` 0.
std::int32_t TCTab::MaxNBonds(std::int32_t& at) const {
    std::int32_t best = 0;
    at = 0;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        const std::int32_t n = GetNBonds(i);
        if (at == 0 || n > best) {
            best = n;
            at = i;
        }
    }
    return best;
}

std::int32_t TCTab::AtomCount(std::int32_t z) const {
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) n += atom(i).AtNum == z;
    return n;
}

bool TCTab::ContainsUnconnectedAtom() const {
    for (std::int32_t i = 1; i <= nAtoms_; ++i)
        if (GetNBonds(i) == 0) return true;
    return false;
}

// Only atoms 1..nAtoms_ are checked, and a table whose coordinates are all zero reads as having
// none.
bool TCTab::GetCoordsPresent() const {
    for (std::int32_t i = 1; i <= nAtoms_; ++i)
        for (float c : atom(i).Coords.Raw())
            if (c != 0.0f) return true;
    return false;
}

// `true` does nothing. `false` zeros every coordinate, so GetCoordsPresent then returns false.
void TCTab::SetCoordsPresent(bool present) {
    if (present) return;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) atom(i).Coords.Raw().fill(0.0f);
    Changed();
}

void TCTab::ClearAttributes() {
    for (std::int32_t i = 1; i <= nAtoms_; ++i) atom(i).Attrib = 0;
    Changed();
}

std::int32_t TCTab::NetCharge() const {
    std::int32_t sum = 0;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) sum += atom(i).Charge;
    return sum;
}

// --- comparison and CAS --------------------------------------------------------

std::uint16_t TCTab::CompareWith(const TCTab& other) const {
    // Builds a bit mask of the fields that differ; 0 means all compared fields match. Names
    // compare case-insensitively under Win1252Upper and must be the same length. The atom loop
    // covers every slot of the array, not only 1..nAtoms_, so leftover records past the count also
    // count. keepFileCoords_, readError_ and dataItems_ are not compared.
    std::uint16_t d = 0;
    if (nAtoms_ != other.nAtoms_) d |= cdAtomCount;
    const bool sameName =
        name_.size() == other.name_.size() &&
        std::equal(name_.begin(), name_.end(), other.name_.begin(), [](char a, char b) {
            return platform::Win1252Upper(a) == platform::Win1252Upper(b);
        });
    if (!sameName) d |= cdName;
    if (coordUnit_ != other.coordUnit_) d |= cdCoordUnit;
    if (casNr_ != other.casNr_) d |= cdCASNr;
    for (std::size_t i = 0; i < atoms_.size(); ++i) {
        const CTElem& a = atoms_[i];
        const CTElem& b = other.atoms_[i];
        if (a.AtNum != b.AtNum) d |= cdAtNum;
        if (a.AtWeight != b.AtWeight) d |= cdWeight;
        if (a.AtFlag != b.AtFlag) d |= cdFlag;
        if (a.Attrib != b.Attrib) d |= cdAttrib;
        if (a.Charge != b.Charge) d |= cdCharge;
        if (a.Coords[1] != b.Coords[1]) d |= cdX;
        if (a.Coords[2] != b.Coords[2]) d |= cdY;
        if (a.Coords[3] != b.Coords[3]) d |= cdZ;
        if (!(a.Conn == b.Conn)) d |= cdConn;
        if (!(a.BondType == b.BondType)) d |= cdBondType;
    }
    return d;
}

bool TCTab::CheckCASNr(std::int32_t n) const {
    return CData::CheckCASNr(n);
}

std::string TCTab::GetCASNr() const {
    return CData::FormatCASNr(casNr_);
}

// Text that does not convert leaves the old number, but listeners are still notified.
void TCTab::SetCASNr(const std::string& text) {
    std::int32_t n = 0;
    if (CData::ConvertStrToCASNr(text, n)) casNr_ = n;
    Changed();
}

void TCTab::SetCASNumber(std::int32_t n) {
    casNr_ = n;
    Changed();
}

}  // namespace kro::CStruct
