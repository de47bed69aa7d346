// The substructure search against RDKit's hits for the queries of
// substruct_queries.sdf in the molecules of oracle.sdf (made once by
// data/make_substruct_oracle.py; substruct_oracle.tsv lists the hits and the
// rules by which the two differ).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "CTabFixtures.h"

using namespace kro::CStruct;

namespace {

// Collects every query record of substruct_queries.sdf by its molecule name. emplace keeps the
// first record when two share a name, and a failed read is reported without stopping the loop.
std::map<std::string, TCTab> Queries() {
    std::map<std::string, TCTab> m;
    const std::string text = ctab_test::ReadFile(ctab_test::DataFile("substruct_queries.sdf"));
    kro::platform::TStringLineSource in(text);
    std::string_view line;
    while (in.Peek(line)) {
        TCTab t;
        EXPECT_TRUE(t.ReadFromMDLSDFile(in, nullptr)) << t.ReadError().Reason;
        m.emplace(t.GetMolName(), t);
    }
    return m;
}

TEST(SearchSubStrucOracle, AgreesWithRDKitWhereTheRulesAgree) {
    const auto queries = Queries();
    std::istringstream rows(ctab_test::ReadFile(ctab_test::DataFile("substruct_oracle.tsv")));
    std::string row;
    int generic = 0, bonds = 0, hits = 0;
    while (std::getline(rows, row)) {
        // Each remaining row is tab separated: query name, molecule name, the hit without bond
        // types, the hit with bond types, and which of the two hits to check.
        if (row.empty() || row[0] == '#') continue;
        std::istringstream f(row);
        std::string query, molecule, hitGeneric, hitBonds, compare;
        std::getline(f, query, '\t');
        std::getline(f, molecule, '\t');
        std::getline(f, hitGeneric, '\t');
        std::getline(f, hitBonds, '\t');
        std::getline(f, compare, '\t');
        SCOPED_TRACE(query + " in " + molecule);
        ASSERT_EQ(queries.count(query), 1u);
        const TCTab& q = queries.at(query);
        const TCTab& m = ctab_test::OracleMol(molecule);
        TSubStrucMarks marks;
        // Rows marked "generic" check only the search without bond types, rows marked "both" check
        // both searches, and any other value checks nothing. One marks object serves every search.
        if (compare == "both" || compare == "generic") {
            EXPECT_EQ(m.SearchSubStrucLimited(q, marks, false),
                      hitGeneric == "1" ? ssFound : ssNotFound);
            ++generic;
            hits += hitGeneric == "1";
        }
        if (compare == "both") {
            EXPECT_EQ(m.SearchSubStrucLimited(q, marks, true),
                      hitBonds == "1" ? ssFound : ssNotFound);
            ++bonds;
        }
    }
    // The fixture is all there.
    EXPECT_EQ(queries.size(), 13u);
    // A truncated or misread oracle file would pass by skipping rows, so these lower bounds on how
    // many rows were checked catch it.
    EXPECT_GT(generic, 500);
    EXPECT_GT(bonds, 200);
    EXPECT_GT(hits, 100);
}

}  // namespace
