// The application's pump and event queue, and the screen.
#include "kro/platform/Forms.h"

#include "ControlRegistry.h"

namespace kro::platform {

TApplication& Application() {
    static TApplication app;
    return app;
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

// Call events run with no control involved; every other kind is dropped when its control has died
// or is null.
void TApplication::Deliver(TQueuedEvent& e) {
    if (e.kind == TQueuedEvent::Call) {
        if (e.call) e.call();
        return;
    }
    // The control may be gone by the time its event comes up.
    if (e.target.expired() || !e.control) return;
    TControl& c = *e.control;
    // Only TWinControls take key events; for other controls they are discarded.
    auto* w = dynamic_cast<TWinControl*>(&c);
    switch (e.kind) {
        case TQueuedEvent::MouseDown:
            c.HandleMouseDown(e.button, e.shift, e.x, e.y, false);
            break;
        case TQueuedEvent::MouseDblClick:
            c.HandleMouseDown(e.button, e.shift, e.x, e.y, true);
            break;
        case TQueuedEvent::MouseMove:
            c.HandleMouseMove(e.shift, e.x, e.y);
            break;
        case TQueuedEvent::MouseUp:
            c.HandleMouseUp(e.button, e.shift, e.x, e.y);
            break;
        case TQueuedEvent::MouseLeave:
            c.HandleMouseLeave();
            break;
        case TQueuedEvent::MouseWheel:
            c.HandleMouseWheel(e.shift, e.delta, e.x, e.y);
            break;
        case TQueuedEvent::KeyDown:
            if (w) w->HandleKeyDown(e.key, e.shift);
            break;
        case TQueuedEvent::KeyUp:
            if (w) w->HandleKeyUp(e.key, e.shift);
            break;
        case TQueuedEvent::KeyPress:
            if (w) w->HandleKeyPress(e.ch);
            break;
        default:
            break;
    }
}

// Takes one event from the front, first in first out; false once the queue is empty.
bool TApplication::HandleOneEvent() {
    if (queue_.empty()) return false;
    TQueuedEvent e = std::move(queue_.front());
    queue_.pop_front();
    Deliver(e);
    return true;
}

void TApplication::PaintInvalid() {
    // Painting may create or destroy controls: walk a snapshot and check
    // that each control is still alive.
    std::vector<std::pair<TControl*, std::weak_ptr<const void>>> snapshot;
    for (TControl* c : detail::LiveControls())
        if (c->IsInvalid()) snapshot.emplace_back(c, c->LifeToken());
    for (auto& [c, token] : snapshot)
        if (!token.expired()) c->Update();
}

// A non-blocking pump first, then the queue is drained, including events posted by handlers along
// the way, and the paint pass runs last.
void TApplication::ProcessMessages() {
    if (pump_) pump_->Pump(false);
    while (HandleOneEvent()) {
    }
    PaintInvalid();
}

// The condition is checked before termination or the watched control's death, so a finished wait
// wins. Queued events go one at a time; when the queue is empty it paints, then blocks in the
// pump. With no pump, nothing more can arrive, so done() decides.
bool TApplication::WaitUntil(const std::function<bool()>& done, const TControl* watched) {
    std::weak_ptr<const void> token;
    if (watched) token = watched->LifeToken();
    for (;;) {
        if (done()) return true;
        if (terminated_) return false;
        if (watched && token.expired()) return false;
        if (HandleOneEvent()) continue;
        PaintInvalid();
        if (!pump_) return done();
        pump_->Pump(true);
    }
}

HCURSOR TScreen::GetCursors(TCursor index) const {
    auto it = cursors_.find(index);
    return it == cursors_.end() ? nullptr : it->second;
}

// A null shape removes the entry, so GetCursors answers null for that index again.
void TScreen::SetCursors(TCursor index, HCURSOR shape) {
    if (shape)
        cursors_[index] = std::move(shape);
    else
        cursors_.erase(index);
}

// The callback fires only on a real change.
void TScreen::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    if (OnCursorChange) OnCursorChange();
}

}  // namespace kro::platform
