// The main window's Reports > Redundant Links items, offscreen with the
// built-in host on a copy of the example schedule.

#include "WindowProbe.h"

#include "app/frmMain.h"
#include "host/BuiltinHost.h"
#include "profiles/ProfileData.h"
#include "shell/Desktop.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace nodrava {
namespace {

namespace fs = std::filesystem;
using testing::WindowProbe;

class RedundantMenu : public ::testing::Test {
protected:
    void SetUp() override {
        schedule = fs::path(dir.path().toStdString()) / "office-building.xml";
        fs::copy_file(NODRAVA_SOURCE_DIR "/examples/office-building.xml", schedule);
        app.openFile(schedule.string());
        auto& p = profiles::CurrentProfile();
        p.cbTraceField("Text2");
        p.iRLRPredThresh(5);
        p.iRLRCountThresh(2);
        p.RemoveLinks(0);
        p.Save();
        qputenv("NODRAVA_NO_OPEN", "1");
        previous = shell::setDesktopHooks({[this](const QString& target) { opened.push_back(target); }, {}, {}});
    }
    void TearDown() override { shell::setDesktopHooks(previous); }

    void withMainWindow(const std::function<void(app::frmMain&)>& body) {
        probe.on("frmMain", [&](QDialog& w) {
            body(static_cast<app::frmMain&>(w));
            w.close();
        });
        app::frmMain main(app);
        shell::present(main);
    }
    fs::path report() const { return schedule.parent_path() / "office-building Redundant-links.xls"; }

    QTemporaryDir dir;
    fs::path schedule;
    host::BuiltinApplication app;
    WindowProbe probe;
    shell::DesktopHooks previous;
    std::vector<QString> opened;
};

TEST_F(RedundantMenu, LimitedAndFullWriteTheWorkbookAndOpenIt) {
    // The window asks the desktop only when the test lets it.
    qunsetenv("NODRAVA_NO_OPEN");
    withMainWindow([&](app::frmMain& m) {
        m.menus().mnuRendundantLinkReportLimited->trigger();
        EXPECT_EQ(m.state().RedundantLinkCount, 2);  // the profile's count of 2 ends the walk
        EXPECT_TRUE(fs::exists(report()));
        m.menus().mnuRendundantLinkReportFull->trigger();
        EXPECT_EQ(m.state().RedundantLinkCount, 6);
        EXPECT_TRUE(m.isEnabled());
    });
    EXPECT_EQ(probe.messages(), (std::vector<QString>{"Process Complete", "Process Complete"}));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], QString::fromStdString(report().string()));
    EXPECT_EQ(app.statusBar(), "");
}

TEST_F(RedundantMenu, RemoveLinksTogglesTheMarkAndTheProfileInMemory) {
    withMainWindow([&](app::frmMain& m) {
        QAction& item = *m.menus().mnuRendundantLinkReportRemoveLinks;
        EXPECT_FALSE(item.isChecked());
        item.trigger();
        EXPECT_TRUE(item.isChecked());
        EXPECT_EQ(profiles::CurrentProfile().RemoveLinks(), -1);
        m.menus().mnuRendundantLinkReportFull->trigger();
        ASSERT_EQ(m.state().RedundantLinkCount, 6);
        int removed = 0;
        for (const auto& r : m.state().RedundantLinkTable) {
            ASSERT_TRUE(r.removed.has_value());
            removed += *r.removed;
        }
        EXPECT_EQ(removed, 5);
        EXPECT_TRUE(item.isChecked());  // a run never changes it
        item.trigger();
        EXPECT_FALSE(item.isChecked());
        EXPECT_EQ(profiles::CurrentProfile().RemoveLinks(), 0);
        item.trigger();
    });
    // Not written to the store by the toggle: a profile loaded afresh has it off.
    profiles::ProfileData stored;
    EXPECT_EQ(stored.RemoveLinks(), 0);
    EXPECT_TRUE(opened.empty());  // NODRAVA_NO_OPEN keeps the desktop out of it
}

TEST_F(RedundantMenu, NoLinkFoundWritesNoWorkbook) {
    app.openFile(schedule.string());
    // Without links between predecessors nothing is implied: drop every task's links but one.
    host::HostProject& p = *app.activeProject();
    for (host::HostTask* t : p.tasks())
        if (t)
            for (auto& d : t->dependencies())
                if (&d->To() == t && t->predecessorTasks().size() > 1) d->Delete();
    withMainWindow([&](app::frmMain& m) { m.menus().mnuRendundantLinkReportFull->trigger(); });
    EXPECT_EQ(probe.messages(), (std::vector<QString>{"No redundant links indetified", "Process Complete"}));
    EXPECT_FALSE(fs::exists(report()));
}

}  // namespace
}  // namespace nodrava
