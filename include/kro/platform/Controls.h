// The control base classes. A control is a plain C++ object: it paints into
// its own persistent front buffer (a TBitmap of its size) and receives mouse
// and keyboard input as virtual calls. Headless, tests drive those calls
// directly or through the event script (Events.h); in a window the host
// forwards Qt's input to the same calls and copies the front buffer to the
// screen, so a control looks the same either way, pixel for pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kro/platform/Bitmap.h"
#include "kro/platform/Canvas.h"
#include "kro/platform/Graphics.h"
#include "kro/runtime/ShiftState.h"
#include "kro/runtime/System.h"

namespace kro::platform {

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Cursor identifiers: the standard shapes are negative, 0 is "the control's
// default", positive numbers are free for custom cursors (Screen.Cursors).
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

class TObject;
class TPopupMenu;  // menus come with the controls that use them
class TWinControl;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       std::int32_t X, std::int32_t Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y)>;
// Delta: 120 per notch of a wheel, positive away from the user.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, std::int32_t Delta,
                                            std::int32_t X, std::int32_t Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// What a window host implements to show a control. The control tells its
// view when the front buffer changed or the cursor changed; the host decides
// when to copy.
class IControlView {
public:
    virtual ~IControlView() = default;
    virtual void BufferChanged() = 0;  // copy the front buffer soon
    virtual void CursorChanged() = 0;
    virtual void BoundsChanged() = 0;
    // The control took the keyboard focus: the view takes its window's, so
    // that keys reach the control.
    virtual void FocusChanged() {}
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner = nullptr);
    ~TControl() override;

    // ---- bounds (pixels, in the parent)
    std::int32_t GetLeft() const { return left_; }
    std::int32_t GetTop() const { return top_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    void SetLeft(std::int32_t v) { SetBounds(v, top_, width_, height_); }
    void SetTop(std::int32_t v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(std::int32_t v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(std::int32_t v) { SetBounds(left_, top_, width_, v); }
    // Every size change goes through here; controls override it to enforce
    // their minimum sizes. Negative sizes count as 0. Resizes the front
    // buffer (keeping its picture) and repaints.
    virtual void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                           std::int32_t AHeight);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    TRect ClientRect() const { return {0, 0, width_, height_}; }

    // ---- state
    bool GetVisible() const { return visible_; }
    void SetVisible(bool v);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool v);
    TWinControl* GetParent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    // ---- appearance
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f) { font_.Assign(f); }
    bool GetParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    TColor GetColor() const { return color_; }
    void SetColor(TColor c);
    bool GetParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    TCursor GetCursor() const { return cursor_; }
    void SetCursor(TCursor c);
    TPopupMenu* GetPopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* m) { popupMenu_ = m; }
    const std::string& GetCaption() const { return caption_; }
    void SetCaption(const std::string& s);
    const std::string& GetHint() const { return hint_; }
    void SetHint(const std::string& s) { hint_ = s; }
    bool GetShowHint() const { return showHint_; }
    // An explicit choice detaches the control from its parent's setting.
    void SetShowHint(bool v);
    // While set (the default) the control shows hints when its parent does,
    // and follows later changes of the parent's ShowHint.
    bool GetParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool v);

    // ---- painting
    // Marks the picture stale; it is repainted by the next
    // Application.ProcessMessages, or by the window host.
    void Invalidate();
    // Paints now (into the front buffer) and shows the result.
    void Repaint();
    void Refresh() { Repaint(); }
    // Paints now only when invalidated.
    void Update();
    bool IsInvalid() const { return invalid_; }
    // The persistent picture of the control (Width x Height).
    TBitmap& FrontBuffer() { return buffer_; }
    const TBitmap& FrontBuffer() const { return buffer_; }

    // ---- mouse
    bool GetMouseCapture() const;
    void SetMouseCapture(bool v);
    bool MouseInside() const { return mouseInside_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnResize;

    // ---- input entry points: the window host and the event script both
    // come through here, so the two paths cannot differ.
    void HandleMouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y,
                         bool DoubleClick = false);
    void HandleMouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y);
    void HandleMouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void HandleMouseLeave();
    void HandleMouseWheel(TShiftState Shift, std::int32_t Delta, std::int32_t X, std::int32_t Y);

    // ---- host attachment
    void SetView(IControlView* view);
    IControlView* GetView() const { return view_; }
    // Expires when the control is destroyed: nested loops watch it.
    std::weak_ptr<const void> LifeToken() const { return alive_; }

    // A control with something that blinks (an edit's caret) returns the
    // interval in milliseconds; the window host calls Blink that often while
    // the control has the focus. Headless nothing blinks, so pictures are the
    // same from run to run.
    virtual std::int32_t BlinkInterval() const { return 0; }
    virtual void Blink() {}

    // The control's text font and colour as its parent would pass them on.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    void ParentShowHintChanged();

