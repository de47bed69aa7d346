// Connection tables: TCTab holds one molecule (or several unconnected
// fragments) of at most 63 atoms with up to 10 bonds each, and offers
// editing, hydrogen counting, the molecular formula and weights, ring
// perception with ring/chain attributes, functional-group counts, geometry,
// comparison, the CAS registry number and substructure search, and reads
// and writes its files: the MDL molfile, connection table block and SD file,
// the clear-text "/CONTAB" and "/CTABG" blocks, and the MolConnX input file.
//
// Nothing here raises. Indices are 1-based: atoms 1..atom count, connection
// slots 1..10, coordinates 1..3. Getters answer 0 outside the table, setters
// ignore such indices and values that do not fit their field. A connection
// entry that names no atom of the table (0, or above the atom count) is
// never followed by any routine, so a table edited by hand cannot lead a
// routine out of it.
//
// A table keeps no state outside itself: tables in different threads need
// no locks. One routine is the exception, and says so: RotateWithPCA.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kro/chemistry/cform.h"
#include "kro/runtime/LineSource.h"
#include "kro/runtime/System.h"
#include "kro/runtime/TextFile.h"

namespace kro::CStruct {

inline constexpr std::int32_t MaxAtoms = 63;     // atoms of a table
inline constexpr std::int32_t MaxConn = 10;      // bonds of an atom
inline constexpr std::int32_t MaxRingSize = 64;  // atoms of a ring
inline constexpr std::int32_t MaxRings = 100;    // rings of a ring list

// N values addressed 1..N. Reading outside 1..N gives a zero value; a write
// outside goes to a spare value that the next such access clears, so it
// changes nothing else.
template <typename T, std::int32_t N>
class TOneBased {
public:
    T& operator[](std::int32_t i) {
        if (i >= 1 && i <= N) return v_[static_cast<std::size_t>(i - 1)];
        spare_ = T{};
        return spare_;
    }
    const T& operator[](std::int32_t i) const {
        static const T zero{};
        return (i >= 1 && i <= N) ? v_[static_cast<std::size_t>(i - 1)] : zero;
    }
    // The values as a 0-based array, for loops.
    std::array<T, N>& Raw() { return v_; }
    const std::array<T, N>& Raw() const { return v_; }
    bool operator==(const TOneBased& other) const { return v_ == other.v_; }

private:
    std::array<T, N> v_{};
    T spare_{};
};

// Bond types of the connection slots.
inline constexpr std::uint8_t btSingle = 1, btDouble = 2, btTriple = 3, btAromatic = 4;

// Attribute bits written by CalcAttributes.
inline constexpr std::uint8_t atChain = 0x01;      // in no ring
inline constexpr std::uint8_t atOtherRing = 0x02;  // in a ring of 2..4 or more than 6 atoms
inline constexpr std::uint8_t atRing5 = 0x04;      // in a five-membered ring
inline constexpr std::uint8_t atRing6 = 0x08;      // in a six-membered ring
inline constexpr std::uint8_t atBranch = 0x10;     // more than 2 bonds
inline constexpr std::uint8_t atRing = 0x20;       // ring member
inline constexpr std::uint8_t atTerminal = 0x40;   // exactly one bond (with atChain)
inline constexpr std::uint8_t atMultiRing = 0x80;  // in more than one ring

// The atom record, copied by value.
struct CTElem {
    std::uint8_t AtNum = 0;     // atomic number 1..103; 0 in an empty record
    std::uint8_t AtWeight = 0;  // isotope mass; 0 = not specified (the principal isotope)
    std::uint8_t AtFlag = 0;    // free for callers; the join tag of JoinFragment/LinkFragment
    std::uint8_t Attrib = 0;    // ring/chain bits of CalcAttributes
    std::int8_t Charge = 0;     // formal charge
    TOneBased<std::uint8_t, MaxConn> Conn;      // bonded atoms, 0 = empty slot, packed from 1
    TOneBased<std::uint8_t, MaxConn> BondType;  // type of the bond in the same slot
    TOneBased<float, 3> Coords;                 // x, y, z
    // For the structure drawing: bits 0..25 an atom colour, 28..30 a
    // visibility attribute, bit 31 set = no colour of its own.
    std::uint32_t DisplayWord = 0x80000000u;
    bool operator==(const CTElem&) const = default;
};

// Zeroes every field and sets the display word to "no colour of its own".
void ClearCTElem(CTElem& rec);

enum CoordUnitType : std::uint8_t { cuUnknown, cuPixel, cuNanoM, cuPicoM, cuAngstrom };

// The longest molecule name the clear-text readers build from name lines
// (ReadFromClearTextFile, ReadConnTabBody, ReadFromClearTextFileCTABG): a
// longer one makes the record false, its lines still read past.
inline constexpr std::size_t kMaxClearTextName = std::size_t{16} << 20;

// The record boundaries the readers see, for programs that split files into
// records before reading them: a line that ends an SD record ("$$$$" with
// blanks or control characters around it), and where in `line`, searching
// from column `from`, a clear-text keyword containing `word` ("CONTAB",
// "CTABG") ends: a "/" and the characters after it up to and including a
// blank, at most 8. npos when the rest of the line holds none.
bool IsSDRecordEnd(std::string_view line);
std::size_t ClearTextKeywordEnd(std::string_view line, std::size_t from, std::string_view word);

// A ring: its atoms in the order the ring is walked. Two rings are equal
// when their lengths and atoms 1..Length are.
struct RingType {
    std::uint8_t Length = 0;
    TOneBased<std::uint8_t, MaxRingSize> Atoms;
    bool operator==(const RingType& other) const {
        if (Length != other.Length) return false;
        for (std::int32_t k = 1; k <= Length; ++k)
            if (Atoms[k] != other.Atoms[k]) return false;
        return true;
    }
};

// Rings 1..Count. Two lists are equal when their counts and rings 1..Count
// are.
struct RingListType {
    std::int32_t Count = 0;
    TOneBased<RingType, MaxRings> Rings;
    bool operator==(const RingListType& other) const {
        if (Count != other.Count) return false;
        for (std::int32_t r = 1; r <= Count; ++r)
            if (!(Rings[r] == other.Rings[r])) return false;
        return true;
    }
};

// True when some ring of the list holds every atom of `ring` (as sets).
bool RingInRingList(const RingType& ring, const RingListType& list);

enum FrgType : std::uint8_t {
    NSglBnd,
    NCCSgl,
    NDblBnd,
    NCCDbl,
    NTrplBnd,
    NCCTrpl,
    NAroBnd,
    NBranch,
    XCnt,
    COOH,
    COO,
    NO2,
    AnyCO,
    AroCl,
    AroBr,
    AnyOH,
    PhOH,
    NH2,
    NHR,
    NR2,
    NCON,
    CN,
    CONR2,
    CHO,
    COX,
    AnySO,
    OCH3,
    NO,
    NNH2
};

// Comparison modes published with the substructure search (skeleton only,
// atom types, bond types, both). The search itself takes only a flag for
// bond comparison.
enum SSSMode : std::uint8_t { smSkeleton, smAtoms, smBonds, smAtomAndBonds };

// A list of atom indices: Atoms[1..Count].
struct AtListType {
    std::int32_t Count = 0;
    TOneBased<std::int32_t, MaxAtoms> Atoms;
};

// The marks of a substructure search, one per molecule atom (1..63): the
// query atom mapped onto it, 0 for an atom outside the match.
using TSubStrucMarks = TOneBased<std::uint8_t, MaxAtoms>;

// How a bounded substructure search ended.
enum TSubStrucResult : std::uint8_t { ssNotFound, ssFound, ssStopped };

// Candidate atoms a substructure search may try before it gives up. Matching
// is exponential in the worst case (dense graphs of equal atoms); molecules
// met in practice need a few hundred steps at most.
inline constexpr std::int64_t DefaultSubStrucSteps = 1000000;

// The text of a fragment code: the centre's element, then bond and element
// of each neighbour ("C1O1C1C"); empty for a negative code.
std::string FragmentStr(std::int32_t code);

// Differences reported by CompareWith.
inline constexpr std::uint16_t cdAtomCount = 0x0001, cdName = 0x0002, cdCoordUnit = 0x0004,
                               cdCASNr = 0x0008, cdAtNum = 0x0010, cdWeight = 0x0020,
                               cdFlag = 0x0040, cdAttrib = 0x0080, cdCharge = 0x0100, cdX = 0x0200,
                               cdY = 0x0400, cdZ = 0x0800, cdConn = 0x1000, cdBondType = 0x2000;

// Why the last read of a table failed: the line of the record (1 = its
// first line) and an English reason ("bond line 3: atom 88 outside 1..12").
// Line 0 and an empty reason after a successful read.
struct TReadError {
    std::int64_t Line = 0;
    std::string Reason;
};

// A data item of an SD record: its key (the text inside the angle brackets)
// and its value lines joined by line feeds.
struct TDataItem {
    std::string Key;
    std::string Value;
    bool operator==(const TDataItem&) const = default;
};

// Properties an SD record may carry, filled by ReadFromMDLSDFile: entries
// 1..20, a name (at most 15 characters, empty = free) and a value each.
struct TPropRec {
    struct Entry {
        std::string Name;
        double Value = 0.0;
        bool operator==(const Entry&) const = default;
    };
    TOneBased<Entry, 20> Props;
    bool operator==(const TPropRec&) const = default;
};
// The keys of the properties ReadFromMDLSDFile recognises, in table order.
inline constexpr std::array<const char*, 20> PropKeys = {
    "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
    "DFF0",  "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};

class TCTab : public kro::platform::TObject {
public:
    TCTab();

    // Fired by Changed, which every setter and editing routine calls after a
    // change. Copying a table copies the handler too.
    kro::platform::TNotifyEvent OnChange;
    void Changed();

    // Empties the table: no atoms, every record cleared, no name, CAS number
    // 0, coordinate unit cuUnknown, no data items.
    void Clear();
    // Copies everything but the change handler from `other`, then Changed.
    void CopyFrom(const TCTab& other);

    std::int32_t GetNAtoms() const { return nAtoms_; }
    const std::string& GetMolName() const { return name_; }
    void SetMolName(const std::string& name);
    CoordUnitType GetCoordUnit() const { return coordUnit_; }
    void SetCoordUnit(CoordUnitType unit);

    // --- atoms ---------------------------------------------------------
    std::int32_t GetAtNum(std::int32_t i) const;
    void SetAtNum(std::int32_t i, std::int32_t z);  // z in 1..103
    std::int32_t GetAtWeight(std::int32_t i) const;
    void SetAtWeight(std::int32_t i, std::int32_t w);  // 0..255
    std::int32_t GetAtFlag(std::int32_t i) const;
    void SetAtFlag(std::int32_t i, std::int32_t f);  // 0..255
    std::int32_t GetAttrib(std::int32_t i) const;
    void SetAttrib(std::int32_t i, std::int32_t a);  // 0..255
    std::int32_t GetCharge(std::int32_t i) const;
    void SetCharge(std::int32_t i, std::int32_t c);  // -128..127
    // Connection slot j (1..10) of atom i.
    std::int32_t GetConnTo(std::int32_t i, std::int32_t j) const;
    void SetConnTo(std::int32_t i, std::int32_t j, std::int32_t atom);  // atom 0..63
    std::int32_t GetTypConn(std::int32_t i, std::int32_t j) const;
    void SetTypConn(std::int32_t i, std::int32_t j, std::int32_t type);  // 0..255
    // Coordinate k (1..3 = x, y, z).
    float GetCoords(std::int32_t i, std::int32_t k) const;
    void SetCoords(std::int32_t i, std::int32_t k, float value);
    // The whole record; a cleared record outside the table.
    CTElem GetAtomEntries(std::int32_t i) const;
    void SetAtomEntries(std::int32_t i, const CTElem& rec);

    // Non-empty connection slots of atom i.
    std::int32_t GetNBonds(std::int32_t i) const;
    // The largest bond count and the first atom that has it; 0 (atom 0) for
    // an empty table.
    std::int32_t MaxNBonds(std::int32_t& atom) const;
    // Atoms of atomic number z.
    std::int32_t AtomCount(std::int32_t z) const;
    bool ContainsUnconnectedAtom() const;
    // True when some coordinate of some atom is not 0.
    bool GetCoordsPresent() const;
    // false zeroes every coordinate; true does nothing.
    void SetCoordsPresent(bool present);
    void ClearAttributes();

    // --- editing -------------------------------------------------------
    // Appends an atom with the record's element, weight, flag, attributes,
    // charge and coordinates, and enters each of its connections from the new
    // atom only (EnterConn). False when the table holds 63 atoms.
    bool AddAtom(const CTElem& rec);
    // Enters neighbour j with `type` in atom i's list: a slot holding j takes
    // the new type, else the first empty slot takes both; a full list without
    // j stays as it is. Nothing for i or j outside 1..63.
    void EnterConn(std::int32_t i, std::int32_t j, std::int32_t type);
    // Type != 0 bonds i and j both ways; type 0 removes their bond from both
    // lists (the other entries keep their order). False when i or j lies
    // outside the table, when i = j, when a bond would be an 11th on either
    // atom (nothing changes then), or, for type 0, when there was no bond.
    bool MakeConnection(std::int32_t i, std::int32_t j, std::int32_t type);
    // The type of i's bond to j, 0 when none.
    std::int32_t CheckConnect(std::int32_t i, std::int32_t j) const;
    // Enters every connection i -> j also as j -> i.
    void MakeSymmetricConnections();
    // Deletes atom k. Its neighbours are bonded to one another (each with
    // the type the other had towards k) where both have a free slot; the
    // last atom takes index k; every list is then packed and freed of
    // repeated entries.
    void DeleteAtom(std::int32_t k);
    // Deletes every hydrogen atom.
    void RemoveHydrogen();
    // Merges `other` in: its atoms with a non-zero flag become the last atom
    // of this table with the same flag (taking over element, weight and
    // charge, adding their bonds), the others are appended. False, with
    // nothing changed, when the merged table would have more than 63 atoms
    // or an atom more than 10 bonds.
    bool JoinFragment(const TCTab& other);
    // Appends all atoms of `other` and bonds (single) every flagged atom of
    // this table to each appended atom with the same flag. False, with
    // nothing changed, past 63 atoms or 10 bonds on an atom.
    bool LinkFragment(const TCTab& other);

    // --- hydrogens, formula and weights --------------------------------
    // Hydrogens on atom i: its hydrogen neighbours plus the implicit ones
    // from its element's valence, bonds and formal charge (methane's lone
    // carbon 4, ammonium nitrogen 4, methoxide oxygen 0). The nitrogen of an
    // isocyanide gives -1 to offset the hydrogen counted on its carbon.
    std::int32_t NrHAtoms(std::int32_t i) const;
    // Sum of NrHAtoms over the atoms.
    std::int32_t CalcMissingH() const;
    // The formula in the order C, H, N, O, S, P, F, Cl, Br, I, then the other
    // elements as they first appear. An atom without isotope mass and one of
    // the principal isotope are one part; isotopes other than the principal
    // one (explicit D and T atoms included) keep parts of their own;
    // hydrogen atoms bonded to no other element count as hydrogens. False,
    // with `rec` untouched, past 20 parts or 255 atoms in a part, for an
    // atom of no element (atomic number 0) or an isotope mass above 255.
    bool CalcMolecularFormula(cform::TFormulaRec& rec) const;
    // Average (chemical) weight of every atom of the formula, hydrogens
    // included; labelled atoms weigh as their element, atoms of no element
    // nothing.
    double CalcChemMolWeight() const;
    // Sum of the formal charges.
    std::int32_t NetCharge() const;

    // --- rings and attributes ------------------------------------------
    // Unconnected pieces of the table (an atom without bonds is one).
    std::int32_t FragmentsInMolecule() const;
    // Independent rings: bonds - atoms + fragments (0 for water + HCl).
    std::int32_t RingsInMolecule() const;
    // The shortest rings through atom `start`, each once, in the order and
    // walking direction of a depth-first walk along the connection slots.
    // Returns their number; -1 when more than 100 rings share the shortest
    // length or the search ran out of steps (the list then keeps the rings
    // found). 0 for an atom in no ring or outside the table.
    std::int32_t FindShortestRings(std::int32_t start, RingListType& list) const;
    // The smallest set of smallest rings: for each atom in index order not
    // yet covered, its shortest rings that the list does not hold yet; an
    // atom of fewer than 3 bonds is covered once a ring through it is taken.
    // -1 with the rings found when the list would pass 100 rings or a ring
    // search ran out of steps.
    std::int32_t FindSSSR(RingListType& list) const;
    // Writes the attribute bits of every atom from FindSSSR and the bonds;
    // returns FindSSSR's result. A ring atom collects the bits of every ring
    // it is in (an atom of a five- and a six-membered ring keeps atRing5 and
    // atRing6, and atMultiRing), rather than taking the last ring's code, so
    // each bit keeps its meaning.
    std::int32_t CalcAttributes();

    // --- fragments -----------------------------------------------------
    std::int32_t FragmentCount(FrgType kind) const;
    // The atom's element and its neighbours' bonds and elements packed into
    // one integer (see FragmentStr); `conn` receives the neighbours' further
    // bonds. -1 for an element outside the code table, -2 for more than 4
    // neighbours.
    std::int32_t FragmentCode(std::int32_t atom, std::int32_t& conn) const;

    // --- substructure search ------------------------------------------
    // Whether `query` occurs in this table: a map of every query atom onto
    // a distinct atom of this table keeping the element, the attribute bits
    // the query atom has (CalcAttributes on both asks ring atoms to match
    // ring atoms), at most as many bonds as the molecule atom has, and every
    // query bond (with compareBonds also its type, as written: the Kekule
    // form of a ring counts). Every fragment of the query must map. Charges
    // and isotopes are not compared. `marks` is cleared and receives, for
    // each molecule atom of the match, the query atom mapped onto it; the
    // same mapping on every run. An empty query is not found. False also
    // when the search stops after DefaultSubStrucSteps steps: ask
    // SearchSubStrucLimited to tell a stop from a miss.
    bool SearchSubStruc(const TCTab& query, TSubStrucMarks& marks, bool compareBonds) const;
    // The same search, after at most maxSteps candidate atoms tried:
    // ssFound, ssNotFound, or ssStopped (marks all 0) when the bound was hit
    // first.
    TSubStrucResult SearchSubStrucLimited(const TCTab& query, TSubStrucMarks& marks,
                                          bool compareBonds,
                                          std::int64_t maxSteps = DefaultSubStrucSteps) const;
    // True when the query has no more atoms than this table and, for every
    // atomic number, no more atoms of it.
    bool SumForContained(const TCTab& query) const;
    // Atoms picked by element, bond count and bond types into `list` (in
    // index order), returning their number. atomicNumber > 0 keeps that
    // element, < 0 drops element -atomicNumber, 0 keeps all; bondCount
    // likewise for the number of bonds. Each non-zero entry of bondTypes
    // needs a bond of that type of its own (two entries 2 need two double
    // bonds), or the atom is dropped.
    std::int32_t MatchAtomTemplate(std::int32_t atomicNumber, std::int32_t bondCount,
                                   const std::array<std::uint8_t, MaxConn>& bondTypes,
                                   AtListType& list) const;
    // Deletes atoms of one bond until none is left, leaving the rings and
    // the bridges between them; a single atom left over goes too.
    void StripfromChains();
    // The first atom from `start` on with exactly one bond; 0 when none.
    std::int32_t FindNextEndAtom(std::int32_t start) const;

    // --- geometry ------------------------------------------------------
    void CalcMolCenter(double& x, double& y, double& z) const;
    // Extents of x and y, their means, and the mean 2D bond length as the
    // result (0 without bonds). Fewer than 2 atoms: 1, 1, 10000, 7000, 5000,
    // 3500 and 0.
    double CalcMolExtents(double& minX, double& minY, double& maxX, double& maxY, double& centerX,
                          double& centerY) const;
    // The highest atom within the box of half-widths dx, dy, dz around
    // (x, y, z); -1 when none.
    std::int32_t FindAtomInBox(double x, double y, double z, double dx, double dy, double dz) const;
    // The nearest atom (the first one on ties); atom 0 for an empty table.
    void FindClosestAtom(double x, double y, double z, std::int32_t& atom, double& dist) const;
    // Turns the x/y drawing onto its principal axes through Math2's
    // CalcPrincComp (z is dropped) and rounds every coordinate; nothing
    // changes when that fails. Math2 keeps its results process-wide, so
    // rotations in different threads run one after another; a thread calling
    // Math2 itself at the same time must do its own locking.
    void RotateWithPCA();

    // --- comparison and CAS ---------------------------------------------
    // The cd... bits of every difference; 0 for identical tables.
    std::uint16_t CompareWith(const TCTab& other) const;
    bool CheckCASNr(std::int32_t n) const;
    // The CAS number in CAS notation ("7732-18-5"), "0-00-0" for none.
    std::string GetCASNr() const;
    // Stores the number of a CAS text when its check digit is right; Changed
    // in either case.
    void SetCASNr(const std::string& text);
    std::int32_t GetCASNumber() const { return casNr_; }
    void SetCASNumber(std::int32_t n);

    // --- files ---------------------------------------------------------
    // Every reader reads one record from where the source or file stands and
    // leaves it after the record (a reader that peeks stops before the line
    // it peeked at). A reader answers false for a record it refuses or a
    // fault in it, and ReadError says why; it never raises for what it reads
    // (a failing device still raises EInOutError through the file). A
    // refused record (atom count out of range, a V3000 record, no record at
    // all) leaves the table as it was; a record with a faulty line leaves
    // what was read, as far as it could be entered.
    //
    // Charges: the table holds the formal charge. Molfiles code charges
    // 1..7 (3 = +1, 5 = -1, 4 = a radical, read as 0) and the readers
    // decode them; "M  CHG" lines replace them, "M  ISO" lines set isotope
    // masses. The clear-text format stores the charge field as it stands
    // (files written before the decoding may hold the molfile code).
    //
    // Coordinates: the MDL readers rescale them onto a drawing of about
    // 800 x 600 (whole numbers) unless KeepFileCoords is set: then they
    // stay as in the file and the unit becomes cuAngstrom, which the writer
    // writes back unscaled (other units are divided by 1000).
    bool GetKeepFileCoords() const { return keepFileCoords_; }
    void SetKeepFileCoords(bool keep) { keepFileCoords_ = keep; }
    const TReadError& ReadError() const { return readError_; }
    // The data items of the last SD record read, for WriteToMDLSDFile.
    const std::vector<TDataItem>& DataItems() const { return dataItems_; }
    std::vector<TDataItem>& DataItems() { return dataItems_; }

    // Molfile: name line, program line, comment line, then the block.
    bool ReadFromMDLMolFile(kro::platform::TLineSource& in);
    bool ReadFromMDLMolFile(kro::platform::TTextFile& f);
    // The connection table block: counts line, atoms, bonds and the
    // properties up to "M  END".
    bool ReadFromMDLCTabFile(kro::platform::TLineSource& in);
    bool ReadFromMDLCTabFile(kro::platform::TTextFile& f);
    // One SD record up to and including "$$$$". The CAS number comes from a
    // CAS_RN or CASREGNR item, the 20 known properties go into `props`
    // (when given; its names are emptied first), every item is kept in
    // DataItems. After a faulty record the source stands after its "$$$$".
    bool ReadFromMDLSDFile(kro::platform::TLineSource& in, TPropRec* props);
    bool ReadFromMDLSDFile(kro::platform::TTextFile& f, TPropRec* props);
    // Looks for the next "/CONTAB" keyword and reads the block after it.
    bool ReadFromClearTextFile(kro::platform::TLineSource& in);
    bool ReadFromClearTextFile(kro::platform::TTextFile& f);
    // The body of a "/CONTAB" block, from the line count on (names up to
    // kMaxClearTextName bytes).
    bool ReadConnTabBody(kro::platform::TLineSource& in);
    bool ReadConnTabBody(kro::platform::TTextFile& f);
    // Looks for the next "/CTABG" keyword and reads the compact block.
    bool ReadFromClearTextFileCTABG(kro::platform::TLineSource& in);
    bool ReadFromClearTextFileCTABG(kro::platform::TTextFile& f);

    // Molfile with a program line of the initials (2 characters), the
    // program name (8), the date and time and the registry number.
    void WriteToMDLMolFile(kro::platform::TLineSink& out, const std::string& initials,
                           const std::string& program, std::int32_t registry,
                           const std::string& comment) const;
    void WriteToMDLMolFile(kro::platform::TTextFile& f, const std::string& initials,
                           const std::string& program, std::int32_t registry,
                           const std::string& comment) const;
    // The block: counts line (V2000), atoms, one line per bond, "M  CHG" and
    // "M  ISO" for charged and labelled atoms, "M  END".
    void WriteToMDLCTabFile(kro::platform::TLineSink& out) const;
    void WriteToMDLCTabFile(kro::platform::TTextFile& f) const;
    // An SD record: the molfile, the CAS number, the properties of `props`
    // (when given) and the other data items, then "$$$$". A molecule named
    // "$$$$" is written as it stands; programs that split SD files at such
    // lines (kro mol among them) take its name line for the end of a record.
    void WriteToMDLSDFile(kro::platform::TLineSink& out, const TPropRec* props,
                          const std::string& initials, const std::string& program,
                          std::int32_t registry, const std::string& comment) const;
    void WriteToMDLSDFile(kro::platform::TTextFile& f, const TPropRec* props,
                          const std::string& initials, const std::string& program,
                          std::int32_t registry, const std::string& comment) const;
    // The "/CONTAB" block; nothing for an empty table.
    void WriteToClearTextFile(kro::platform::TLineSink& out) const;
    void WriteToClearTextFile(kro::platform::TTextFile& f) const;
    // The MolConnX input: id and name, one line per atom with its hydrogens,
    // element and neighbours, then "-1".
    void WriteToMolConnXFile(std::int32_t id, kro::platform::TLineSink& out) const;
    void WriteToMolConnXFile(std::int32_t id, kro::platform::TTextFile& f) const;

private:
    friend class TCTabReader;  // the file readers fill a table in one go

    CTElem& atom(std::int32_t i) { return atoms_[static_cast<std::size_t>(i - 1)]; }
    const CTElem& atom(std::int32_t i) const { return atoms_[static_cast<std::size_t>(i - 1)]; }
    bool inTable(std::int32_t i) const { return i >= 1 && i <= nAtoms_; }
    bool hasRoomFor(std::int32_t i, std::int32_t j) const;
    void appendAtom(const CTElem& rec);

    std::int32_t nAtoms_ = 0;
    std::string name_;
    std::int32_t casNr_ = 0;
    CoordUnitType coordUnit_ = cuUnknown;
    std::array<CTElem, MaxAtoms> atoms_{};
    bool keepFileCoords_ = false;
    TReadError readError_;
    std::vector<TDataItem> dataItems_;
};

}  // namespace kro::CStruct
