// TCustomEdit: a single-line text field painted by kro itself (border, text,
// selection, caret) into the control's front buffer, so it looks the same
// headless and in a window.
//
// Keys: typed characters replace the selection; Backspace and Delete remove
// the selection or one character; Left, Right, Home and End move the caret
// (with Shift they extend the selection); Ctrl+A selects all, Ctrl+C copies,
// Ctrl+X cuts and Ctrl+V pastes through the clipboard (also Ctrl+Insert,
// Shift+Delete, Shift+Insert). A click focuses the field and places the
// caret, Shift+click extends the selection, dragging selects, a double click
// selects the word under the mouse. Text positions are 0-based byte offsets.
//
// Every change of the text, by the user or by a setter, calls the virtual
// Change (which fires OnChange), so a descendant can check or undo each edit.
#pragma once

#include <cstdint>
#include <string>

#include "kro/platform/Controls.h"

namespace kro::platform {

enum TBorderStyle : std::uint8_t { bsNone, bsSingle };

class TCustomEdit : public TCustomControl {
public:
    explicit TCustomEdit(TComponent* AOwner = nullptr);

    // ---- text
    const std::string& GetText() const { return text_; }
    // Replaces the text (MaxLength does not apply), puts the caret at 0,
    // clears Modified and calls Change when the text differs.
    void SetText(const std::string& Value);
    std::int32_t GetSelStart() const;
    // Places the caret (clamped to the text) and clears the selection.
    void SetSelStart(std::int32_t Value);
    std::int32_t GetSelLength() const;
    // Selects from SelStart on (clamped to the text).
    void SetSelLength(std::int32_t Value);
    std::string GetSelText() const;
    // Replaces the selection and leaves the caret behind the new text.
    void SetSelText(const std::string& Value);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    // The caret: the moving end of the selection.
    std::int32_t GetCaretPos() const { return caret_; }

    void CopyToClipboard();
    void CutToClipboard();
    // Inserts the clipboard's text up to its first line break.
    void PasteFromClipboard();

    // ---- properties
    // The most characters the user can enter; 0 for no limit.
    std::int32_t GetMaxLength() const { return maxLength_; }
    void SetMaxLength(std::int32_t Value) { maxLength_ = Value < 0 ? 0 : Value; }
    bool GetReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    // Select all of the text when the field gets the focus.
    bool GetAutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { autoSelect_ = Value; }
    // The height follows the font.
    bool GetAutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    TBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // A sunken two-pixel border instead of a flat one.
    bool GetCtl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);
    // Show the selection only while focused.
    bool GetHideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    // Set by every change the user makes; cleared by SetText.
    bool GetModified() const { return modified_; }
    void SetModified(bool Value) { modified_ = Value; }

    // The height AutoSize gives for the current font and border.
    std::int32_t PreferredHeight();

    TNotifyEvent OnChange;

    void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                   std::int32_t AHeight) override;

    // In a window the caret blinks; any key or click shows it again.
    std::int32_t BlinkInterval() const override { return 530; }
    void Blink() override;

protected:
    // Called after every change of the text; fires OnChange.
    virtual void Change();

    void Paint() override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void DoEnter() override;
    void DoExit() override;
    void FontChanged() override;

private:
    // A change made by the user: replaces the selection by S (cut to
    // MaxLength), sets Modified and calls Change.
    void UserReplace(std::string S);
    void MoveCaret(std::int32_t To, bool Extend);
    std::int32_t BorderWidth() const;
    // The text position nearest to client x.
    std::int32_t PositionAt(std::int32_t X);
    std::int32_t TextX(std::int32_t Position);
    void ScrollToCaret();

    std::string text_;
    std::int32_t anchor_ = 0, caret_ = 0;
    std::int32_t scroll_ = 0;  // pixels of text hidden on the left
    std::int32_t maxLength_ = 0;
    bool readOnly_ = false;
    bool autoSelect_ = true;
    bool autoSize_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    bool ctl3D_ = true;
    bool hideSelection_ = true;
    bool modified_ = false;
    bool caretOn_ = true;
};

}  // namespace kro::platform
