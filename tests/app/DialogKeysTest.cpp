// Escape and Enter in the main window and the splash, as a planner presses them.
#include "WindowProbe.h"

#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "host/BuiltinHost.h"
#include "profiles/ProfileData.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace nodrava::app {
namespace {

using testing::WindowProbe;

TEST(DialogKeys, EscapeKeepsTheMainWindowAndEnterPressesTheButtonOfItsBox) {
    host::BuiltinApplication host;
    host.openFile(NODRAVA_EXAMPLES_DIR "/office-building.xml");
    profiles::CurrentProfile().cbTraceField("Text2");
    WindowProbe probe;
    bool checked = false;
    probe.on("frmMain", [&](QDialog& w) {
        auto& m = static_cast<frmMain&>(w);
        m.show();
        m.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        m.lstView()->setFocus();
        QTest::keyClick(m.lstView(), Qt::Key_Escape);
        QTest::keyClick(&m, Qt::Key_Escape);
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(m.result(), QDialog::Rejected);

        // Enter in the ID or the code box adds the row.
        m.fldID()->setFocus();
        m.fldID()->setText("3");
        m.fldMilestone()->setText("A1");
        QTest::keyClick(m.fldMilestone(), Qt::Key_Return);
        EXPECT_EQ(m.lstView()->topLevelItemCount(), 1);
        m.fldID()->setText("5");
        m.fldMilestone()->setText("B2");
        QTest::keyClick(m.fldID(), Qt::Key_Enter);
        EXPECT_EQ(m.lstView()->topLevelItemCount(), 2);

        // Enter in the trace-between boxes presses Run Trace Between, never Add.
        QSignalSpy between(m.btnTraceBetween(), &QPushButton::clicked);
        QSignalSpy add(m.btnAdd(), &QPushButton::clicked);
        m.btnTraceBetween()->setEnabled(true);
        m.startID()->setFocus();
        m.startID()->setText("3");
        QTest::keyClick(m.startID(), Qt::Key_Return);
        m.endID()->setFocus();
        QTest::keyClick(m.endID(), Qt::Key_Return);
        EXPECT_EQ(between.count(), 2);
        // Elsewhere Enter presses nothing.
        m.lstView()->setFocus();
        QTest::keyClick(m.lstView(), Qt::Key_Return);
        EXPECT_EQ(add.count(), 0);
        EXPECT_TRUE(m.isVisible());
        checked = true;
        m.close();
    });
    frmMain main(host);
    shell::present(main);
    EXPECT_TRUE(checked);
}

TEST(DialogKeys, EscapeDoesNotEndStartUpOnTheSplash) {
    host::BuiltinApplication host;
    frmSplash splash(host);
    splash.SplashTimer()->stop();
    splash.show();
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_TRUE(splash.isVisible());
    splash.close();
}

}  // namespace
}  // namespace nodrava::app
