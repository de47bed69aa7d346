// Showing kro controls in real windows. The host copies each control's
// front buffer to the screen and forwards resize, mouse, keyboard, focus and
// cursor to the control's own entry points; it also installs a message pump
// (so nested loops wait for real input) and dialogs that show real Qt message
// boxes and file dialogs. Qt-free header: the widgets live in the library.
#pragma once

#include <string>
#include <vector>

#include "kro/platform/Bitmap.h"
#include "kro/platform/Controls.h"

namespace kro::host {

// True when a window system can be reached (an X or Wayland display, or a
// QT_QPA_PLATFORM other than offscreen/minimal).
bool HasDisplay();

// Creates the widget application, the pump and the real dialogs. Call it
// before the first control paints text (fonts start the application), or let
// ShowControls call it.
void EnsureApplication();

// Opens one window with the controls side by side (each at its own size)
// and runs until the window is closed - or until timeoutMs passes when it is
// positive. Closing the window also ends the nested loops (WaitUntil) that
// its controls run. Returns 0.
int ShowControls(const std::vector<platform::TControl*>& controls, const std::string& title,
                 int timeoutMs = 0);

// For tests: shows the control alone in a window, waits until it is on
// screen, and grabs what the screen shows of it. False when no window could
// be shown.
bool GrabHostedControl(platform::TControl& control, platform::TBitmap& screenshot);

}  // namespace kro::host
