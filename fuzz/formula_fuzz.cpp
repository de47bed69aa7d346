// Formula texts, CAS texts and chemical names come from users and files.
// Checks that reading them never crashes or hangs and that what is read
// survives printing: a parsed formula prints (mode 1) to a text that reads
// back into the same parts, a CAS number that parses formats back to the same
// number, and a name that compresses decompresses to its lower-case self.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    kro::cform::TFormulaRec rec;
    kro::cform::ReadFromString(text, rec);
    bool allPositive = true;
    for (int i = 1; i <= rec.NumAtoms; ++i) allPositive = allPositive && rec.AtCnt[i] > 0;
    if (allPositive) {
        kro::cform::TFormulaRec back;
        kro::cform::ReadFromString(kro::cform::AsString(rec, 1), back);
        if (!(back == rec)) std::abort();
    }
    (void)kro::cform::ChemMolWgt(rec);
    (void)kro::cform::CompareTo(rec, rec);

    std::int32_t cas = -1;
    if (kro::CData::ConvertStrToCASNr(text, cas)) {
        std::int32_t again = -1;
        if (!kro::CData::ConvertStrToCASNr(kro::CData::FormatCASNr(cas), again) || again != cas)
            std::abort();
    }

    const std::string packed = kro::CData::CompressChemName(text);
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!packed.empty() && kro::CData::DeCompressChemName(packed) != lower) std::abort();
    if (packed.empty() && !text.empty()) {
        bool high = false;
        for (const char c : text) high = high || static_cast<unsigned char>(c) >= 128;
        if (!high) std::abort();  // only names with high bytes are refused
    }
    return 0;
}
