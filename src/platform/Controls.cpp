// TControl, TWinControl: bounds, painting into the front buffer, mouse and
// keyboard dispatch, focus, parent font and colour.
#include "kro/platform/Controls.h"

#include <algorithm>

#include "ControlRegistry.h"

namespace kro::platform {

namespace detail {
// Registry of constructed controls: the constructor appends and the destructor removes, so the
// pump can walk it for invalid controls. As a function-local static it exists before any control
// registers.
std::vector<TControl*>& LiveControls() {
    static std::vector<TControl*> all;
    return all;
}
}  // namespace detail

namespace {
// Process-wide focus and mouse capture; each names at most one control, and the destructors clear
// them so they stop naming a control once it is destroyed.
TWinControl* gFocused = nullptr;
TControl* gCapture = nullptr;
}  // namespace

TWinControl* FocusedControl() {
    return gFocused;
}

// ------------------------------------------------------------------ TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), alive_(std::make_shared<int>(0)) {
    detail::LiveControls().push_back(this);
    // Any change to the font runs FontChanged, which detaches the control from its parent's font
    // unless ParentFontChanged is doing the assigning.
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
    Destroying();
    auto& all = detail::LiveControls();
    // Removed from the registry, the capture and the parent's child list, so later walks over any
    // of them cannot reach this object.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (gCapture == this) gCapture = nullptr;
    if (parent_) {
        auto& ch = parent_->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
    }
    // From here on, font changes during the rest of teardown no longer call back into this
    // control.
    font_.OnChange = nullptr;
}

// Negative sizes clamp to zero, so SetBounds(5, 5, -3, 10) gives width 0. Unchanged bounds return
// at once with no Resize, view notice or invalidation.
void TControl::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                         std::int32_t AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    const bool resized = AWidth != width_ || AHeight != height_;
    if (!resized && ALeft == left_ && ATop == top_) return;
    // The buffer first: a size it refuses leaves the control as it was.
    if (resized) buffer_.SetSize(AWidth, AHeight);
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    // Resize runs only on a real size change, after the fields are stored, so OnResize sees the
    // new bounds.
    if (resized) Resize();
    if (view_) view_->BoundsChanged();
    Invalidate();
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    VisibleChanged();
    Invalidate();
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    // Disabling drops capture: a disabled control ignores mouse input and would never get the
    // release that ends it.
    if (!v && gCapture == this) gCapture = nullptr;
    EnabledChanged();
    Invalidate();
}

// Moves the control between child lists, then re-reads font, colour and hint from the new parent
// where the matching follow flag is set. A null parent only detaches.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == parent_) return;
    if (parent_) {
        auto& ch = parent_->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
    }
    parent_ = AParent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (parentFont_) ParentFontChanged();
        if (parentColor_) ParentColorChanged();
        if (parentShowHint_) ParentShowHintChanged();
    }
    Invalidate();
}

void TControl::SetParentFont(bool v) {
    parentFont_ = v;
    if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    // The flag stays raised during Assign so the font's OnChange, which reaches FontChanged, keeps
    // parentFont_ set.
    settingParentFont_ = true;
    font_.Assign(parent_->Font());
    settingParentFont_ = false;
    parentFont_ = true;
}

// Any explicit colour, even the current one, stops the control following its parent's colour.
void TControl::SetColor(TColor c) {
    parentColor_ = false;
    if (c == color_) return;
    color_ = c;
    Invalidate();
    // Children that take their parent's colour follow, as with the font.
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* child : w->children_) child->ParentColorChanged();
}

void TControl::SetParentColor(bool v) {
    parentColor_ = v;
    if (v) ParentColorChanged();
}

// Copies the parent's colour; the TWinControl override then passes it on to its own children.
void TControl::ParentColorChanged() {
    if (!parentColor_ || !parent_) return;
    color_ = parent_->GetColor();
    Invalidate();
}

