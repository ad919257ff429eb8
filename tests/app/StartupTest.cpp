#include "WindowProbe.h"

#include "SharedData.h"
#include "app/Nodrava.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "host/BuiltinHost.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/RegistryStore.h"
#include "profiles/copyRegistry.h"
#include "shell/Desktop.h"
#include "shell/Global.h"
#include "shell/Pointer.h"
#include "shell/SupportService.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace nodrava::app {
namespace {

using testing::WindowProbe;

struct UpdatingSupport : shell::SupportService {
    std::string CheckForUpdate(std::string_view product, int, int, int) override {
        asked = std::string(product);
        return "nodrava-2.html";
    }
    void SubmitError(std::string_view) override {}
    std::string asked;
};

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        quiet_ = shell::setDesktopHooks({[](const QString&) {}, [](const QString&) { return true; }, [] {}});
        profiles::Store::user().deleteTree(profiles::HKEY_CURRENT_USER, "Software\\Trevask");
        profiles::CurrentProfile().cbTraceField("");
        app.setWindowGeometry(10, 20, 400, 300);
    }
    void TearDown() override {
        shell::setDesktopHooks(quiet_);
        shell::setSupportService(nullptr);
        shell::setHostApplication(nullptr);
        shell::setMousePointer(Qt::ArrowCursor);
    }
    void openExample() { app.openFile(NODRAVA_EXAMPLES_DIR "/office-building.xml"); }
    // Splash windows run their own loop so that their timer fires.
    void runSplash(WindowProbe& probe) { probe.on("frmSplash", testing::runModal); }

    host::BuiltinApplication app;
    shell::DesktopHooks quiet_;
};

TEST_F(Startup, WithoutAScheduleSaysSoOnceAndReturns) {
    WindowProbe probe;
    runSplash(probe);
    Nodrava entry(app);
    entry.Show();
    EXPECT_EQ(probe.names(), (std::vector<QString>{"frmSplash", "frmMessage"}));
    EXPECT_EQ(probe.messages(), std::vector<QString>{"No Microsoft Project File Loaded. Closing Application"});
}

TEST_F(Startup, WithAScheduleOpensTheMainWindowAndReturnsWhenItCloses) {
    openExample();
    app.setStatusBar("left over");
    bool mainOpenDuringShow = false;
    WindowProbe probe;
    runSplash(probe);
    probe.on("frmMain", [&](QDialog& w) {
        auto& main = static_cast<frmMain&>(w);
        mainOpenDuringShow = true;
        EXPECT_EQ(main.windowTitle(), "Nodrava Tool");
        EXPECT_EQ(main.lblPointsIdentifier()->text(), "None Selected");
        EXPECT_TRUE(main.optTraceBackward()->isChecked());
        EXPECT_EQ(main.btnTraceOneWay()->text(), "Run Trace Backward");
        EXPECT_TRUE(main.btnTraceOneWay()->isEnabled());
        // Not connected: no update to download.
        EXPECT_FALSE(main.menus().mnuUpdate->isEnabled());
        main.menus().mnuExit->trigger();
    });
    Nodrava entry(app);
    entry.Show();
    EXPECT_TRUE(mainOpenDuringShow);
    EXPECT_EQ(probe.names(), (std::vector<QString>{"frmSplash", "frmMain"}));
    EXPECT_EQ(app.statusBar(), "");
    // Centred on the host window: top 10 pt, height 300 pt -> 3200 twips.
    EXPECT_EQ(shell::FormCenterTop, 3200);
    EXPECT_EQ(shell::FormCenterLeft, 20 * 20 + 400 * 10);
    EXPECT_DOUBLE_EQ(probe.seen()[1].geometry.center().y(), 3200);

    // Each Show repeats the whole chain.
    entry.Show();
    EXPECT_EQ(probe.names().size(), 4u);
}

TEST_F(Startup, AnUpdateEnablesDownloadUpdate) {
    openExample();
    auto support = std::make_shared<UpdatingSupport>();
    shell::setSupportService(support);
    bool updateEnabled = false;
    WindowProbe probe;
    runSplash(probe);
    probe.on("frmMain", [&](QDialog& w) {
        updateEnabled = static_cast<frmMain&>(w).menus().mnuUpdate->isEnabled();
        w.close();
    });
    Nodrava(app).Show();
    EXPECT_TRUE(updateEnabled);
    EXPECT_EQ(support->asked, "Trevask Nodrava");
    EXPECT_EQ(shell::UpdateLocation, "nodrava-2.html");
    EXPECT_TRUE(shell::SupportConnected);
    shell::setSupportService(nullptr);
    shell::checkForUpdate();
}

