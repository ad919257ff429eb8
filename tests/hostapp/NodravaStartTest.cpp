#include "hostapp/HostWindow.h"
#include "hostapp/NodravaLauncher.h"
#include "shell/Presenter.h"

#include <QAction>
#include <QDialog>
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

INSTANTIATE_TEST_SUITE_P(
    HostWindow, NodravaStart,
    ::testing::Values(Case{"", {"frmSplash", "frmMessage"}},
                      Case{NODRAVA_SOURCE_DIR "/examples/office-building.xml", {"frmSplash", "frmMain"}}));

}  // namespace
}  // namespace nodrava::hostapp
