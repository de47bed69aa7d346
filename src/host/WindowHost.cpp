// The window host: application, pump, real dialogs, and windows of controls.
#include "kro/host/WindowHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "ControlWidget.h"
#include "kro/platform/Dialogs.h"
#include "kro/platform/Forms.h"
#include "platform/BitmapData.h"
#include "platform/Surface.h"

namespace kro::host {

using namespace kro::platform;

namespace {

// A top-level window that reports its closing.
class ClosingWindow : public QWidget {
public:
    explicit ClosingWindow(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        QWidget::closeEvent(e);
        if (e->isAccepted() && onClose_) onClose_();
    }

private:
    std::function<void()> onClose_;
};

class QtPump : public IMessagePump {
public:
    void Pump(bool wait) override {
        if (!wait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
        // Sleeps until an event comes, at most 50 ms (the wake-up timer), so
        // that a waiting loop re-checks its condition without spinning. The
        // time-limited processEvents overload cannot do this: it never waits.
        if (!wake_) {
            wake_ = new QTimer;  // lives for the process, like the application
            wake_->setSingleShot(true);
        }
        wake_->start(50);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake_->stop();
    }

private:
    QTimer* wake_ = nullptr;
};

// Ends every nested loop when the application is asked to quit: those loops
// pump events themselves and would not see Qt's own loops end.
class QuitWatcher : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Quit) Application().Terminate();
        return QObject::eventFilter(o, e);
    }
};

class QtDialogs : public TDialogProvider {
public:
    TModalResult MessageDlg(const std::string& msg, TMsgDlgType type,
                            TMsgDlgButtons buttons) override {
        QMessageBox box;
        box.setText(detail::FromAnsi(msg));
        box.setWindowTitle(detail::FromAnsi(Application().GetTitle()));
        switch (type) {
            case mtWarning:
                box.setIcon(QMessageBox::Warning);
                break;
            case mtError:
                box.setIcon(QMessageBox::Critical);
                break;
            case mtInformation:
                box.setIcon(QMessageBox::Information);
                break;
            case mtConfirmation:
                box.setIcon(QMessageBox::Question);
                break;
            default:
                break;
        }
        struct Map {
            TMsgDlgBtn b;
            QMessageBox::StandardButton q;
        };
        // "All" has no standard button of its own (Qt's "Yes to All" is
        // mbYesToAll): it gets a button of its own.
        static const Map map[] = {{mbYes, QMessageBox::Yes},
                                  {mbNo, QMessageBox::No},
                                  {mbOK, QMessageBox::Ok},
                                  {mbCancel, QMessageBox::Cancel},
                                  {mbAbort, QMessageBox::Abort},
                                  {mbRetry, QMessageBox::Retry},
                                  {mbIgnore, QMessageBox::Ignore},
                                  {mbNoToAll, QMessageBox::NoToAll},
                                  {mbYesToAll, QMessageBox::YesToAll},
                                  {mbHelp, QMessageBox::Help}};
        std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> shown;
        for (const auto& m : map)
            if (buttons.Contains(m.b)) shown.emplace_back(box.addButton(m.q), m.b);
        if (buttons.Contains(mbAll))
            shown.emplace_back(box.addButton(QStringLiteral("&All"), QMessageBox::YesRole), mbAll);
        if (shown.empty()) shown.emplace_back(box.addButton(QMessageBox::Ok), mbOK);
        box.exec();
        for (const auto& [button, b] : shown)
            if (box.clickedButton() == button) return ModalResultOf(b);
        return mrCancel;
    }
    void ShowMessage(const std::string& msg) override {
        QMessageBox::information(nullptr, detail::FromAnsi(Application().GetTitle()),
                                 detail::FromAnsi(msg));
    }
    void MessageBeep(std::uint32_t) override { QApplication::beep(); }
    bool OpenFile(TOpenDialog& d) override {
        // "Text (*.txt)|*.txt|All|*.*" -> "Text (*.txt);;All (*.*)"
        // Texts shown are the library's 8-bit text; paths stay in the
        // system's encoding (UTF-8), as the file functions take them.
        QStringList filters;
        const QStringList parts = detail::FromAnsi(d.Filter).split('|');
        for (int i = 0; i + 1 < parts.size(); i += 2) {
            // Qt takes the patterns from the parentheses at the end; a
            // label that already shows them ("Text (*.txt)") is not doubled.
            QString label = parts[i].trimmed();
            const auto open = label.lastIndexOf('(');
            if (label.endsWith(')') && open > 0) label = label.left(open).trimmed();
            filters << label + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        }
        QFileDialog dialog(nullptr, detail::FromAnsi(d.Title), QString::fromStdString(d.InitialDir),
                           filters.join(";;"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (!d.DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(d.DefaultExt));
        if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[d.FilterIndex - 1]);
        if (!d.FileName.empty()) dialog.selectFile(QString::fromStdString(d.FileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        d.FileName = dialog.selectedFiles().front().toStdString();
        const auto index = filters.indexOf(dialog.selectedNameFilter());
        if (index >= 0) d.FilterIndex = static_cast<std::int32_t>(index) + 1;
        return true;
    }
};

QtPump gPump;

void CreateApplication() {
    static int argc = 1;
    static char arg0[] = "kro";
    static char* argv[] = {arg0, nullptr};
    new QApplication(argc, argv);  // lives for the process, as Qt expects
}

// Installed on load, so that the first font use creates an application
// with widgets when the host is linked.
[[maybe_unused]] const bool gFactory = [] {
    detail::gApplicationFactory = &CreateApplication;
    return true;
}();

}  // namespace

bool HasDisplay() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && *qpa) return std::strcmp(qpa, "offscreen") != 0 && std::strcmp(qpa, "minimal") != 0;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void EnsureApplication() {
    detail::gApplicationFactory = &CreateApplication;
    detail::EnsureGuiApplication();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (Application().GetPump() != &gPump) {
        Application().SetPump(&gPump);
        if (HasDisplay()) SetDialogProvider(std::make_unique<QtDialogs>());
    }
    static const bool hooked = [] {
        QCoreApplication* app = QCoreApplication::instance();
        auto* watcher = new QuitWatcher;
        watcher->setParent(app);
        app->installEventFilter(watcher);
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { Application().Terminate(); });
        // One screen, many hosted controls: all of them follow its cursor.
        Screen().OnCursorChange = [previous = std::move(Screen().OnCursorChange)] {
            if (previous) previous();
            ControlWidget::ScreenCursorChanged();
        };
        return true;
    }();
    (void)hooked;
}

