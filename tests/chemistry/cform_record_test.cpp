#include <gtest/gtest.h>

#include "kro/chemistry/cform.h"

using namespace kro::cform;

namespace {

// The byte fields answer indices outside 1..20 with 0 and ignore writes to
// them, without touching the fields next to them.
TEST(cformRecord, FieldsOutsideOneToTwentyReadZeroAndIgnoreWrites) {
    TFormulaRec rec;
    for (int i = 1; i <= MaxFormParts; ++i) rec.AtCnt[i] = static_cast<std::uint8_t>(i);
    const TFormulaRec before = rec;
    for (int i : {0, -1, 21, 1000}) {
        SCOPED_TRACE(i);
        rec.AtCnt[i] = 99;
        rec.AtCnt[i] = rec.AtCnt[20];  // between two fields
        EXPECT_EQ(rec.AtCnt[i], 0);
        EXPECT_EQ(static_cast<const TFormulaRec&>(rec).AtCnt[i], 0);
    }
    EXPECT_EQ(rec, before);

    // Inside the range a field copies the value of another, not a binding.
    rec.AtCnt[1] = rec.AtCnt[20];
    rec.AtCnt[20] = 7;
    EXPECT_EQ(rec.AtCnt[1], 20);
    EXPECT_EQ(rec.AtCnt[20], 7);
}

}  // namespace
