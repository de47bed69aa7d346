// The widget that shows one kro control.
#pragma once

#include <QWidget>

#include "kro/platform/Controls.h"

namespace kro::host {

class ControlWidget : public QWidget, public platform::IControlView {
    Q_OBJECT
public:
    explicit ControlWidget(platform::TControl& control, QWidget* parent = nullptr);
    ~ControlWidget() override;

    void BufferChanged() override;
    void CursorChanged() override;
    void BoundsChanged() override;
    void FocusChanged() override;

    platform::TControl* Control() const { return control_; }
    // Every live host widget follows the screen cursor (the window host
    // hooks this to the screen once).
    static void ScreenCursorChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    bool focusNextPrevChild(bool next) override;

private:
    platform::TControl* control_;
    std::weak_ptr<const void> alive_;
    bool syncing_ = false;
    bool Alive() const { return !alive_.expired(); }
};

}  // namespace kro::host
