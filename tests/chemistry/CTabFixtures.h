// Small connection tables for the tests, written in one line each, and the
// molecules of the committed oracle file.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/CStruct.h"
#include "kro/runtime/LineSource.h"

namespace ctab_test {

using kro::CStruct::TCTab;

// Atoms as blank-separated symbols ("C C O"), bonds as pairs of atom
// numbers joined by the bond: "-" single, "=" double, "#" triple, ":"
// aromatic ("1-2 2=3"). A symbol may carry a charge ("N+", "O-") or an
// isotope mass in front ("13C", "2H").
inline TCTab Mol(const std::string& atoms, const std::string& bonds = "") {
    TCTab t;
    std::istringstream as(atoms);
    std::string sym;
    while (as >> sym) {
        kro::CStruct::CTElem rec;
        std::size_t p = 0;
        std::int32_t mass = 0;
        while (p < sym.size() && std::isdigit(static_cast<unsigned char>(sym[p])))
            mass = mass * 10 + (sym[p++] - '0');
        std::string element = sym.substr(p);
        std::int32_t charge = 0;
        while (!element.empty() && (element.back() == '+' || element.back() == '-')) {
            charge += element.back() == '+' ? 1 : -1;
            element.pop_back();
        }
        rec.AtNum = static_cast<std::uint8_t>(kro::CData::AtomicNumber(element));
        EXPECT_NE(rec.AtNum, 0) << sym;
        rec.AtWeight = static_cast<std::uint8_t>(mass);
        rec.Charge = static_cast<std::int8_t>(charge);
        EXPECT_TRUE(t.AddAtom(rec));
    }
    std::istringstream bs(bonds);
    std::string b;
    while (bs >> b) {
        const std::size_t at = b.find_first_of("-=#:");
        const int i = std::stoi(b.substr(0, at)), j = std::stoi(b.substr(at + 1));
        const int type = std::string("-=#:").find(b[at]) + 1;
        EXPECT_TRUE(t.MakeConnection(i, j, type)) << b;
    }
    return t;
}

// A ring of n carbons with single bonds.
inline TCTab Ring(int n) {
    std::string atoms, bonds;
    for (int i = 1; i <= n; ++i) {
        atoms += "C ";
        bonds += std::to_string(i) + "-" + std::to_string(i % n + 1) + " ";
    }
    return Mol(atoms, bonds);
}

inline std::string DataFile(const std::string& name) {
    return std::string(KRO_SOURCE_DIR) + "/tests/chemistry/data/" + name;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The records of oracle.sdf by name, read with KeepFileCoords.
inline const std::map<std::string, TCTab>& Oracle() {
    static const std::map<std::string, TCTab> all = [] {
        std::map<std::string, TCTab> m;
        const std::string text = ReadFile(DataFile("oracle.sdf"));
        kro::platform::TStringLineSource in(text);
        std::string_view line;
        while (in.Peek(line)) {
            TCTab t;
            t.SetKeepFileCoords(true);
            const bool ok = t.ReadFromMDLSDFile(in, nullptr);
            EXPECT_TRUE(ok) << t.GetMolName() << ": " << t.ReadError().Reason;
            m.emplace(t.GetMolName(), t);
        }
        return m;
    }();
    return all;
}

inline const TCTab& OracleMol(const std::string& name) {
    const auto it = Oracle().find(name);
    EXPECT_TRUE(it != Oracle().end()) << name;
    return it->second;
}

// A data item of a table read from an SD record.
inline std::string Item(const TCTab& t, const std::string& key) {
    for (const auto& d : t.DataItems())
        if (d.Key == key) return d.Value;
    return {};
}

}  // namespace ctab_test
