// Message boxes, the beep and the file-open dialog, answered by a provider.
// Headless (the default), the provider records what was shown and answers
// from a script; the window host installs one that shows real dialogs.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kro/runtime/System.h"

namespace kro::platform {

enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : std::uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn, std::uint16_t>;

inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

using TModalResult = std::int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

// The result a button gives.
TModalResult ModalResultOf(TMsgDlgBtn b);

// The classic beep kinds (MB_OK, MB_ICONHAND ...), passed through as given.
constexpr std::uint32_t MB_OK = 0x00000000;
constexpr std::uint32_t MB_ICONHAND = 0x00000010;
constexpr std::uint32_t MB_ICONQUESTION = 0x00000020;
constexpr std::uint32_t MB_ICONEXCLAMATION = 0x00000030;
constexpr std::uint32_t MB_ICONASTERISK = 0x00000040;

class TOpenDialog;

// Everything a provider was asked, in order.
struct TDialogRecord {
    enum Kind : std::uint8_t { MessageDlg, ShowMessage, Beep, OpenDialog };
    Kind kind = MessageDlg;
    std::string text;  // message, or the open dialog's title
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons;
    std::uint32_t beepType = 0;
    TModalResult result = mrNone;
    std::string fileName;  // the open dialog's answer
};

class TDialogProvider {
public:
    virtual ~TDialogProvider() = default;
    virtual TModalResult MessageDlg(const std::string& msg, TMsgDlgType type,
                                    TMsgDlgButtons buttons) = 0;
    virtual void ShowMessage(const std::string& msg) = 0;
    virtual void MessageBeep(std::uint32_t type) = 0;
    // Returns true and sets the dialog's FileName when a file was chosen.
    virtual bool OpenFile(TOpenDialog& dialog) = 0;
};

// The headless provider: records every request and answers from a script.
// Without a scripted answer a message box gives its first button (in the
// order Yes, No, OK, Cancel, Abort, Retry, Ignore, All ...) and an open
// dialog is cancelled.
class TScriptedDialogs : public TDialogProvider {
public:
    TModalResult MessageDlg(const std::string& msg, TMsgDlgType type,
                            TMsgDlgButtons buttons) override;
    void ShowMessage(const std::string& msg) override;
    void MessageBeep(std::uint32_t type) override;
    bool OpenFile(TOpenDialog& dialog) override;

    void PushAnswer(TModalResult r) { answers_.push_back(r); }
    // A file name to choose, or std::nullopt to cancel.
    void PushOpenAnswer(std::optional<std::string> fileName) {
        openAnswers_.push_back(std::move(fileName));
    }
    const std::vector<TDialogRecord>& Shown() const { return shown_; }
    void Clear() {
        shown_.clear();
        answers_.clear();
        openAnswers_.clear();
    }

private:
    std::vector<TDialogRecord> shown_;
    std::deque<TModalResult> answers_;
    std::deque<std::optional<std::string>> openAnswers_;
};

// The provider in use (the headless one unless a host installed another).
TDialogProvider& DialogProvider();
// The headless provider, whether or not it is in use.
TScriptedDialogs& ScriptedDialogs();
// Installs a provider; nullptr goes back to the headless one.
void SetDialogProvider(std::unique_ptr<TDialogProvider> provider);

TModalResult MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                        std::int32_t helpContext = 0);
void ShowMessage(const std::string& msg);
void MessageBeep(std::uint32_t type = MB_OK);

enum TOpenOption : std::uint8_t {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofPathMustExist,
    ofFileMustExist,
    ofAllowMultiSelect
};
using TOpenOptions = TSet<TOpenOption, std::uint8_t>;

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    // "Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*"
    std::string Filter;
    std::int32_t FilterIndex = 1;
    std::string FileName;
    std::string InitialDir;
    std::string DefaultExt;
    std::string Title;
    TOpenOptions Options;
    // Asks the provider; true when a file was chosen (FileName is set).
    bool Execute();
};

}  // namespace kro::platform
