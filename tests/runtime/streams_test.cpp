/*
 * Checks the stream classes: TMemoryStream growth, gaps, seeking and resizing, the TStream rule
 * that ReadBuffer and CopyFrom throw on short reads while Read returns what it got, and
 * TFileStream open modes and the text of its errors.
 */
#include "kro/runtime/Streams.h"

#include <gtest/gtest.h>

#include <array>

#include "support/TempDir.h"
#include "support/ThrowMsg.h"

using namespace kro::platform;

TEST(TMemoryStream, ReadWriteSeekAndGapFill) {
    TMemoryStream m;
    const char abc[] = "abc";
    m.WriteBuffer(abc, 3);
    EXPECT_EQ(m.Position(), 3);
    // Setting the position beyond the size is allowed; the next write zero-fills the gap from 3 to
    // 5.
    m.SetPosition(5);  // past the end: the gap is filled on the next write
    m.WriteBuffer("Z", 1);
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(std::string(m.Bytes().begin(), m.Bytes().end()), std::string("abc\0\0Z", 6));

    char buf[4] = {};
    // Seeking from the end with an offset of -2 on a 6-byte stream gives position 4.
    EXPECT_EQ(m.Seek(-2, soEnd), 4);
    EXPECT_EQ(m.Read(buf, 4), 2);  // Read takes what is there
    EXPECT_EQ(m.Read(buf, 4), 0);
    EXPECT_THROW_MSG(m.Seek(-1, soBeginning), EStreamError, "Seek before the start of the stream");

    // Shrinking below the position clamps the position to the new size.
    m.SetSize(2);
    EXPECT_EQ(m.Position(), 2);  // limited to the new size
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

TEST(TStream, ShortReadRaisesAndWholeReadsSucceed) {
    TStringStream s("12345");
    std::array<char, 4> four{};
    s.ReadBuffer(four.data(), 4);
    EXPECT_EQ(std::string(four.data(), 4), "1234");
    EXPECT_THROW_MSG(s.ReadBuffer(four.data(), 4), EReadError,
                     "Stream read error");  // one byte left
    s.SetPosition(0);
    s.ReadBuffer(four.data(), 0);  // nothing asked, nothing raised

    TStringStream dst;
    s.SetPosition(1);
    dst.CopyFrom(s, 3);
    EXPECT_EQ(dst.DataString(), "234");
    // Only one byte is left at position 4, so asking for 5 throws, and the failed copy adds
    // nothing to dst.
    EXPECT_THROW_MSG(dst.CopyFrom(s, 5), EReadError, "Stream read error");
    // A count of 0 copies the whole source from its start, whatever its position.
    dst.CopyFrom(s, 0);  // 0: the whole source
    EXPECT_EQ(dst.DataString().substr(3), "12345");
}

TEST(TFileStream, ModesAndFileRoundTrip) {
    kro::test::TempDir dir;
    std::string name = dir.File("s.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("hello world", 11);
        EXPECT_EQ(f.Size(), 11);
        // Shrinking the file also pulls the position back from 11 to 5.
        f.SetSize(5);
        EXPECT_EQ(f.Position(), 5);
    }
    {
        TFileStream r(name, fmOpenRead | fmShareDenyNone);
        char buf[8] = {};
        // The file now holds 5 bytes, so an 8-byte ReadBuffer throws.
        EXPECT_THROW_MSG(r.ReadBuffer(buf, 8), EReadError, "Stream read error");
        EXPECT_THROW_MSG(r.WriteBuffer("x", 1), EWriteError, "Stream write error");  // read-only
    }
    {
        // fmOpenWrite keeps the existing content; the seek to the end makes the write append.
        TFileStream w(name, fmOpenWrite);
        w.Seek(0, soEnd);
        w.WriteBuffer("!", 1);
    }
    TMemoryStream m;
    m.LoadFromFile(name);
    EXPECT_EQ(std::string(m.Bytes().begin(), m.Bytes().end()), "hello!");
    m.SaveToFile(dir.File("copy.bin"));
    EXPECT_EQ(dir.Read("copy.bin"), "hello!");

    // Open and create errors quote the file name and add the system's reason.
    EXPECT_THROW_MSG(
        TFileStream(dir.File("none.bin"), fmOpenRead), EFOpenError,
        "Cannot open file \"" + dir.File("none.bin") + "\". No such file or directory");
    EXPECT_THROW_MSG(
        TFileStream(dir.File("no/such/dir.bin"), fmCreate), EFCreateError,
        "Cannot create file \"" + dir.File("no/such/dir.bin") + "\". No such file or directory");
    EXPECT_THROW_MSG(TFileStream(dir.Path().string(), fmOpenRead), EFOpenError,
                     "Cannot open file \"" + dir.Path().string() + "\". Is a directory");
}
