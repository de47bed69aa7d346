// The progress counter shared by kro's lengthy numeric routines. The host owns
// both globals: it may reset the counter and install a callback before a long
// call. They are deliberately unlocked (everything runs on the GUI thread).
#include "kro/numerics/Math1.h"

namespace kro::Math1 {

std::int32_t ProcStat = 0;
TMathFeedBackProc MathFeedBackProc = nullptr;

void AdvanceProcStat() {
    // Wrap instead of overflowing: a host that never resets the counter must
    // not run into undefined behaviour after two billion passes.
    ProcStat = static_cast<std::int32_t>(static_cast<std::uint32_t>(ProcStat) + 1u);
    if (MathFeedBackProc != nullptr) MathFeedBackProc(ProcStat);
}

}  // namespace kro::Math1
