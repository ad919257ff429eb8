// The Trace Between frame of the main window, offscreen with its real widgets
// and the built-in host on the example schedule.

#include "WindowProbe.h"

#include "app/frmMain.h"
#include "host/BuiltinHost.h"
#include "profiles/ProfileData.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace nodrava {
namespace {

using testing::WindowProbe;

class BetweenFrame : public ::testing::Test {
protected:
    void SetUp() override {
        app.openFile(NODRAVA_SOURCE_DIR "/examples/office-building.xml");
        auto& p = profiles::CurrentProfile();
        p.cbTraceField("Text2");
        p.Save();  // the main window loads its profile from the store
    }
    void withMainWindow(const std::function<void(app::frmMain&)>& body) {
        probe.on("frmMain", [&](QDialog& w) {
            body(static_cast<app::frmMain&>(w));
            w.close();
        });
        app::frmMain main(app);
        shell::present(main);
    }
    long marked() {
        const auto field = app.fieldNameToFieldConstant("Text2");
        long n = 0;
        for (host::HostTask* t : app.activeProject()->tasks())
            if (t && t->getField(field) == "Trace") ++n;
        return n;
    }
    host::BuiltinApplication app;
    WindowProbe probe;
};

TEST_F(BetweenFrame, TheButtonMarksAndShowsTheTasksBetween) {
    withMainWindow([&](app::frmMain& m) {
        m.startID()->setText("2");
        m.endID()->setText("94");
        m.btnTraceBetween()->click();
        EXPECT_TRUE(m.isEnabled());
    });
    EXPECT_EQ(probe.messages(), std::vector<QString>{"Process Complete"});
    EXPECT_EQ(marked(), 81);
    EXPECT_EQ(static_cast<long>(app.view()->rows().size()), 81);
    EXPECT_EQ(app.calculation(), -1);
    EXPECT_EQ(app.statusBar(), "");
}

TEST_F(BetweenFrame, AnEmptyBoxSaysSoAndTakesTheFocus) {
    withMainWindow([&](app::frmMain& m) {
        m.activateWindow();
        m.endID()->setText("94");
        m.endID()->setFocus();
        m.btnTraceBetween()->click();
        EXPECT_TRUE(m.startID()->hasFocus() || m.focusWidget() == m.startID());
    });
    EXPECT_EQ(probe.messages(), std::vector<QString>{"You must enter a starting task ID and an ending task ID"});
    EXPECT_EQ(marked(), 0);
}

}  // namespace
}  // namespace nodrava
