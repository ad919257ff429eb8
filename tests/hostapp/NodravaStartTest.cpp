#include "app/frmMain.h"
#include "hostapp/HostWindow.h"
#include "hostapp/NodravaLauncher.h"
#include "hostapp/TaskSheetModel.h"
#include "shell/Presenter.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nodrava::hostapp {
namespace {

// Tools > Nodrava with the real entry object: the system's windows open over
// this host and the command returns when they have closed.
struct Case {
    const char* file;  // "" for the empty host
    std::vector<QString> windows;
};

class NodravaStart : public ::testing::TestWithParam<Case> {};

TEST_P(NodravaStart, ToolsNodravaRunsTheStartUpChainOnThisHost) {
    host::BuiltinApplication host;
    HostWindow window(host);
    window.setLauncher(nodravaLauncher());
    window.show();
    if (*GetParam().file) {
        ASSERT_TRUE(window.openFile(QString::fromUtf8(GetParam().file)));
    }

    std::vector<QString> seen;
    shell::ScopedPresenter presenter([&](QDialog& w) {
        seen.push_back(w.objectName());
        // The splash window runs its own loop so that its timer fires; every
        // other window is closed as soon as it opens.
        if (w.objectName() == QLatin1String("frmSplash")) {
            QTimer::singleShot(10000, &w, &QDialog::reject);  // never hang the test
            w.exec();
        }
    });
    ASSERT_TRUE(window.nodravaAction()->isEnabled());
    window.nodravaAction()->trigger();
    EXPECT_EQ(seen, GetParam().windows);
    EXPECT_TRUE(window.nodravaAction()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(HostWindow, NodravaStart,
                         ::testing::Values(Case{"", {"frmSplash", "frmMessage"}},
                                           Case{NODRAVA_SOURCE_DIR "/examples/office-building.xml",
                                                {"frmSplash", "frmMain"}}));

// A trace run from the main window: the field it wrote shows beside the task
// names in the Gantt view, in sight, while the main window is still open.
TEST(NodravaRun, TheTraceFieldShowsBesideTheNamesAfterARun) {
    host::BuiltinApplication host;
    HostWindow window(host);
    window.setLauncher(nodravaLauncher());
    window.show();
    ASSERT_TRUE(window.openFile(NODRAVA_SOURCE_DIR "/examples/office-building.xml"));
    ASSERT_FALSE(window.shownColumns().contains("Text2"));
    window.sheet()->horizontalScrollBar()->setValue(window.sheet()->horizontalScrollBar()->maximum());

    QStringList duringRun;
    shell::ScopedPresenter presenter([&](QDialog& w) {
        if (w.objectName() == QLatin1String("frmSplash")) {
            QTimer::singleShot(10000, &w, &QDialog::reject);
            w.exec();
        } else if (auto* main = dynamic_cast<app::frmMain*>(&w)) {
            main->state().EndingFieldName = "Text1";
            main->state().TraceFieldName = "Text2";
            main->btnRetrieve()->click();
            main->btnTraceOneWay()->click();
            QTest::qWait(300);
            duringRun = window.shownColumns();
        }
    });
    window.nodravaAction()->trigger();
    EXPECT_FALSE(host.activeProject()->taskById(3)->getField(host.fieldNameToFieldConstant("Text2")).empty());
    EXPECT_EQ(duringRun.value(2), "Text2") << duringRun.join(',').toStdString();
    EXPECT_EQ(window.currentViewName(), HostWindow::kGanttView);
    const int column = window.sheetModel()->columnOf("Text2");
    EXPECT_LE(window.sheet()->columnViewportPosition(column) + window.sheet()->columnWidth(column),
              window.sheet()->viewport()->width());
}

}  // namespace
}  // namespace nodrava::hostapp
