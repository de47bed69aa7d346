// Running out of memory in the bit field, the FIFO and the run-length
// encoder: every allocation is failed in turn, and each must raise its
// documented message and leave the object as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kro/datastruct/DStruct.h"
#include "support/FailingAllocation.h"

using kro::DStruct::EKRODStructError;
using kro::DStruct::TBitFld;
using kro::DStruct::TFifo;
using kro::DStruct::TRLEncoder;
using kro::test::FailEachAllocation;
using kro::test::FailingAllocation;

namespace {

// What a routine raised while the k-th allocation failed ("" for nothing).
template <typename F>
std::string ErrorWhile(int k, F&& f) {
    FailingAllocation fail(k);
    try {
        f();
    } catch (const EKRODStructError& e) {
        return e.what();
    }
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = FailEachAllocation([&](int k) {
            const std::string error = ErrorWhile(k, c.make);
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
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 / 3);
    const int n = FailEachAllocation([&](int k) {
        TRLEncoder e;
        e.SetBufLeng(10);
        e.Encode(data.data(), 50);
        const std::size_t held = e.BytesHeld();
        const std::string error = ErrorWhile(k, [&] { e.Encode(data.data(), 100000); });
        if (FailingAllocation::Fired()) {
            EXPECT_EQ(error, "DSTRUCT: RLEncoder - not enough memory on heap");
            EXPECT_GE(e.BytesHeld(), held);  // nothing already coded is lost
        }
    });
    EXPECT_GE(n, 1);
}
