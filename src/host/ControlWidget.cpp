// Forwarding between a Qt widget and a kro control.
#include "ControlWidget.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWheelEvent>
#include <set>

#include "kro/platform/Forms.h"
#include "platform/BitmapData.h"
#include "platform/Surface.h"

namespace kro::host {

using namespace kro::platform;

namespace {

// Only Shift, Ctrl and Alt are carried over. Every other Qt modifier, including the keypad flag,
// leaves no trace in the returned state.
TShiftState Modifiers(Qt::KeyboardModifiers m) {
    TShiftState s;
    if (m & Qt::ShiftModifier) s.Include(ssShift);
    if (m & Qt::ControlModifier) s.Include(ssCtrl);
    if (m & Qt::AltModifier) s.Include(ssAlt);
    return s;
}

// Adds the buttons held during the event, as Qt's buttons() reports them, to the keyboard
// modifiers. The button that triggered the event is reported separately through Button().
TShiftState MouseShift(const QMouseEvent* e) {
    TShiftState s = Modifiers(e->modifiers());
    if (e->buttons() & Qt::LeftButton) s.Include(ssLeft);
    if (e->buttons() & Qt::RightButton) s.Include(ssRight);
    if (e->buttons() & Qt::MiddleButton) s.Include(ssMiddle);
    return s;
}

// Returns false for any other button, such as back or forward, and leaves out untouched. The mouse
// handlers then drop the event without calling the control.
bool Button(Qt::MouseButton b, TMouseButton& out) {
    switch (b) {
        case Qt::LeftButton:
            out = mbLeft;
            return true;
        case Qt::RightButton:
            out = mbRight;
            return true;
        case Qt::MiddleButton:
            out = mbMiddle;
            return true;
        default:
            return false;
    }
}

// The live host widgets, for changes that concern all of them.
std::set<ControlWidget*>& Widgets() {
    // Created on first use. It holds raw pointers that the constructor inserts and the destructor
    // erases, so ScreenCursorChanged reaches only widgets that still exist.
    static std::set<ControlWidget*> widgets;
    return widgets;
}

// Qt key codes to virtual key codes; keypad keys have codes of their own.
std::uint16_t VirtualKey(int k, Qt::KeyboardModifiers m) {
    // Qt's codes for 0-9 and A-Z are their ASCII characters, which the virtual codes share, so
    // those pass through unchanged. With the keypad flag, a digit moves into the numpad range:
    // keypad 7 gives VK_NUMPAD0 + 7.
    const bool pad = (m & Qt::KeypadModifier) != 0;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return static_cast<std::uint16_t>(pad ? VK_NUMPAD0 + (k - Qt::Key_0) : k);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<std::uint16_t>(k);
    // The keypad operators are tested before the main-row cases below because Plus, Minus, Slash,
    // Period and Comma appear in both. Without the keypad flag they fall through to the VK_OEM_
    // codes.
    if (pad) {
        switch (k) {
            case Qt::Key_Plus:
                return VK_ADD;
            case Qt::Key_Minus:
                return VK_SUBTRACT;
            case Qt::Key_Asterisk:
                return VK_MULTIPLY;
            case Qt::Key_Slash:
                return VK_DIVIDE;
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return VK_DECIMAL;
            default:
                break;
        }
    }
    // F1 to F12 are contiguous in both numberings: Key_F5 gives VK_F1 + 4. Keys past F12 reach the
    // switch and come back as 0.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return static_cast<std::uint16_t>(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        // The main-row keys by the key they sit on, shifted or not.
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return VK_OEM_PLUS;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return VK_OEM_MINUS;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return VK_OEM_COMMA;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return VK_OEM_PERIOD;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return VK_OEM_2;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return VK_OEM_1;
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        default:
            // Zero means "no virtual key". The key handlers then skip HandleKeyDown or
            // HandleKeyUp, but a press can still deliver its character.
            return 0;
    }
}

// Used for cursor values of zero or below. Any value not listed falls back to the arrow.
Qt::CursorShape StandardShape(TCursor c) {
    switch (c) {
        case crNone:
            return Qt::BlankCursor;
        case crCross:
            return Qt::CrossCursor;
        case crIBeam:
            return Qt::IBeamCursor;
        case crSizeNESW:
            return Qt::SizeBDiagCursor;
        case crSizeNS:
            return Qt::SizeVerCursor;
        case crSizeNWSE:
            return Qt::SizeFDiagCursor;
        case crSizeWE:
            return Qt::SizeHorCursor;
        case crUpArrow:
            return Qt::UpArrowCursor;
        case crHourGlass:
        case crSQLWait:
            return Qt::WaitCursor;
        case crDrag:
        case crMultiDrag:
            return Qt::DragCopyCursor;
        case crNoDrop:
        case crNo:
            return Qt::ForbiddenCursor;
        case crHSplit:
            return Qt::SplitHCursor;
        case crVSplit:
            return Qt::SplitVCursor;
        case crAppStart:
            return Qt::BusyCursor;
        case crHelp:
            return Qt::WhatsThisCursor;
        case crHandPoint:
            return Qt::PointingHandCursor;
        case crSizeAll:
            return Qt::SizeAllCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

// A positive value looks up a cursor shape registered with the screen. If none is found, the
// result is the arrow.
QCursor CursorFor(TCursor c) {
    if (c > 0) {
        if (HCURSOR shape = Screen().GetCursors(c)) {
            // This QImage only borrows Pixels. copy() gives the pixmap its own picture before the
            // shape data can go away.
            QImage img(reinterpret_cast<const uchar*>(shape->Pixels.data()), shape->Width,
                       shape->Height, QImage::Format_ARGB32);
            return QCursor(QPixmap::fromImage(img.copy()), shape->HotX, shape->HotY);
        }
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(StandardShape(c));
}

ControlWidget::ControlWidget(TControl& control, QWidget* parent)
    : QWidget(parent), control_(&control), alive_(control.LifeToken()) {
    // paintEvent covers every pixel, with the image plus white fill, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves with no button held would never reach HandleMouseMove.
    setMouseTracking(true);
    // A click focuses a control only when the control's own mouse-down asks
    // for it (SetFocus), as a scripted click does headless; Qt moves the
    // focus here only with Tab.
    setFocusPolicy(dynamic_cast<TWinControl*>(&control) ? Qt::TabFocus : Qt::NoFocus);
    resize(control.GetWidth(), control.GetHeight());
    // The timer is parented to the widget and dies with it. Each tick blinks only a live, focused
    // windowed control.
    if (control.BlinkInterval() > 0) {
        auto* blink = new QTimer(this);
        connect(blink, &QTimer::timeout, this, [this] {
            auto* w = Alive() ? dynamic_cast<TWinControl*>(control_) : nullptr;
            if (w && w->Focused()) w->Blink();
        });
        blink->start(control.BlinkInterval());
    }
    // The view is attached before the first cursor sync. The widget joins Widgets() last, once it
    // is fully set up.
    control.SetView(this);
    CursorChanged();
    Widgets().insert(this);
}

ControlWidget::~ControlWidget() {
    // Leaving the set first keeps a screen cursor change during teardown away from this widget.
    // The view is detached only while the control exists, because control_ dangles otherwise.
    Widgets().erase(this);
    if (Alive()) control_->SetView(nullptr);
}

void ControlWidget::ScreenCursorChanged() {
    for (ControlWidget* w : Widgets()) w->CursorChanged();
}

void ControlWidget::BufferChanged() {
    // Only schedules a repaint; paintEvent then reads the new front buffer. Qt merges repeated
    // requests into one paint.
    update();
}

void ControlWidget::CursorChanged() {
    if (!Alive()) return;
    // A screen cursor other than crDefault overrides every control's own. Setting the screen to
    // the hourglass shows the wait cursor on all widgets; setting it back to crDefault restores
    // each control's cursor.
    const TCursor screen = Screen().GetCursor();
    setCursor(CursorFor(screen != crDefault ? screen : control_->GetCursor()));
}

void ControlWidget::BoundsChanged() {
    // syncing_ is set while resizeEvent pushes Qt's size into the control. The control's resulting
    // bounds callback is ignored here, so it does not resize the widget again.
    if (!Alive() || syncing_) return;
    const QSize size(control_->GetWidth(), control_->GetHeight());
    if (this->size() == size) return;
    // A widget its window holds at a fixed size (side by side with others)
    // stays fixed, at the control's new size; a plain resize would be held
    // back by the old one.
    if (minimumSize() == maximumSize())
        setFixedSize(size);
    else
        resize(size);
}

void ControlWidget::FocusChanged() {
    // The hasFocus test stops a loop: setFocus triggers focusInEvent, which calls the control's
    // SetFocus again.
    if (Alive() && !hasFocus()) setFocus(Qt::OtherFocusReason);
}

void ControlWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!Alive()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    // Update runs first so that any pending drawing reaches the front buffer before it is copied.
    control_->Update();
    // The host only copies the control's own picture: it looks the same
    // here as headless.
    const QImage& img = control_->FrontBuffer().Data().image;
    if (!img.isNull()) p.drawImage(0, 0, img);
    // Strips beyond the image are painted white. For a 100x50 image in a 120x60 widget, the right
    // strip is x 100-119 at full height and the bottom strip is y 50-59 at full width.
    if (img.width() < width())
        p.fillRect(img.width(), 0, width() - img.width(), height(), Qt::white);
    if (img.height() < height())
        p.fillRect(0, img.height(), width(), height() - img.height(), Qt::white);
}

void ControlWidget::resizeEvent(QResizeEvent*) {
    if (!Alive()) return;
    syncing_ = true;
    // The control keeps its position and takes the size Qt gave the widget.
    control_->SetBounds(control_->GetLeft(), control_->GetTop(), width(), height());
    syncing_ = false;
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!Alive() || !Button(e->button(), b)) return;
    const QPoint pt = e->position().toPoint();
    // The fractional position is rounded to whole pixels. The final false marks a single press
    // rather than a double click.
    control_->HandleMouseDown(b, MouseShift(e), pt.x(), pt.y(), false);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!Alive() || !Button(e->button(), b)) return;
    const QPoint pt = e->position().toPoint();
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so the
    // control sees it as a press with the double-click flag set.
    control_->HandleMouseDown(b, MouseShift(e), pt.x(), pt.y(), true);
}

void ControlWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!Alive()) return;
    const QPoint pt = e->position().toPoint();
    control_->HandleMouseMove(MouseShift(e), pt.x(), pt.y());
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!Alive() || !Button(e->button(), b)) return;
    const QPoint pt = e->position().toPoint();
    control_->HandleMouseUp(b, MouseShift(e), pt.x(), pt.y());
}