// An explicit value detaches from the parent; children that follow this control re-read it, and
// ParentShowHintChanged carries it further down.
void TControl::SetShowHint(bool v) {
    parentShowHint_ = false;
    showHint_ = v;
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* child : w->children_) child->ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool v) {
    parentShowHint_ = v;
    if (v) ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
    if (!parentShowHint_ || !parent_) return;
    showHint_ = parent_->GetShowHint();
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* child : w->children_) child->ParentShowHintChanged();
}

void TControl::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    if (view_) view_->CursorChanged();
}

void TControl::SetCaption(const std::string& s) {
    if (s == caption_) return;
    caption_ = s;
    Invalidate();
}

void TControl::FontChanged() {
    // An explicit font choice detaches the control from its parent's font.
    if (!settingParentFont_) parentFont_ = false;
    Invalidate();
}

// ------------------------------------------------------------------ painting

void TControl::Invalidate() {
    // Only marks the control; painting waits for Update or PaintNow, which the pump's PaintInvalid
    // calls.
    invalid_ = true;
    if (view_) view_->BufferChanged();
}

void TControl::PaintNow() {
    // The flag clears even when painting is skipped, so an empty, hidden, loading or destroying
    // control is not retried on every pump until it is invalidated again.
    invalid_ = false;
    if (width_ <= 0 || height_ <= 0) return;
    // Hidden controls still paint while designing.
    if (!visible_ && !IsDesigning()) return;
    if (IsLoading() || IsDestroying()) return;
    Paint();
    if (view_) view_->BufferChanged();
}

void TControl::Repaint() {
    PaintNow();
}

void TControl::Update() {
    // Paints only if invalidated since the last paint, unlike Repaint, which always paints.
    if (invalid_) PaintNow();
}

// Default look: the client rectangle filled solid in the control's colour.
void TControl::Paint() {
    TCanvas& c = ControlCanvas();
    c.Brush().SetColor(color_);
    c.Brush().SetStyle(bsSolid);
    c.FillRect(ClientRect());
}

void TControl::SetView(IControlView* view) {
    view_ = view;
    HookCanvas();
}

// Canvas changes reach the view only while one is attached; SetView(nullptr) removes the hook.
void TControl::HookCanvas() {
    if (view_)
        buffer_.Canvas().OnChange = [this] {
            if (view_) view_->BufferChanged();
        };
    else
        buffer_.Canvas().OnChange = nullptr;
}

// --------------------------------------------------------------------- mouse

bool TControl::GetMouseCapture() const {
    return gCapture == this;
}

// Taking capture steals it from any other control; releasing clears it only when this control
// holds it.
void TControl::SetMouseCapture(bool v) {
    if (v)
        gCapture = this;
    else if (gCapture == this)
        gCapture = nullptr;
}

void TControl::HandleMouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X,
                               std::int32_t Y, bool DoubleClick) {
    if (!enabled_) return;
    // The token expires when the control is destroyed; each check after a handler stops the
    // dispatch if that handler freed the control.
    auto token = LifeToken();
    // A press with no earlier move still raises enter before the press.
    if (!mouseInside_) {
        mouseInside_ = true;
        CMMouseEnter();
        if (token.expired()) return;
    }
    if (Button == mbLeft) {
        SetMouseCapture(true);
        // A double-click press leaves clicked_ false, so its release fires no second Click: in a
        // double click, the first release clicks and the last one does not.
        clicked_ = !DoubleClick;
    }
    if (DoubleClick) {
        Shift.Include(ssDouble);
        DblClick();
        if (token.expired()) return;
    }
    MouseDown(Button, Shift, X, Y);
}

void TControl::HandleMouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) {
    if (!enabled_) return;
    auto token = LifeToken();
    // Enter needs the move to land in the client rectangle; leaving is reported only through
    // HandleMouseLeave.
    if (!mouseInside_ && ClientRect().Contains(X, Y)) {
        mouseInside_ = true;
        CMMouseEnter();
        if (token.expired()) return;
    }
    MouseMove(Shift, X, Y);
}