protected:
    // Draws the whole control into Canvas(). The default fills the
    // background in Color.
    virtual void Paint();
    TCanvas& ControlCanvas() { return buffer_.Canvas(); }
    // Withdraws a pending repaint: for controls whose property changes
    // repaint only when the control says so.
    void CancelInvalidate() { invalid_ = false; }

    virtual void MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    virtual void MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    // The default fires OnMouseWheel.
    virtual void MouseWheel(TShiftState Shift, std::int32_t Delta, std::int32_t X, std::int32_t Y);
    virtual void Click();
    virtual void DblClick();
    virtual void CMMouseEnter();
    virtual void CMMouseLeave();
    virtual void Resize();
    virtual void FontChanged();
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}

private:
    friend class TWinControl;
    void PaintNow();
    void HookCanvas();

    std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TWinControl* parent_ = nullptr;
    TFont font_;
    bool parentFont_ = true;
    bool settingParentFont_ = false;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    std::string caption_;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    bool invalid_ = true;
    bool clicked_ = false;
    bool mouseInside_ = false;
    TBitmap buffer_;
    IControlView* view_ = nullptr;
    std::shared_ptr<const void> alive_;
};

// A control without a window of its own: the chart, the meter, labels.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner = nullptr) : TControl(AOwner) {}
    // The canvas on the control's front buffer.
    TCanvas& Canvas() { return ControlCanvas(); }
};

// A control that can hold other controls and take the keyboard focus. A
// click does not move the focus by itself, in a window as headless: a control
// that takes the focus when clicked (a grid, an edit) calls SetFocus from its
// MouseDown.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner = nullptr);
    ~TWinControl() override;

    std::int32_t ControlCount() const { return static_cast<std::int32_t>(children_.size()); }
    TControl* Controls(std::int32_t index) const;  // 0-based, nullptr outside

    // ---- focus
    bool GetTabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    std::int32_t GetTabOrder() const { return tabOrder_; }
    void SetTabOrder(std::int32_t v) { tabOrder_ = v; }
    // Visible and enabled, and so are all its parents.
    virtual bool CanFocus() const;
    // Moves the keyboard focus here; returns false when it cannot focus.
    bool SetFocus();
    bool Focused() const;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // ---- keyboard entry points (window host and event script)
    void HandleKeyDown(std::uint16_t& Key, TShiftState Shift);
    void HandleKeyPress(char& Key);
    void HandleKeyUp(std::uint16_t& Key, TShiftState Shift);

    void ParentFontChanged() override;
    void ParentColorChanged() override;

protected:
    virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
    virtual void DoEnter();
    virtual void DoExit();
    void FontChanged() override;

private:
    friend class TControl;
    friend void SetFocusedControl(TWinControl*);
    std::vector<TControl*> children_;  // not owned
    bool tabStop_ = true;
    std::int32_t tabOrder_ = 0;
};

// A windowed control that paints itself: grids, edits, the table editor.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner = nullptr) : TWinControl(AOwner) {}
    TCanvas& Canvas() { return ControlCanvas(); }
};

// The control that has the keyboard focus, or nullptr.
TWinControl* FocusedControl();

}  // namespace kro::platform
