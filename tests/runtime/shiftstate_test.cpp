/*
 * Checks that KeysToShiftState turns each known MK_ flag, plus a separate Alt flag, into a
 * TShiftState member and ignores unknown bits.
 */
#include "kro/runtime/ShiftState.h"

#include <gtest/gtest.h>

using namespace kro::platform;

TEST(ShiftState, KeysToShiftStateMapsEveryFlag) {
    struct Case {
        std::uint16_t keys;
        bool alt;
        TShiftState expected;
    } cases[] = {
        {0, false, {}},
        {MK_SHIFT | MK_LBUTTON, false, {ssShift, ssLeft}},
        {MK_CONTROL | MK_RBUTTON | MK_MBUTTON, true, {ssCtrl, ssRight, ssMiddle, ssAlt}},
        {0xFFE0, false, {}},  // unknown bits are ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(KeysToShiftState(c.keys, c.alt), c.expected);
    }
}