TEST_F(Startup, EditModeOrAnEmptyScheduleRefusesTheScheduleCommands) {
    struct Case {
        const char* what;
        bool editMode;
        const char* message;
    } cases[] = {
        {"edit mode", true, "This tool cannot be utilized while Microsoft Project is in edit mode."},
        {"no tasks", false, "This tool cannot be utilized without a valid schedule loaded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.editMode) openExample();
        else app.newProject();
        app.setEditMode(c.editMode);
        WindowProbe probe;
        runSplash(probe);
        std::vector<bool> enabled;
        probe.on("frmMain", [&](QDialog& w) {
            auto& m = static_cast<frmMain&>(w);
            enabled = {m.btnTraceOneWay()->isEnabled(),
                       m.btnTraceBetween()->isEnabled(),
                       m.menus().mnuRedundantLinks->menuAction()->isEnabled(),
                       m.lstView()->isEnabled(),
                       m.btnAdd()->isEnabled(),
                       m.btnRetrieve()->isEnabled(),
                       m.menus().mnuToolsSettings->isEnabled(),
                       m.menus().mnuSubHelp->isEnabled()};
            w.close();
        });
        Nodrava(app).Show();
        app.setEditMode(false);
        EXPECT_EQ(probe.names(), (std::vector<QString>{"frmSplash", "frmMessage", "frmMain"}));
        EXPECT_EQ(probe.messages(), std::vector<QString>{c.message});
        EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true, true, true, true}));
    }
}

TEST_F(Startup, TheEarlierEditionsSettingsAreCopiedOnceBeforeAnyWindow) {
    using profiles::HKEY_CURRENT_USER;
    const std::string oldKey = std::string(profiles::kEarlierAppKey) + "\\Profiles\\Site";
    const std::string newKey = profiles::appKeyPath() + "\\Profiles\\Site";
    auto& store = profiles::Store::user();
    ASSERT_EQ(profiles::SetKeyValue(HKEY_CURRENT_USER, oldKey, "cbTraceField", std::string("Text9"), 1),
              profiles::RegStatus::FileNotFound);
    store.createKey(HKEY_CURRENT_USER, oldKey);
    ASSERT_EQ(profiles::SetKeyValue(HKEY_CURRENT_USER, oldKey, "cbTraceField", std::string("Text9"), 1), 0);

    bool copiedBeforeWindows = false;
    WindowProbe probe;
    probe.on("frmSplash", [&](QDialog& w) {
        copiedBeforeWindows = store.keyExists(HKEY_CURRENT_USER, newKey);
        w.close();
    });
    Nodrava(app).Show();
    EXPECT_TRUE(copiedBeforeWindows);
    EXPECT_EQ(profiles::ReadSetting(profiles::kModuleName, "Profiles\\Site", "cbTraceField", "?"), "Text9");

    // Once ours exists, a different earlier value is not copied again.
    profiles::SetKeyValue(HKEY_CURRENT_USER, oldKey, "cbTraceField", std::string("Text8"), 1);
    Nodrava(app).Show();
    EXPECT_EQ(profiles::ReadSetting(profiles::kModuleName, "Profiles\\Site", "cbTraceField", "?"), "Text9");
}

class MainWindow : public Startup {
protected:
    void SetUp() override {
        Startup::SetUp();
        SKIP_WITHOUT_SHARED_DATA();
        app.openFile(NODRAVA_SHARED_DIR "/data/mspdi/custom-field-aliases-msp2003.xml");
        shell::setHostApplication(&app);
    }
};

// The profile as the settings window leaves it: changed and saved.
void saveTraceField(const std::string& name) {
    profiles::CurrentProfile().cbTraceField(name);
    profiles::CurrentProfile().Save();
}

