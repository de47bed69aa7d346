/*
 * Turns a key/button bit mask plus a separate Alt flag into a TShiftState, one set member per
 * tested bit.
 */
#include "kro/runtime/ShiftState.h"

namespace kro::platform {

TShiftState KeysToShiftState(std::uint16_t Keys, bool AltDown) {
    TShiftState s;
    if (Keys & MK_SHIFT) s.Include(ssShift);
    if (Keys & MK_CONTROL) s.Include(ssCtrl);
    if (Keys & MK_LBUTTON) s.Include(ssLeft);
    if (Keys & MK_RBUTTON) s.Include(ssRight);
    if (Keys & MK_MBUTTON) s.Include(ssMiddle);
    if (AltDown) s.Include(ssAlt);
    return s;
}

}  // namespace kro::platform
