// The live controls, so that the message pump can repaint invalidated ones.
// Qt-free and internal.
#pragma once

#include <vector>

namespace kro::platform {
class TControl;
namespace detail {
std::vector<TControl*>& LiveControls();
}
}  // namespace kro::platform