TEST_F(MainWindow, ActivationShowsTheProfilesTraceFieldWithItsCustomName) {
    saveTraceField("Text1");
    WindowProbe probe;
    frmMain main(app);
    QString first, afterChange, afterEmpty;
    probe.on("frmMain", [&](QDialog& w) {
        first = main.lblPointsIdentifier()->text();
        // A window opened from the main one (the settings window) changes the
        // profile; returning activates the main window again.
        probe.on("child", [&](QDialog& c) {
            saveTraceField("Text2");
            c.close();
        });
        QDialog child;
        child.setObjectName("child");
        shell::CenterForm(child);
        afterChange = main.lblPointsIdentifier()->text();
        probe.on("child", [&](QDialog& c) {
            saveTraceField("");
            c.close();
        });
        shell::CenterForm(child);
        afterEmpty = main.lblPointsIdentifier()->text();
        w.close();
    });
    shell::CenterForm(main);
    EXPECT_EQ(first, "Text1 - Text1t");
    EXPECT_EQ(afterChange, "Text2 - Text2t");
    EXPECT_EQ(afterEmpty, "None Selected");
    EXPECT_EQ(main.state().TraceFieldName, "");
    EXPECT_EQ(main.cbProfile()->currentText(), "Default Profile");
}

TEST_F(MainWindow, AnUnknownTraceFieldIsReportedByActivation) {
    saveTraceField("Nonsense");
    WindowProbe probe;
    QString proc, mod;
    probe.on("diaError", [&](QDialog& w) {
        proc = w.findChild<QLabel*>("lblProc")->text();
        mod = w.findChild<QLabel*>("lblMod")->text();
        w.close();
    });
    frmMain main(app);
    shell::CenterForm(main);
    EXPECT_EQ(proc, "Form_Activate");
    EXPECT_EQ(mod, "frmMain");
}

TEST_F(MainWindow, PrepareAndEndPrepareRestoreEverythingAlsoAfterAFailure) {
    WindowProbe probe;
    frmMain main(app);
    for (int mode : {-1, 0}) {
        for (bool fails : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << (fails ? ", failing" : ""));
            app.setCalculation(mode);
            main.prepare();
            EXPECT_EQ(app.calculation(), 0);
            EXPECT_FALSE(main.isEnabled());
            EXPECT_EQ(shell::mousePointer(), Qt::WaitCursor);
            app.setScreenUpdating(false);
            try {
                if (fails) app.activeProject()->taskById(100000);
            } catch (const host::HostError&) {
                // the command's error path
            }
            main.end_prepare();
            EXPECT_EQ(app.calculation(), mode);
            EXPECT_TRUE(app.screenUpdating());
            EXPECT_TRUE(main.isEnabled());
            EXPECT_EQ(shell::mousePointer(), Qt::ArrowCursor);
        }
    }
}

TEST_F(MainWindow, SettingsAndAboutOpenFromTheMenusAndCloseWithoutAnError) {
    openExample();
    WindowProbe probe;
    probe.on("frmMain", [](QDialog& w) {
        auto& main = static_cast<frmMain&>(w);
        main.menus().mnuToolsSettings->trigger();
        main.menus().mnuAbout->trigger();
        main.menus().mnuExit->trigger();
    });
    frmMain main(app);
    shell::CenterForm(main);
    EXPECT_EQ(probe.names(), (std::vector<QString>{"frmMain", "frmSettings", "frmAbout"}));
    EXPECT_FALSE(main.isVisible());
}

TEST_F(Startup, AHostWindowBeyondTheCentresRangeFailsShowAndLeavesNoSplashBehind) {
    openExample();
    app.setWindowGeometry(2e8, 0, 400, 300);
    WindowProbe probe;
    Nodrava entry(app);
    EXPECT_THROW(entry.Show(), host::HostError);
    // Nothing may tick later and open the main window unasked.
    QTest::qWait(700);
    EXPECT_TRUE(probe.names().empty());
}

TEST(Splash, ShowsTheVersionAndRunsItsChainOnce) {
    host::BuiltinApplication app;
    frmSplash splash(app);
    EXPECT_TRUE(splash.SplashTimer()->isActive());
    EXPECT_EQ(splash.SplashTimer()->interval(), 500);
    EXPECT_TRUE(splash.lblVersion()->text().startsWith("Version "));
    EXPECT_EQ(splash.lblProductName()->text(), "Nodrava");
    EXPECT_FALSE(splash.hasRun());
    WindowProbe probe;
    splash.SplashTimer_Timer();
    splash.SplashTimer_Timer();
    EXPECT_TRUE(splash.hasRun());
    EXPECT_EQ(probe.messages().size(), 1u);
}

}  // namespace
}  // namespace nodrava::app
