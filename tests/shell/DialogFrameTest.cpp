// Notices and questions as proper dialogs: fixed size, their kind's icon, no
// minimise or maximise button, the whole title shown.
#include "shell/DialogFrame.h"
#include "shell/Global.h"
#include "shell/frmMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace nodrava::shell {
namespace {

void expectFixedFrame(const QWidget& w) {
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_GE(w.width(), titleBarWidth(w.windowTitle()));
}

TEST(DialogFrame, MessageBoxesFitTheirTextAndShowTheWholeTitle) {
    for (const auto icon : {QMessageBox::Critical, QMessageBox::Warning, QMessageBox::Question}) {
        QMessageBox box(icon, "A title much longer than the two words of its text", "Not saved.", QMessageBox::Ok);
        fitMessageBox(box);
        box.show();
        QApplication::processEvents();
        expectFixedFrame(box);
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        EXPECT_FALSE(box.iconPixmap().isNull());
        box.close();
    }
    // A long text widens the box, a short one does not leave it wide.
    QMessageBox wide(QMessageBox::Warning, "Open", QString(120, 'x'), QMessageBox::Ok);
    fitMessageBox(wide);
    QMessageBox narrow(QMessageBox::Warning, "Open", "x", QMessageBox::Ok);
    fitMessageBox(narrow);
    EXPECT_GT(wide.width(), narrow.width());

    // A long list keeps the box on the screen; the whole of it is under Show Details.
    QStringList many;
    for (int i = 1; i <= 300; ++i) many << QString("Link %1 left out of the network").arg(i);
    QMessageBox list(QMessageBox::Warning, "Opened with warnings", many.join('\n'), QMessageBox::Ok);
    fitMessageBox(list);
    EXPECT_EQ(list.detailedText(), many.join('\n'));
    EXPECT_LT(list.text().count('\n'), 25);
    EXPECT_TRUE(list.text().contains("280 more lines"));
}

TEST(DialogFrame, TheMessageWindowIsFixedWithItsTitleWhole) {
    bool seen = false;
    ScopedPresenter probe([&](QDialog& w) {
        w.show();
        QApplication::processEvents();
        expectFixedFrame(w);
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
        EXPECT_FALSE(w.windowIcon().isNull());
        seen = true;
        w.close();
    });
    ShowMessage("Done", false);
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace nodrava::shell
