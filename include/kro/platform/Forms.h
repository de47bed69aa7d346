// Application services: the message pump (ProcessMessages and the nested
// loops of modal mouse picks and printing), the scripted event queue, and the
// screen with its cursor table.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kro/platform/Controls.h"

namespace kro::platform {

// One queued input event for a control. The window host and the event script
// both end in the control's Handle... entry points.
struct TQueuedEvent {
    enum Kind : std::uint8_t {
        MouseDown,
        MouseDblClick,
        MouseMove,
        MouseUp,
        MouseLeave,
        KeyDown,
        KeyPress,
        KeyUp,
        Call,
        MouseWheel
    };
    Kind kind = Call;
    std::weak_ptr<const void> target;  // the control's life token
    TControl* control = nullptr;
    TMouseButton button = mbLeft;
    TShiftState shift;
    std::int32_t x = 0, y = 0;
    std::uint16_t key = 0;
    char ch = 0;
    std::int32_t delta = 0;  // MouseWheel: 120 per notch
    std::function<void()> call;
};

// What drives the pump in a real window (the host installs one); headless
// there is none and the pump only runs the queue.
class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    // Handles pending window-system events; with wait, blocks until at
    // least one arrives (or a short timeout).
    virtual void Pump(bool wait) = 0;
};

class TApplication {
public:
    // Delivers every queued event (in order) and repaints invalidated
    // controls. Events for destroyed controls are dropped.
    void ProcessMessages();
    // Delivers the next queued event; false when the queue is empty.
    bool HandleOneEvent();
    // The nested loop of a modal operation: pumps until done() is true.
    // Returns false instead when the watched control (if given) is
    // destroyed, the application terminates, or - headless - the queue runs
    // dry while done() is still false (nothing could ever change it).
    bool WaitUntil(const std::function<bool()>& done, const TControl* watched = nullptr);

    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    void ResetTerminated() { terminated_ = false; }

    // ---- event queue (the event script writes here)
    void Post(TQueuedEvent e) { queue_.push_back(std::move(e)); }
    std::size_t PendingEvents() const { return queue_.size(); }
    void ClearEvents() { queue_.clear(); }

    // ---- window system
    void SetPump(IMessagePump* pump) { pump_ = pump; }
    IMessagePump* GetPump() const { return pump_; }
    bool HasWindowSystem() const { return pump_ != nullptr; }

    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& t) { title_ = t; }

    // Repaints every control that is invalid.
    void PaintInvalid();

private:
    void Deliver(TQueuedEvent& e);
    std::deque<TQueuedEvent> queue_;
    IMessagePump* pump_ = nullptr;
    bool terminated_ = false;
    std::string title_ = "kro";
};

TApplication& Application();

// A cursor image (0xAARRGGBB pixels, row by row) with its hot spot.
struct TCursorShape {
    std::string Name;
    std::int32_t Width = 0, Height = 0;
    std::int32_t HotX = 0, HotY = 0;
    std::vector<std::uint32_t> Pixels;
};
using HCURSOR = std::shared_ptr<const TCursorShape>;

// A cursor carried by the library ("CURHAND", "CURZOOMW", "CURZOOMD",
// "CURZOOMP", case-insensitive); nullptr for an unknown name.
HCURSOR LoadCursor(const std::string& resourceName);

class TScreen {
public:
    // Logical resolution of the screen: fixed, so pictures and text metrics
    // do not depend on the machine.
    std::int32_t GetPixelsPerInch() const { return 96; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    void SetSize(std::int32_t w, std::int32_t h) {
        width_ = w;
        height_ = h;
    }

    // The custom cursor table. Standard (negative) identifiers need no
    // entry; an unset identifier shows the arrow.
    HCURSOR GetCursors(TCursor index) const;
    void SetCursors(TCursor index, HCURSOR shape);

    // The screen-wide cursor: crDefault lets every control show its own.
    TCursor GetCursor() const { return cursor_; }
    void SetCursor(TCursor c);
    // Told when the screen cursor changes (the window host listens).
    std::function<void()> OnCursorChange;

    TWinControl* GetActiveControl() const { return FocusedControl(); }

private:
    std::map<TCursor, HCURSOR> cursors_;
    TCursor cursor_ = crDefault;
    std::int32_t width_ = 1024, height_ = 768;
};

TScreen& Screen();

}  // namespace kro::platform
