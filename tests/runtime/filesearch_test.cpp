/*
 * Checks FindFirst, FindNext and FindClose over a temporary directory: which names a wildcard mask
 * selects, how the attribute argument admits directories and dot files, the order of results, the
 * fields of a found record and the codes for empty or missing folders. MatchesMask is tested on
 * its own for * and ? and for case.
 */
#include "kro/runtime/FileSearch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kro/runtime/FileError.h"
#include "support/TempDir.h"

using namespace kro::platform;

namespace {
// Collects every name a search yields; FindClose runs even when FindFirst found nothing, so the
// record is always closed.
std::vector<std::string> Names(const std::string& path, std::int32_t attr) {
    std::vector<std::string> v;
    TSearchRec r;
    for (int rc = FindFirst(path, attr, r); rc == 0; rc = FindNext(r)) v.push_back(r.Name);
    FindClose(r);
    return v;
}
using V = std::vector<std::string>;
}  // namespace

TEST(FileSearch, MasksAttributeFilterAndOrder) {
    kro::test::TempDir dir;
    dir.Write("b.dat", "12345");
    dir.Write("a.dat", "");
    dir.Write("a.txt", "");
    dir.Write("README", "");
    dir.Write(".hidden", "");
    std::filesystem::create_directory(dir.Path() / "sub.d");
    std::string p = dir.Path().string() + "/";

    // Results come in byte order, so "README" sorts before lowercase names; with attribute 0
    // neither the directory nor the dot file appears.
    EXPECT_EQ(Names(p + "*.dat", 0), (V{"a.dat", "b.dat"}));
    EXPECT_EQ(Names(p + "?.*", 0), (V{"a.dat", "a.txt", "b.dat"}));
    // "*.*" also matches names without a dot, such as README.
    EXPECT_EQ(Names(p + "*.*", 0), (V{"README", "a.dat", "a.txt", "b.dat"}));
    EXPECT_EQ(Names(p + "*.*", faDirectory), (V{"README", "a.dat", "a.txt", "b.dat", "sub.d"}));
    EXPECT_EQ(Names(p + "*", faAnyFile),
              (V{".hidden", "README", "a.dat", "a.txt", "b.dat", "sub.d"}));

    TSearchRec r;
    ASSERT_EQ(FindFirst(p + "b.dat", faAnyFile, r), 0);
    EXPECT_EQ(r.Size, 5);
    EXPECT_EQ(r.Attr & faDirectory, 0);
    EXPECT_GT(r.Time, EncodeDate(2000, 1, 1));
    // After the only match, FindNext returns feNoMoreFiles.
    EXPECT_EQ(FindNext(r), feNoMoreFiles);
    ASSERT_EQ(FindFirst(p + "sub.d", faDirectory, r), 0);
    EXPECT_NE(r.Attr & faDirectory, 0);
    EXPECT_EQ(r.Size, 0);

    // An existing folder with no match gives ioFileNotFound, while a missing folder gives
    // ioPathNotFound.
    EXPECT_EQ(FindFirst(p + "*.none", faAnyFile, r), ioFileNotFound);
    EXPECT_EQ(FindFirst(p + "missing/*", faAnyFile, r), ioPathNotFound);
}

TEST(FileSearch, MaskMatching) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"abc", "a*c", true},
        {"ac", "a*c", true},
        {"abcd", "a*c", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a.b.c", "*.c", true},
        {"Makefile", "*.*", true},
        {"abc", "ABC", false},
        {"aXbXc", "a*b*c", true},
        {"aaaaaaaaab", "*a*a*a*b", true},
        {"aaaaaaaaaa", "*a*a*a*b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match);
    }
}
