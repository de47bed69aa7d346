// The window host: application, pump, real dialogs, and windows of controls.
#include "kro/host/WindowHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include "ControlWidget.h"
#include "platform/BitmapData.h"
#include "platform/Surface.h"
#include "kro/platform/Dialogs.h"
#include "kro/platform/Forms.h"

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
        if (wait)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
};

class QtDialogs : public TDialogProvider {
public:
    TModalResult MessageDlg(const std::string& msg, TMsgDlgType type,
                            TMsgDlgButtons buttons) override {
        QMessageBox box;
        box.setText(detail::FromAnsi(msg));
        box.setWindowTitle(QString::fromStdString(Application().GetTitle()));
        switch (type) {
            case mtWarning: box.setIcon(QMessageBox::Warning); break;
            case mtError: box.setIcon(QMessageBox::Critical); break;
            case mtInformation: box.setIcon(QMessageBox::Information); break;
            case mtConfirmation: box.setIcon(QMessageBox::Question); break;
            default: break;
        }
        struct Map {
            TMsgDlgBtn b;
            QMessageBox::StandardButton q;
        };
        static const Map map[] = {{mbYes, QMessageBox::Yes},         {mbNo, QMessageBox::No},
                                  {mbOK, QMessageBox::Ok},           {mbCancel, QMessageBox::Cancel},
                                  {mbAbort, QMessageBox::Abort},     {mbRetry, QMessageBox::Retry},
                                  {mbIgnore, QMessageBox::Ignore},   {mbAll, QMessageBox::YesToAll},
                                  {mbNoToAll, QMessageBox::NoToAll}, {mbYesToAll, QMessageBox::YesToAll},
                                  {mbHelp, QMessageBox::Help}};
        QMessageBox::StandardButtons qb;
        for (const auto& m : map)
            if (buttons.Contains(m.b)) qb |= m.q;
        box.setStandardButtons(qb ? qb : QMessageBox::Ok);
        const int r = box.exec();
        for (const auto& m : map)
            if (r == m.q && buttons.Contains(m.b)) return ModalResultOf(m.b);
        return mrCancel;
    }
    void ShowMessage(const std::string& msg) override {
        QMessageBox::information(nullptr, QString::fromStdString(Application().GetTitle()),
                                 detail::FromAnsi(msg));
    }
    void MessageBeep(std::uint32_t) override { QApplication::beep(); }
    bool OpenFile(TOpenDialog& d) override {
        // "Text (*.txt)|*.txt|All|*.*" -> "Text (*.txt);;All (*.*)"
        QStringList filters;
        const QStringList parts = QString::fromStdString(d.Filter).split('|');
        for (int i = 0; i + 1 < parts.size(); i += 2)
            filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        const QString file = QFileDialog::getOpenFileName(
            nullptr, QString::fromStdString(d.Title), QString::fromStdString(d.InitialDir),
            filters.join(";;"));
        if (file.isEmpty()) return false;
        d.FileName = file.toStdString();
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
    if (qpa && *qpa)
        return std::strcmp(qpa, "offscreen") != 0 && std::strcmp(qpa, "minimal") != 0;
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
}

int ShowControls(const std::vector<TControl*>& controls, const std::string& title,
                 int timeoutMs) {
    EnsureApplication();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 1;
    // The loop ends when this window closes. Qt's "last window closed"
    // signal cannot be used for that: it only fires inside the
    // application's own exec(), never in a local loop like this one.
    QEventLoop loop;
    ClosingWindow window([&loop] { loop.quit(); });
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
    const QImage shot = screen->grabWindow(w.winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
    if (shot.isNull()) return false;
    screenshot.SetSize(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            screenshot.SetPixel(x, y, RGB(static_cast<std::uint8_t>(qRed(p)),
                                          static_cast<std::uint8_t>(qGreen(p)),
                                          static_cast<std::uint8_t>(qBlue(p))));
        }
    return true;
}

}  // namespace kro::host