// Qt reports 120 per notch, as the control expects; this widget is the one
// under the pointer.
void ControlWidget::wheelEvent(QWheelEvent* e) {
    if (!Alive()) return;
    const int delta = e->angleDelta().y();
    // A purely horizontal scroll (no vertical delta) goes to QWidget's default handling, which
    // ignores the event so it can propagate to the parent.
    if (delta == 0) return QWidget::wheelEvent(e);
    const QPoint pt = e->position().toPoint();
    // These are the same shift and button bits as MouseShift, rebuilt here because a wheel event
    // is no QMouseEvent.
    TShiftState s = Modifiers(e->modifiers());
    if (e->buttons() & Qt::LeftButton) s.Include(ssLeft);
    if (e->buttons() & Qt::RightButton) s.Include(ssRight);
    if (e->buttons() & Qt::MiddleButton) s.Include(ssMiddle);
    control_->HandleMouseWheel(s, delta, pt.x(), pt.y());
}

void ControlWidget::leaveEvent(QEvent*) {
    if (Alive()) control_->HandleMouseLeave();
}

void ControlWidget::keyPressEvent(QKeyEvent* e) {
    auto* w = Alive() ? dynamic_cast<TWinControl*>(control_) : nullptr;
    // Dead or non-windowed controls leave the key to Qt's default handling.
    if (!w) return QWidget::keyPressEvent(e);
    std::uint16_t key = VirtualKey(e->key(), e->modifiers());
    if (key) w->HandleKeyDown(key, Modifiers(e->modifiers()));
    // HandleKeyDown may destroy the control. The token is checked again before any KeyPress is
    // sent.
    if (alive_.expired()) return;
    // The character in the library's 8-bit code page (so the euro sign
    // arrives as 0x80); a character the code page lacks gives no KeyPress
    // rather than a substitute the control would take as typed.
    const QString text = e->text();
    // Only text of exactly one UTF-16 unit can become a KeyPress, so surrogate pairs and
    // multi-character input give none.
    if (text.size() == 1 && text[0].unicode() != 0) {
        const std::string ansi = platform::detail::ToAnsi(text);
        // A '?' from ToAnsi counts as typed only when the key really produced '?'. Otherwise it is
        // a substitute for an unmappable character and is dropped.
        if (ansi.size() == 1 && (ansi[0] != '?' || text[0] == QLatin1Char('?'))) {
            char ch = ansi[0];
            w->HandleKeyPress(ch);
        }
    }
}

void ControlWidget::keyReleaseEvent(QKeyEvent* e) {
    auto* w = Alive() ? dynamic_cast<TWinControl*>(control_) : nullptr;
    if (!w) return QWidget::keyReleaseEvent(e);
    std::uint16_t key = VirtualKey(e->key(), e->modifiers());
    // Releases deliver no character, only the key-up.
    if (key) w->HandleKeyUp(key, Modifiers(e->modifiers()));
}

// Tab and Shift+Tab are keys like any other for a focused kro control (a
// grid moves between its cells with them), not a focus change of Qt's.
bool ControlWidget::focusNextPrevChild(bool next) {
    // Returning false keeps Tab out of Qt's focus chain so it arrives in keyPressEvent. Controls
    // without a window keep Qt's normal traversal.
    if (Alive() && dynamic_cast<TWinControl*>(control_)) return false;
    return QWidget::focusNextPrevChild(next);
}

void ControlWidget::focusInEvent(QFocusEvent*) {
    // This is the reverse direction of FocusChanged: a Qt focus gain (by Tab) becomes the
    // control's focus.
    if (auto* w = Alive() ? dynamic_cast<TWinControl*>(control_) : nullptr) w->SetFocus();
}

}  // namespace kro::host
