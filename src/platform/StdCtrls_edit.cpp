// TCustomEdit: editing, selection, clipboard, mouse and painting.
#include <algorithm>

#include "kro/platform/Clipbrd.h"
#include "kro/platform/StdCtrls.h"

namespace kro::platform {

namespace {

constexpr std::int32_t kMargin = 1;  // between the border and the text

bool IsWordChar(char c) {
    // Only space and tab separate words, so punctuation belongs to a word: double-clicking in "a,b
    // c" selects "a,b".
    return c != ' ' && c != '\t';
}

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clWindow);
    SetCursor(crIBeam);
    // The default width is 121, and the height follows the current font.
    SetBounds(0, 0, 121, PreferredHeight());
}

// ------------------------------------------------------------------ text

void TCustomEdit::SetText(const std::string& Value) {
    // Setting the text always clears the user-modified flag, even when the text is unchanged. Only
    // a real change resets the caret and scroll and fires OnChange.
    modified_ = false;
    if (Value == text_) return;
    text_ = Value;
    anchor_ = caret_ = 0;
    scroll_ = 0;
    Invalidate();
    Change();
}

std::int32_t TCustomEdit::GetSelStart() const {
    // The anchor is the fixed end of the selection and the caret is the moving end, so the
    // selection can run either way. Anchor 5 and caret 2 give start 2 and length 3.
    return std::min(anchor_, caret_);
}

std::int32_t TCustomEdit::GetSelLength() const {
    return std::max(anchor_, caret_) - std::min(anchor_, caret_);
}

