// Under a real (virtual) X server: the window host's message boxes and file
// dialog answer with what was clicked and start from what the application set.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <fstream>

#include "kro/host/WindowHost.h"
#include "kro/platform/Dialogs.h"
#include "kro/platform/Forms.h"
#include "support/TempDir.h"

using namespace kro::platform;

namespace {

// Returns the first visible top-level widget of type Dialog, or null; the tests call it from a
// timer once the modal dialog is open.
template <typename Dialog>
Dialog* Showing() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

}  // namespace

TEST(HostDialogs, AllAndYesToAllAreDifferentAnswers) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all);
        QString title;
        // MessageDlg blocks until it is answered, so the button is clicked from a timer armed
        // before the call.
        QTimer::singleShot(300, [&] {
            QMessageBox* box = Showing<QMessageBox>();
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            QAbstractButton* yesToAll = box->button(QMessageBox::YesToAll);
            ASSERT_NE(yesToAll, nullptr);
            // all clicks the button labelled &All and otherwise the YesToAll button, checking that
            // the two give distinct results.
            for (QAbstractButton* b : box->buttons())
                if (all ? b->text() == "&All" : b == yesToAll) b->click();
        });
        Application().SetTitle("Caf\xe9");
        EXPECT_EQ(MessageDlg("Replace?", mtConfirmation, {mbAll, mbYesToAll, mbNo}),
                  all ? mrAll : mrYesToAll);
        EXPECT_EQ(title, QString::fromUtf8("Caf\u00e9"));  // the library's 8-bit text
        // Restores the title so that later dialogs start from it.
        Application().SetTitle("kro");
    }
}

TEST(HostDialogs, OpenDialogStartsFromFileNameAndFilter) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    kro::test::TempDir dir;
    // The file is created so that FileName names an existing entry for the dialog to select.
    std::ofstream(dir.File("data.dat")) << "x";
    TOpenDialog d;
    d.Filter = "Text (*.txt)|*.txt|Data (*.dat)|*.dat";
    // FilterIndex counts from 1 over the pipe-separated name and pattern pairs, so 2 selects the
    // Data entry.
    d.FilterIndex = 2;
    d.InitialDir = dir.Path();
    d.FileName = dir.File("data.dat");
    // The 8-bit title reaches Qt converted from the library's code page.
    d.Title = "Open \x80";
    QString filter, title;
    QStringList selected;
    QTimer::singleShot(300, [&] {
        QFileDialog* f = Showing<QFileDialog>();
        ASSERT_NE(f, nullptr);
        filter = f->selectedNameFilter();
        title = f->windowTitle();
        selected = f->selectedFiles();
        static_cast<QDialog*>(f)->accept();  // as the Open button does
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(filter, "Data (*.dat)");
    EXPECT_EQ(title, QString::fromUtf8("Open \u20ac"));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().toStdString(), dir.File("data.dat"));
    EXPECT_EQ(d.FileName, dir.File("data.dat"));
    // Accepting leaves FileName and FilterIndex as they were preselected.
    EXPECT_EQ(d.FilterIndex, 2);
}