void TControl::HandleMouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X,
                             std::int32_t Y) {
    if (!enabled_) return;
    auto token = LifeToken();
    // Capture is released on any left release. A press at (5,5) released at (-1,5) gives MouseUp
    // but no Click, since the point is outside ClientRect.
    if (Button == mbLeft) {
        SetMouseCapture(false);
        if (clicked_) {
            clicked_ = false;
            // A click needs the release inside the control.
            if (ClientRect().Contains(X, Y)) {
                Click();
                if (token.expired()) return;
            }
        }
    }
    MouseUp(Button, Shift, X, Y);
}

void TControl::HandleMouseWheel(TShiftState Shift, std::int32_t Delta, std::int32_t X,
                                std::int32_t Y) {
    if (!enabled_) return;
    MouseWheel(Shift, Delta, X, Y);
}

void TControl::MouseWheel(TShiftState Shift, std::int32_t Delta, std::int32_t X, std::int32_t Y) {
    if (OnMouseWheel) OnMouseWheel(this, Shift, Delta, X, Y);
}

void TControl::HandleMouseLeave() {
    // A second leave without an enter between raises nothing.
    if (!mouseInside_) return;
    mouseInside_ = false;
    CMMouseLeave();
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::Click() {
    if (OnClick) OnClick(this);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TControl::CMMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}
void TControl::CMMouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}
void TControl::Resize() {
    if (OnResize) OnResize(this);
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    Destroying();
    // Children are detached, not destroyed, so their own later destruction does not touch this
    // list.
    if (gFocused == this) gFocused = nullptr;
    for (TControl* c : children_) c->parent_ = nullptr;
    children_.clear();
}

TControl* TWinControl::Controls(std::int32_t index) const {
    // An out-of-range index gives null rather than failing.
    if (index < 0 || index >= ControlCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Walks from this control up to the root; any hidden or disabled control on the way refuses focus.
bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->GetParent())
        if (!c->GetVisible() || !c->GetEnabled()) return false;
    return true;
}

// gFocused changes before DoExit, so exit handlers already see the new focus. DoEnter runs only if
// the exit handler did not move focus elsewhere, and the token skips Invalidate if OnExit
// destroyed the old control.
void SetFocusedControl(TWinControl* next) {
    if (next == gFocused) return;
    TWinControl* prev = gFocused;
    gFocused = next;
    if (prev) {
        auto token = prev->LifeToken();
        prev->DoExit();
        if (!token.expired()) prev->Invalidate();
    }
    if (next && gFocused == next) {
        next->DoEnter();
        next->Invalidate();
        if (IControlView* view = next->GetView()) view->FocusChanged();
    }
}

bool TWinControl::SetFocus() {
    if (!CanFocus()) return false;
    SetFocusedControl(this);
    // False if an exit or enter handler moved focus away again.
    return gFocused == this;
}

bool TWinControl::Focused() const {
    return gFocused == this;
}

// Keys sent to a disabled control are dropped; Key is passed by reference so handlers may change
// it.
void TWinControl::HandleKeyDown(std::uint16_t& Key, TShiftState Shift) {
    if (GetEnabled()) KeyDown(Key, Shift);
}
void TWinControl::HandleKeyPress(char& Key) {
    if (GetEnabled()) KeyPress(Key);
}
void TWinControl::HandleKeyUp(std::uint16_t& Key, TShiftState Shift) {
    if (GetEnabled()) KeyUp(Key, Shift);
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}
void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // Each child that follows this font re-assigns it, and a TWinControl child carries it further
    // down the same way.
    for (TControl* c : children_) c->ParentFontChanged();
}

void TWinControl::ParentFontChanged() {
    TControl::ParentFontChanged();
    for (TControl* c : children_) c->ParentFontChanged();
}

void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
    for (TControl* c : children_) c->ParentColorChanged();
}

}  // namespace kro::platform