void TCustomEdit::SetSelStart(std::int32_t Value) {
    // Setting the start collapses the selection to a caret, clamped to 0..length.
    anchor_ = caret_ = std::clamp(Value, 0, static_cast<std::int32_t>(text_.size()));
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::SetSelLength(std::int32_t Value) {
    const std::int32_t start = GetSelStart();
    anchor_ = start;
    // The selection is re-anchored at its start, with the caret at the far end. A negative length
    // counts as 0. With a text of 4, start 2 and Value 10, the caret ends at 4.
    caret_ = std::clamp(start + std::max(Value, 0), 0, static_cast<std::int32_t>(text_.size()));
    ScrollToCaret();
    Invalidate();
}

std::string TCustomEdit::GetSelText() const {
    return text_.substr(static_cast<std::size_t>(GetSelStart()),
                        static_cast<std::size_t>(GetSelLength()));
}

void TCustomEdit::SetSelText(const std::string& Value) {
    const auto start = static_cast<std::size_t>(GetSelStart());
    // This replacement skips the read-only and maximum-length checks and leaves modified_ alone.
    // UserReplace adds those checks and sets the flag.
    text_.replace(start, static_cast<std::size_t>(GetSelLength()), Value);
    // The caret lands just after the inserted text, with no selection.
    anchor_ = caret_ = static_cast<std::int32_t>(start + Value.size());
    caretOn_ = true;
    ScrollToCaret();
    Invalidate();
    Change();
}

void TCustomEdit::SelectAll() {
    anchor_ = 0;
    caret_ = static_cast<std::int32_t>(text_.size());
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::UserReplace(std::string S) {
    if (readOnly_) return;
    if (maxLength_ > 0) {
        // The room is the maximum minus the text that stays. With maxLength_ 10, a text of 8 and 3
        // selected, the room is 5, so typing "abcdefg" inserts "abcde". A negative room inserts
        // nothing.
        const std::int32_t room =
            maxLength_ - (static_cast<std::int32_t>(text_.size()) - GetSelLength());
        if (room < static_cast<std::int32_t>(S.size())) S.resize(std::max(room, 0));
    }
    // With nothing to insert and nothing to delete, no change happens, so modified_ and OnChange
    // are not touched.
    if (S.empty() && GetSelLength() == 0) return;
    modified_ = true;
    SetSelText(S);
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

// ------------------------------------------------------------------ clipboard

void TCustomEdit::CopyToClipboard() {
    if (GetSelLength() > 0) Clipboard().SetAsText(GetSelText());
}

void TCustomEdit::CutToClipboard() {
    if (readOnly_ || GetSelLength() == 0) return;
    CopyToClipboard();
    // The cut deletes through UserReplace, so it counts as a user edit and sets modified_.
    UserReplace("");
}

void TCustomEdit::PasteFromClipboard() {
    std::string s = Clipboard().GetAsText();
    // Only the first line is pasted. With no line break, find_first_of returns npos and the whole
    // string is kept.
    s = s.substr(0, s.find_first_of("\r\n"));
    UserReplace(s);
}

// ------------------------------------------------------------------ properties

void TCustomEdit::SetAutoSize(bool Value) {
    autoSize_ = Value;
    // Reapplying the bounds lets SetBounds replace the height with the preferred height.
    if (Value) SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (Value == borderStyle_) return;
    borderStyle_ = Value;
    // The border width is part of the preferred height, so the height is recomputed.
    SetAutoSize(autoSize_);
    Invalidate();
}

void TCustomEdit::SetCtl3D(bool Value) {
    if (Value == ctl3D_) return;
    ctl3D_ = Value;
    SetAutoSize(autoSize_);
    Invalidate();
}

void TCustomEdit::SetHideSelection(bool Value) {
    hideSelection_ = Value;
    Invalidate();
}

std::int32_t TCustomEdit::BorderWidth() const {
    // A 3D border is 2 pixels, a flat one 1 and none 0.
    return borderStyle_ == bsNone ? 0 : ctl3D_ ? 2 : 1;
}

std::int32_t TCustomEdit::PreferredHeight() {
    ControlCanvas().Font().Assign(Font());
    // "Wg" measures a line with both an ascender and a descender. A text height of 13 with a 3D
    // border gives 13 + 2 * (2 + 1) = 19.
    return ControlCanvas().TextHeight("Wg") + 2 * (BorderWidth() + kMargin);
}

void TCustomEdit::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                            std::int32_t AHeight) {
    // With AutoSize the requested height is ignored.
    if (autoSize_) AHeight = PreferredHeight();
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A new width can push the caret out of view, so the scroll is fixed again.
    ScrollToCaret();
}

void TCustomEdit::FontChanged() {
    TCustomControl::FontChanged();
    if (autoSize_) SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

// ------------------------------------------------------------------ keyboard

void TCustomEdit::Blink() {
    caretOn_ = !caretOn_;
    Repaint();
}

void TCustomEdit::MoveCaret(std::int32_t To, bool Extend) {
    // Any caret move shows the caret, so it stays visible right after a key press.
    caretOn_ = true;
    caret_ = std::clamp(To, 0, static_cast<std::int32_t>(text_.size()));
    if (!Extend) anchor_ = caret_;
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::KeyDown(std::uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    const bool shift = Shift.Contains(ssShift);
    const bool ctrl = Shift.Contains(ssCtrl);
    const auto len = static_cast<std::int32_t>(text_.size());
    switch (Key) {
        case VK_LEFT:
            // Without Shift a selection collapses to its start.
            MoveCaret(shift || GetSelLength() == 0 ? caret_ - 1 : GetSelStart(), shift);
            break;
        case VK_RIGHT:
            MoveCaret(shift || GetSelLength() == 0 ? caret_ + 1 : GetSelStart() + GetSelLength(),
                      shift);
            break;
        case VK_HOME:
            MoveCaret(0, shift);
            break;
        case VK_END:
            MoveCaret(len, shift);
            break;
        case VK_DELETE:
            if (shift) {
                CutToClipboard();
            } else if (GetSelLength() == 0 && caret_ < len && !readOnly_) {
                anchor_ = caret_ + 1;
                UserReplace("");
            } else {
                // This deletes the selection. With none, at the end of the text or in a read-only
                // edit, UserReplace returns without any change.
                UserReplace("");
            }
            break;
        case VK_INSERT:
            // Ctrl+Insert copies and Shift+Insert pastes.
            if (ctrl) CopyToClipboard();
            if (shift) PasteFromClipboard();
            break;
        case 'A':
            if (ctrl) SelectAll();
            break;
        case 'C':
            if (ctrl) CopyToClipboard();
            break;
        case 'X':
            if (ctrl) CutToClipboard();
            break;
        case 'V':
            if (ctrl) PasteFromClipboard();
            break;
        default:
            return;
    }
}

void TCustomEdit::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    const auto c = static_cast<unsigned char>(Key);
    if (c == VK_BACK) {
        // Backspace works like Delete backwards: it selects the previous character and then
        // deletes it.
        if (GetSelLength() == 0 && caret_ > 0 && !readOnly_) anchor_ = caret_ - 1;
        UserReplace("");
    } else if (c >= 0x20 && c != 0x7F) {
        // Control characters (Ctrl+letter, Return, Escape, Tab) are not text.
        UserReplace(std::string(1, Key));
    }
}

// ------------------------------------------------------------------ mouse

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X,
                            std::int32_t Y) {
    if (Button == mbLeft) {
        SetFocus();
        const std::int32_t at = PositionAt(X);
        // The search starts at the clicked boundary in both directions. In "ab cd", a double click
        // at boundary 2 goes back to 0 and forward nowhere, so it selects "ab".
        if (Shift.Contains(ssDouble)) {
            // The word under the mouse: a run of characters other than blanks.
            auto b = static_cast<std::size_t>(at), e = static_cast<std::size_t>(at);
            while (b > 0 && IsWordChar(text_[b - 1])) --b;
            while (e < text_.size() && IsWordChar(text_[e])) ++e;
            anchor_ = static_cast<std::int32_t>(b);
            MoveCaret(static_cast<std::int32_t>(e), true);
        } else {
            MoveCaret(at, Shift.Contains(ssShift));
        }
    }
    // The base handler runs last, so OnMouseDown already sees the new caret.
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) {
    // A drag extends the selection only while this control holds the mouse capture.
    if (Shift.Contains(ssLeft) && GetMouseCapture()) MoveCaret(PositionAt(X), true);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::DoEnter() {
    caretOn_ = true;
    // With AutoSelect the whole text is selected when focus arrives, after the caret is turned on.
    if (autoSelect_) SelectAll();
    Invalidate();
    TCustomControl::DoEnter();
}

void TCustomEdit::DoExit() {
    Invalidate();
    TCustomControl::DoExit();
}

// ------------------------------------------------------------------ geometry

std::int32_t TCustomEdit::TextX(std::int32_t Position) {
    // The font is assigned on every call, before the prefix is measured on the control canvas.
    ControlCanvas().Font().Assign(Font());
    // The result is the client x of the boundary before character Position, shifted left by the
    // scroll.
    return BorderWidth() + kMargin - scroll_ +
           ControlCanvas().TextWidth(text_.substr(0, static_cast<std::size_t>(Position)));
}

std::int32_t TCustomEdit::PositionAt(std::int32_t X) {
    // The boundary nearest to X: past the middle of a character counts as
    // behind it.
    const auto len = static_cast<std::int32_t>(text_.size());
    std::int32_t prev = TextX(0);
    if (X <= prev) return 0;
    for (std::int32_t i = 1; i <= len; ++i) {
        const std::int32_t x = TextX(i);
        // With boundaries at 10 and 18, X = 13 gives the left boundary (3 < 5) and X = 15 gives
        // the right one.
        if (X < x) return X - prev < x - X ? i - 1 : i;
        prev = x;
    }
    return len;
}

void TCustomEdit::ScrollToCaret() {
    // The caret must fit within the text area less one pixel. A control too narrow for any text
    // leaves the scroll unchanged.
    const std::int32_t inner = GetWidth() - 2 * (BorderWidth() + kMargin) - 1;
    if (inner <= 0) return;
    ControlCanvas().Font().Assign(Font());
    const std::int32_t caretX =
        ControlCanvas().TextWidth(text_.substr(0, static_cast<std::size_t>(caret_)));
    const std::int32_t textW = ControlCanvas().TextWidth(text_);
    // With inner 100 and caretX 150, the scroll becomes 50, which brings the caret to the right
    // edge.
    if (caretX - scroll_ > inner) scroll_ = caretX - inner;
    if (caretX < scroll_) scroll_ = caretX;
    // No blank space on the right while text is hidden on the left.
    scroll_ = std::max(0, std::min(scroll_, textW - inner));
}

// ------------------------------------------------------------------ painting

void TCustomEdit::Paint() {
    TCanvas& c = ControlCanvas();
    const TRect all = ClientRect();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(GetColor());
    // The background is painted first, and the border, text, selection and caret are drawn over it
    // in that order.
    c.FillRect(all);
    const std::int32_t w = GetWidth(), h = GetHeight();
    if (borderStyle_ == bsSingle) {
        if (ctl3D_) {
            // Sunken: shadow above and left, light below and right.
            c.Pen().SetColor(clBtnShadow);
            c.MoveTo(0, h - 2);
            c.LineTo(0, 0);
            c.LineTo(w - 1, 0);
            c.Pen().SetColor(cl3DDkShadow);
            c.MoveTo(1, h - 3);
            c.LineTo(1, 1);
            c.LineTo(w - 2, 1);
            c.Pen().SetColor(clBtnHighlight);
            c.MoveTo(0, h - 1);
            c.LineTo(w - 1, h - 1);
            // Lines leave out their last pixel, so ending at -1 makes the right edge reach row 0.
            c.LineTo(w - 1, -1);
            c.Pen().SetColor(cl3DLight);
            c.MoveTo(1, h - 2);
            c.LineTo(w - 2, h - 2);
            c.LineTo(w - 2, 0);
        } else {
            c.Brush().SetColor(clWindowFrame);
            c.FrameRect(all);
        }
    }
    const std::int32_t b = BorderWidth();
    const TRect inner{b, b, w - b, h - b};
    // There is no room inside the border for text, selection or caret.
    if (inner.Right <= inner.Left || inner.Bottom <= inner.Top) return;

    c.Font().Assign(Font());
    if (!GetEnabled()) c.Font().SetColor(clGrayText);
    const std::int32_t y = b + kMargin;
    c.Brush().SetStyle(bsClear);
    // With a clear brush the text is drawn without a background, clipped to the inside of the
    // border and shifted by the scroll through TextX(0).
    c.TextRect(inner, TextX(0), y, text_);

    const bool focused = Focused();
    // When the edit is not focused, the selection is shown only if HideSelection is off.
    if (GetSelLength() > 0 && (focused || !hideSelection_)) {
        const std::int32_t x0 = TextX(GetSelStart()), x1 = TextX(GetSelStart() + GetSelLength());
        const TRect sel{std::max(x0, inner.Left), y, std::min(x1, inner.Right),
                        y + c.TextHeight("Wg")};
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(clHighlight);
        c.FillRect(sel);
        c.Font().SetColor(clHighlightText);
        c.Brush().SetStyle(bsClear);
        // The selected text is drawn again in the highlight colour, clipped to the highlight box,
        // over the text drawn earlier.
        c.TextRect(sel, x0, y, GetSelText());
    }
    if (focused && caretOn_) {
        const std::int32_t x = TextX(caret_);
        // The caret is drawn only inside the visible text area, and its height is cut at the inner
        // bottom.
        if (x >= inner.Left && x < inner.Right) {
            c.Pen().SetColor(clWindowText);
            c.MoveTo(x, y);
            c.LineTo(x, std::min(y + c.TextHeight("Wg"), inner.Bottom));
        }
    }
}

}  // namespace kro::platform
