// The host window's toolbar, F9 and what it keeps between sessions.
#include "hostapp/HostWindow.h"

#include "SampleSchedule.h"
#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"
#include "shell/Global.h"
#include "shell/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QSplitter>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace nodrava::hostapp {
namespace {

void openSample(HostWindow& window) {
    auto file = schedule::ProjectFile::createEmpty();
    file->project() = std::move(*test::sampleSchedule());
    file->project().reindex();
    window.openProject(std::move(file));
}

TEST(HostToolbar, OffersTheDailyCommandsWithIconsAndF9Recalculates) {
    host::BuiltinApplication host;
    HostWindow window(host);
    openSample(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList shown;
    for (QAction* a : window.toolBar()->actions()) {
        if (a->isSeparator()) continue;
        shown << a->text();
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    }
    EXPECT_EQ(shown, (QStringList{"&Open...", "&Save", "&Recalculate", "&Nodrava", "Zoom &In", "Zoom &Out"}));

    // Manual calculation: a longer task moves its successor only when F9 is pressed.
    host.setCalculation(0);
    auto* survey = host.activeProject()->taskById(2);
    auto* plans = host.activeProject()->taskById(3);
    const auto before = plans->start();
    survey->setField(schedule::FieldIds::Duration, "8d");
    EXPECT_EQ(plans->start(), before);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F9);
    EXPECT_GT(plans->start(), before);

    // F1: the guide's page about this window, in the program's help window.
    shell::HelpFile = NODRAVA_SOURCE_DIR "/docs/help/index.html";
    QTest::keyClick(&window, Qt::Key_F1);
    shell::HelpWindow* help = shell::openHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->currentPage(), "host.html");
    shell::closeHelpWindows();
    shell::HelpFile.clear();
}

TEST(HostToolbar, TheWindowSizeAndTheSplitterAreKept) {
    host::BuiltinApplication host;
    {
        HostWindow window(host);
        openSample(window);
        window.show();
        window.resize(1000, 640);
        QApplication::processEvents();
        window.findChild<QSplitter*>()->setSizes({300, 680});
        QApplication::processEvents();
        window.close();
    }
    HostWindow again(host);
    openSample(again);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.size(), QSize(1000, 640));
    EXPECT_EQ(again.findChild<QSplitter*>()->sizes().value(0), 300);
}

}  // namespace
}  // namespace nodrava::hostapp
