// Headless input for tests and demos: queue mouse and key events for a
// control, then run them with Application().ProcessMessages() (or let a
// nested loop such as a modal mouse pick consume them). The events take the
// same path a window's input takes.
//
//   TEventScript(chart).Drag(mbLeft, 10, 10, 80, 60).Run();
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kro/platform/Forms.h"

namespace kro::platform {

class TEventScript {
public:
    explicit TEventScript(TControl& target) : target_(&target) {}

    // Mouse. Buttons held are added to the shift state of later events, as
    // a window reports them.
    TEventScript& MouseDown(TMouseButton b, std::int32_t x, std::int32_t y, TShiftState s = {});
    TEventScript& MouseMove(std::int32_t x, std::int32_t y, TShiftState s = {});
    TEventScript& MouseUp(TMouseButton b, std::int32_t x, std::int32_t y, TShiftState s = {});
    TEventScript& Leave();
    // A wheel turned at (x, y): delta 120 per notch, positive away from the
    // user.
    TEventScript& Wheel(std::int32_t x, std::int32_t y, std::int32_t delta, TShiftState s = {});
    // Down and up at one place.
    TEventScript& Click(std::int32_t x, std::int32_t y, TMouseButton b = mbLeft,
                        TShiftState s = {});
    // Down, up, then the second press that a window reports as a double
    // click, and its release.
    TEventScript& DblClick(std::int32_t x, std::int32_t y, TShiftState s = {});
    // Press at the start, moves in steps, release at the end.
    TEventScript& Drag(TMouseButton b, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, std::int32_t steps = 4, TShiftState s = {});

    // Keyboard (the target must be a windowed control).
    TEventScript& KeyDown(std::uint16_t key, TShiftState s = {});
    TEventScript& KeyUp(std::uint16_t key, TShiftState s = {});
    TEventScript& KeyPress(char ch);
    // Key press and release for a virtual key, with the character for
    // printable keys.
    TEventScript& Key(std::uint16_t key, TShiftState s = {});
    // A KeyPress per character.
    TEventScript& Type(const std::string& text);

    // Any action at this point of the script (for example a check).
    TEventScript& Call(std::function<void()> fn);

    // Switches to another control for the following events.
    TEventScript& On(TControl& target) {
        target_ = &target;
        return *this;
    }

    // ProcessMessages: delivers everything queued so far.
    void Run();

private:
    TQueuedEvent Make(TQueuedEvent::Kind k);
    TShiftState Held(TShiftState s) const;
    TControl* target_;
    bool left_ = false, right_ = false, middle_ = false;
};

}  // namespace kro::platform
