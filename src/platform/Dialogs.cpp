// Message boxes and the open dialog through the dialog provider.
#include "kro/platform/Dialogs.h"

namespace kro::platform {

// mbHelp has no modal result and gives mrNone, as does any value outside the switch.
TModalResult ModalResultOf(TMsgDlgBtn b) {
    switch (b) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        case mbHelp:
            return mrNone;
    }
    return mrNone;
}

// Queued answers are used first, in order. With none left, the result is the first button present
// between mbYes and mbYesToAll in enum order, or mrOk if none is, so {mbYes, mbNo} gives mrYes.
TModalResult TScriptedDialogs::MessageDlg(const std::string& msg, TMsgDlgType type,
                                          TMsgDlgButtons buttons) {
    TDialogRecord r;
    r.kind = TDialogRecord::MessageDlg;
    r.text = msg;
    r.type = type;
    r.buttons = buttons;
    if (!answers_.empty()) {
        r.result = answers_.front();
        answers_.pop_front();
    } else {
        r.result = mrOk;
        for (int b = mbYes; b <= mbYesToAll; ++b)
            if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) {
                r.result = ModalResultOf(static_cast<TMsgDlgBtn>(b));
                break;
            }
    }
    // Every call is recorded in shown_, in call order, with its result.
    shown_.push_back(r);
    return r.result;
}

void TScriptedDialogs::ShowMessage(const std::string& msg) {
    TDialogRecord r;
    r.kind = TDialogRecord::ShowMessage;
    r.text = msg;
    r.buttons = TMsgDlgButtons{mbOK};
    r.result = mrOk;
    shown_.push_back(r);
}

void TScriptedDialogs::MessageBeep(std::uint32_t type) {
    TDialogRecord r;
    r.kind = TDialogRecord::Beep;
    r.beepType = type;
    shown_.push_back(r);
}

// A queued file name fills FileName and returns true; with none queued the dialog counts as
// cancelled and FileName is left unchanged.
bool TScriptedDialogs::OpenFile(TOpenDialog& dialog) {
    TDialogRecord r;
    r.kind = TDialogRecord::OpenDialog;
    r.text = dialog.Title;
    std::optional<std::string> answer;
    if (!openAnswers_.empty()) {
        answer = openAnswers_.front();
        openAnswers_.pop_front();
    }
    if (answer) {
        dialog.FileName = *answer;
        r.fileName = *answer;
        r.result = mrOk;
    } else {
        r.result = mrCancel;
    }
    shown_.push_back(r);
    return answer.has_value();
}

namespace {
// Holds the installed provider; empty until SetDialogProvider is called.
std::unique_ptr<TDialogProvider>& Installed() {
    static std::unique_ptr<TDialogProvider> p;
    return p;
}
}  // namespace

TScriptedDialogs& ScriptedDialogs() {
    static TScriptedDialogs d;
    return d;
}

// Falls back to the scripted provider while none is installed.
TDialogProvider& DialogProvider() {
    if (auto& p = Installed()) return *p;
    return ScriptedDialogs();
}

void SetDialogProvider(std::unique_ptr<TDialogProvider> provider) {
    Installed() = std::move(provider);
}

// The trailing integer parameter is ignored.
TModalResult MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                        std::int32_t) {
    return DialogProvider().MessageDlg(msg, type, buttons);
}

void ShowMessage(const std::string& msg) {
    DialogProvider().ShowMessage(msg);
}

void MessageBeep(std::uint32_t type) {
    DialogProvider().MessageBeep(type);
}

bool TOpenDialog::Execute() {
    return DialogProvider().OpenFile(*this);
}

}  // namespace kro::platform
