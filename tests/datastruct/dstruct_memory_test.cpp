// Running out of memory in the bit field, the FIFO, the run-length encoder
// and the string array: every allocation is failed in turn, and each must
// raise its documented message and leave the object as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kro/datastruct/DStruct.h"
#include "kro/datastruct/DStructStringArray.h"
#include "support/FailingAllocation.h"

using kro::DStruct::EKRODStructError;
using kro::DStruct::TBitFld;
using kro::DStruct::TFifo;
using kro::DStruct::TRLEncoder;
using kro::DStruct::TStringArray;
using kro::test::FailEachAllocation;
using kro::test::FailingAllocation;

namespace {

// What a routine raised while the k-th allocation failed ("" for nothing).
template <typename F>
std::string ErrorWhile(int k, F&& f) {
    // While this object lives, the k-th allocation is made to fail.
    FailingAllocation fail(k);
    try {
        f();
    } catch (const EKRODStructError& e) {
        return e.what();
    }
    // Exceptions other than EKRODStructError are not caught here and reach the test.
    return "";
}

}  // namespace

TEST(DStructMemory, ConstructorsReportTheirMessage) {
    struct Case {
        const char* what;
        void (*make)();
        const char* message;
    };
    const Case cases[] = {
        {"bit field", [] { TBitFld b(1000); }, "DSTRUCT: TBitFld - not enough memory on heap"},
        {"FIFO", [] { TFifo f(1000); }, "DSTRUCT: FIFO structure too large"},
        {"string array", [] { TStringArray a(3, 100, 10); },
         "TStringArray: failed to initialize string array (out of memory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The body runs once for each k and n counts the runs. Requiring at least one run proves
        // the loop ran.
        const int n = FailEachAllocation([&](int k) {
            const std::string error = ErrorWhile(k, c.make);
            // When k is past the last allocation the routine makes, nothing fails, and no error
            // may be raised.
            EXPECT_EQ(error, FailingAllocation::Fired() ? c.message : "");
        });
        EXPECT_GE(n, 1);
    }
}

TEST(DStructMemory, ResizedBitFieldKeepsItsBits) {
    const int n = FailEachAllocation([&](int k) {
        TBitFld b(20);
        b.SetBit(3, true);
        b.SetBit(19, true);
        // Growing from 20 to 5000 bits must take new storage, so a failure there must keep the
        // size and the old bits.
        const std::string error = ErrorWhile(k, [&] { b.SetSize(5000); });
        if (FailingAllocation::Fired()) {
            EXPECT_EQ(error, "DSTRUCT: TBitFld - not enough memory on heap");
            EXPECT_EQ(b.GetSize(), 20);
            EXPECT_EQ(b.CountTrueBits(), 2);
            EXPECT_TRUE(b.GetBit(19));
        } else {
            EXPECT_EQ(b.GetSize(), 5000);
        }
    });
    EXPECT_GE(n, 1);
}

TEST(DStructMemory, EncoderThatCannotGrowKeepsWhatItHeld) {
    std::vector<std::uint8_t> data(100000);
    // The pattern i * 7 / 3 mixes short runs and changing bytes.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 / 3);
    const int n = FailEachAllocation([&](int k) {
        TRLEncoder e;
        // The buffer length is set to 10, so encoding 100000 bytes must grow it.
        e.SetBufLeng(10);
        e.Encode(data.data(), 50);
        const std::size_t held = e.BytesHeld();
        const std::string error = ErrorWhile(k, [&] { e.Encode(data.data(), 100000); });
        if (FailingAllocation::Fired()) {
            EXPECT_EQ(error, "DSTRUCT: RLEncoder - not enough memory on heap");
            // The count may have grown before the failure, but it may not shrink.
            EXPECT_GE(e.BytesHeld(), held);  // nothing already coded is lost
        }
    });
    EXPECT_GE(n, 1);
}

TEST(DStructMemory, StringArrayThatCannotGrowIsUnchanged) {
    // Made before any allocation is failed: only the array's own may fail.
    static const std::string kLong(255, 'n');
    struct Case {
        const char* what;
        void (*change)(TStringArray&);
    };
    const Case cases[] = {
        {"SetString in a new block", [](TStringArray& a) { a.SetString(1, 1, kLong); }},
        {"Resize", [](TStringArray& a) { a.Resize(4, 30); }},
        {"AddRow", [](TStringArray& a) { a.AddRow(); }},
        {"InsertRow", [](TStringArray& a) { a.InsertRow(2); }},
        {"Fill", [](TStringArray& a) { a.Fill("filled"); }},
        {"GarbageCollection", [](TStringArray& a) { a.GarbageCollection(); }},
        {"Sort", [](TStringArray& a) { a.Sort(2, true); }},
    };
    const auto texts = [](const TStringArray& a) {
        std::vector<std::string> t;
        for (int r = 1; r <= a.GetNrRows(); ++r)
            for (int c = 0; c <= a.GetNrCols(); ++c) t.push_back(a.GetString(c, r));
        return t;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = FailEachAllocation([&](int k) {
            // 3 columns, 10 rows allocated, the heap's first block nearly full.
            TStringArray a(3, 10, 10);
            // Each round stores longer texts, so every store takes new space.
            for (int i = 0, len = 100; a.GetHeapBytesUsed() < 32768 - 256; ++i) {
                a.SetString(i % 4, i / 4 % 10 + 1, std::string(len, 'a'));
                // Lengths go up by one every 40 stores, once each cell has been written, so no new
                // text fits in the space an old one used.
                if (i % 40 == 39) ++len;
            }
            // The fill must stay within one heap block, so a 255-character text in a new block
            // (the first case) needs a fresh allocation.
            ASSERT_EQ(a.GetHeapBlocks(), 1);
            a.SetString(2, 3, "three");
            const auto before = texts(a);
            const int blocks = a.GetHeapBlocks();
            const std::string error = ErrorWhile(k, [&] { c.change(a); });
            if (FailingAllocation::Fired()) {
                EXPECT_EQ(error, "TStringArray: failed to initialize string array (out of memory)");
                EXPECT_EQ(a.GetNrCols(), 3);
                EXPECT_EQ(a.GetNrRows(), 10);
                // A failed change must neither add nor lose heap blocks.
                EXPECT_EQ(a.GetHeapBlocks(), blocks);
                EXPECT_EQ(texts(a), before);
                EXPECT_EQ(a.GetSortOrder(2), 2);
            }
        });
        EXPECT_GE(n, 1);
    }
}
