// The headless event script.
#include "kro/platform/Events.h"

#include "kro/runtime/CaseFold.h"

namespace kro::platform {

// The event carries both the control pointer and its life token, so Deliver can drop it if the
// control dies before the queue reaches it. target_ must already be set.
TQueuedEvent TEventScript::Make(TQueuedEvent::Kind k) {
    TQueuedEvent e;
    e.kind = k;
    e.control = target_;
    e.target = target_->LifeToken();
    return e;
}

// Adds the buttons the script is holding down, as real input reports them.
TShiftState TEventScript::Held(TShiftState s) const {
    if (left_) s.Include(ssLeft);
    if (right_) s.Include(ssRight);
    if (middle_) s.Include(ssMiddle);
    return s;
}

TEventScript& TEventScript::MouseDown(TMouseButton b, std::int32_t x, std::int32_t y,
                                      TShiftState s) {
    (b == mbLeft ? left_ : b == mbRight ? right_ : middle_) = true;
    TQueuedEvent e = Make(TQueuedEvent::MouseDown);
    e.button = b;
    e.shift = Held(s);
    e.x = x;
    e.y = y;
    Application().Post(std::move(e));
    return *this;
}

TEventScript& TEventScript::MouseMove(std::int32_t x, std::int32_t y, TShiftState s) {
    TQueuedEvent e = Make(TQueuedEvent::MouseMove);
    e.shift = Held(s);
    e.x = x;
    e.y = y;
    Application().Post(std::move(e));
    return *this;
}

TEventScript& TEventScript::MouseUp(TMouseButton b, std::int32_t x, std::int32_t y, TShiftState s) {
    (b == mbLeft ? left_ : b == mbRight ? right_ : middle_) = false;
    TQueuedEvent e = Make(TQueuedEvent::MouseUp);
    e.button = b;
    e.shift = Held(s);
    e.x = x;
    e.y = y;
    Application().Post(std::move(e));
    return *this;
}

TEventScript& TEventScript::Wheel(std::int32_t x, std::int32_t y, std::int32_t delta,
                                  TShiftState s) {
    TQueuedEvent e = Make(TQueuedEvent::MouseWheel);
    e.shift = Held(s);
    e.x = x;
    e.y = y;
    e.delta = delta;
    Application().Post(std::move(e));
    return *this;
}

TEventScript& TEventScript::Leave() {
    Application().Post(Make(TQueuedEvent::MouseLeave));
    return *this;
}

TEventScript& TEventScript::Click(std::int32_t x, std::int32_t y, TMouseButton b, TShiftState s) {
    // Only posts; nothing is delivered until Run or ProcessMessages.
    return MouseDown(b, x, y, s).MouseUp(b, x, y, s);
}

// Posts down, up, double-click press, up; left_ is set again so the double-click press reports
// ssLeft as held.
TEventScript& TEventScript::DblClick(std::int32_t x, std::int32_t y, TShiftState s) {
    MouseDown(mbLeft, x, y, s).MouseUp(mbLeft, x, y, s);
    left_ = true;
    TQueuedEvent e = Make(TQueuedEvent::MouseDblClick);
    e.button = mbLeft;
    e.shift = Held(s);
    e.x = x;
    e.y = y;
    Application().Post(std::move(e));
    return MouseUp(mbLeft, x, y, s);
}

TEventScript& TEventScript::Drag(TMouseButton b, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                 std::int32_t y1, std::int32_t steps, TShiftState s) {
    // Fewer than one step is treated as one.
    if (steps < 1) steps = 1;
    MouseDown(b, x0, y0, s);
    for (std::int32_t i = 1; i <= steps; ++i)
        MouseMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, s);
    return MouseUp(b, x1, y1, s);
}

TEventScript& TEventScript::KeyDown(std::uint16_t key, TShiftState s) {
    TQueuedEvent e = Make(TQueuedEvent::KeyDown);
    e.key = key;
    e.shift = s;
    Application().Post(std::move(e));
    return *this;
}

TEventScript& TEventScript::KeyUp(std::uint16_t key, TShiftState s) {
    TQueuedEvent e = Make(TQueuedEvent::KeyUp);
    e.key = key;
    e.shift = s;
    Application().Post(std::move(e));
    return *this;
}

TEventScript& TEventScript::KeyPress(char ch) {
    TQueuedEvent e = Make(TQueuedEvent::KeyPress);
    e.ch = ch;
    Application().Post(std::move(e));
    return *this;
}

TEventScript& TEventScript::Key(std::uint16_t key, TShiftState s) {
    KeyDown(key, s);
    // Keys that produce a character: digits and letters (upper case with
    // Shift), space, return, escape, backspace and tab.
    char ch = 0;
    if (key >= '0' && key <= '9') ch = static_cast<char>(key);
    if (key >= 'A' && key <= 'Z')
        ch = s.Contains(ssShift) ? static_cast<char>(key) : AsciiLower(static_cast<char>(key));
    if (key == 0x20 || key == 0x0D || key == 0x1B || key == 0x08 || key == 0x09)
        ch = static_cast<char>(key);
    // With Ctrl or Alt held, no KeyPress is posted, though the down and up still are.
    if (ch && !s.Contains(ssCtrl) && !s.Contains(ssAlt)) KeyPress(ch);
    return KeyUp(key, s);
}

TEventScript& TEventScript::Type(const std::string& text) {
    // Posts only KeyPress events, with no key down or up around them.
    for (char c : text) KeyPress(c);
    return *this;
}

// Call events name no control, so they run even if the script's target has been destroyed.
TEventScript& TEventScript::Call(std::function<void()> fn) {
    TQueuedEvent e;
    e.kind = TQueuedEvent::Call;
    e.call = std::move(fn);
    Application().Post(std::move(e));
    return *this;
}

// Delivers everything queued so far, then paints invalid controls.
void TEventScript::Run() {
    Application().ProcessMessages();
}

}  // namespace kro::platform
