#include "kro/runtime/TypedFile.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "support/TempDir.h"
#include "support/ThrowMsg.h"

using namespace kro::platform;

namespace {
using Rec = std::array<std::uint8_t, 4>;
Rec R(std::uint8_t v) {
    return {v, std::uint8_t(v + 1), std::uint8_t(v + 2), std::uint8_t(v + 3)};
}
}  // namespace

TEST(TTypedFile, SequentialAndRandomAccess) {
    kro::test::TempDir dir;
    TTypedFile f(4, dir.File("r.dat"));
    f.Rewrite();
    for (std::uint8_t i = 0; i < 3; ++i) f.Write(R(i * 10));
    EXPECT_EQ(f.FileSize(), 3);
    EXPECT_EQ(f.FilePos(), 3);
    EXPECT_TRUE(f.Eof());

    f.WriteRecord(1, R(99));  // overwrite in place
    Rec r{};
    f.ReadRecord(2, r);  // a read right after a write sees the file
    EXPECT_EQ(r, R(20));
    f.Seek(0);
    f.Read(r);
    EXPECT_EQ(r, R(0));
    f.Read(r);
    EXPECT_EQ(r, R(99));
    f.Seek(1);
    f.Truncate();
    EXPECT_EQ(f.FileSize(), 1);
    f.Close();
    EXPECT_EQ(std::filesystem::file_size(dir.File("r.dat")), 4u);

    f.Reset();  // reopen existing, records kept
    EXPECT_EQ(f.FileSize(), 1);
    EXPECT_FALSE(f.Eof());
    f.Close();
}

TEST(TTypedFile, ErrorsRaiseOrReportThroughIOResult) {
    kro::test::TempDir dir;
    // Six bytes: one whole record and a partial tail that is not a record.
    TTypedFile f(4, dir.Write("p.dat", std::string("abcdef")));
    f.Reset();
    EXPECT_EQ(f.FileSize(), 1);
    Rec r{};
    f.Read(r);
    EXPECT_TRUE(f.Eof());
    try {
        f.Read(r);
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ioReadBeyondEnd);
    }
    EXPECT_EQ(f.FilePos(), 1);  // a failed read does not move
    EXPECT_THROW_MSG(f.Seek(2), EInOutError, "Read beyond end of file (" + dir.File("p.dat") + ")");
    std::array<std::uint8_t, 3> small{};
    EXPECT_THROW_MSG(f.Read(small), std::invalid_argument,
                     "TTypedFile: buffer size differs from the record size");
    f.Close();

    TTypedFile g(4, dir.File("absent.dat"));
    g.SetIOChecks(false);
    g.Reset();
    g.Read(r);  // skipped: the open failure is still pending
    EXPECT_EQ(g.IOResult(), ioFileNotFound);
    g.Read(r);
    EXPECT_EQ(g.IOResult(), ioFileNotOpen);
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent.dat")));  // no trace left
}