int ShowControls(const std::vector<TControl*>& controls, const std::string& title, int timeoutMs) {
    EnsureApplication();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 1;
    // The loop ends when this window closes. Qt's "last window closed"
    // signal cannot be used for that: it only fires inside the
    // application's own exec(), never in a local loop like this one.
    QEventLoop loop;
    // Closing the window also ends the nested loops of its controls (a
    // modal pick waiting for a click that can no longer come): they see the
    // application terminating until this loop is left.
    bool closedHere = false;
    ClosingWindow window([&loop, &closedHere] {
        if (!Application().Terminated()) {
            closedHere = true;
            Application().Terminate();
        }
        loop.quit();
    });
    window.setWindowTitle(QString::fromStdString(title));
    auto* layout = new QHBoxLayout(&window);
    for (TControl* c : controls) {
        auto* w = new ControlWidget(*c, &window);
        w->setFixedSize(c->GetWidth(), c->GetHeight());
        layout->addWidget(w);
    }
    window.show();
    if (timeoutMs > 0) QTimer::singleShot(timeoutMs, &window, &QWidget::close);
    loop.exec();
    if (closedHere) Application().ResetTerminated();
    return 0;
}

bool GrabHostedControl(TControl& control, TBitmap& screenshot) {
    EnsureApplication();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    ControlWidget w(control);
    w.setWindowFlag(Qt::FramelessWindowHint);
    w.setFixedSize(control.GetWidth(), control.GetHeight());
    w.move(20, 20);
    w.show();
    QElapsedTimer timer;
    timer.start();
    while (!w.windowHandle() || !w.windowHandle()->isExposed()) {
        if (timer.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    w.repaint();
    // Let the window system draw what we painted.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QScreen* screen = w.screen();
    if (!screen) return false;
    const QImage shot =
        screen->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) return false;
    screenshot.SetSize(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            screenshot.SetPixel(
                x, y,
                RGB(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                    static_cast<std::uint8_t>(qBlue(p))));
        }
    return true;
}

}  // namespace kro::host
