// The settings window and the two profile dialogs, offscreen with their real
// widgets: every window they open is answered through the presenter.

#include "TempConfig.h"
#include "host/BuiltinHost.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/RegistryStore.h"
#include "profilewindows/MainWindowProfiles.h"
#include "profilewindows/frmChooseProfile.h"
#include "profilewindows/frmSaveProfileAs.h"
#include "profilewindows/frmSettings.h"
#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"
#include "shell/Desktop.h"
#include "shell/Global.h"
#include "shell/diaError.h"
#include "shell/frmMessage.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>

namespace nodrava::profiles {
namespace {

using testing::TempConfig;

// Records each notice and error report, and hands every other window to the
// next answer in line.
class Screen {
public:
    std::vector<std::string> messages;
    std::vector<std::string> errors;  // "procedure|module|description"
    std::deque<std::function<void(QDialog&)>> answers;

    void answer(std::function<void(QDialog&)> fn) { answers.push_back(std::move(fn)); }

private:
    void handle(QDialog& w) {
        if (auto* m = dynamic_cast<shell::frmMessage*>(&w)) {
            messages.push_back(m->message().toStdString());
            w.done(0);
        } else if (auto* e = dynamic_cast<shell::diaError*>(&w)) {
            errors.push_back(
                (e->lblProc()->text() + "|" + e->lblMod()->text() + "|" + e->lblDesc()->text()).toStdString());
            w.done(0);
        } else if (answers.empty()) {
            ADD_FAILURE() << "unexpected window " << w.objectName().toStdString() << " "
                          << w.windowTitle().toStdString();
            w.done(0);
        } else {
            auto next = std::move(answers.front());
            answers.pop_front();
            next(w);
        }
    }
    shell::ScopedPresenter presenter_{[this](QDialog& w) { handle(w); }};
};

int indexOf(const QComboBox* cb, const char* text) { return cb->findText(QString::fromUtf8(text), Qt::MatchExactly); }

class ProfileWindowsTest : public ::testing::Test {
protected:
    ProfileWindowsTest() {
        auto file = schedule::ProjectFile::createEmpty();
        file->project().fieldDefinitions.push_back({schedule::findField("Text7")->id, "Text7", "Cost Code", ""});
        host.openProject(std::move(file));
        shell::setHostApplication(&host);
        shell::DesktopHooks hooks;
        hooks.beep = [this] { ++beeps; };
        previousHooks = shell::setDesktopHooks(hooks);
        CurrentProfileName.clear();
    }
    ~ProfileWindowsTest() override {
        shell::setHostApplication(nullptr);
        shell::setDesktopHooks(previousHooks);
    }
    void storeProfile(const std::string& name, const std::string& ending, const std::string& trace,
                      const std::string& target = "") {
        WriteSetting(kModuleName, "Profiles\\" + name, "cbEndingField", ending);
        WriteSetting(kModuleName, "Profiles\\" + name, "cbTraceField", trace);
        WriteSetting(kModuleName, "Profiles\\" + name, "cbTargetDate", target);
        WriteSetting(kModuleName, "Profiles\\" + name, "cbDurationField", "Text9");
    }
    // A new start: the default profile loaded, the main window's list filled.
    void start() {
        CurrentProfile().GetDefault();
        CurrentProfileName = CurrentProfile().ProfileName();
    }
    std::string stored(const std::string& profile, const std::string& name) {
        return ReadSetting(kModuleName, "Profiles\\" + profile, name, "<missing>");
    }

    TempConfig config;
    host::BuiltinApplication host;
    Screen screen;
    shell::DesktopHooks previousHooks;
    int beeps = 0;
};

TEST_F(ProfileWindowsTest, LayoutCaptionsAndLists) {
    start();
    frmSettings w;
    EXPECT_EQ(w.windowTitle(), "Nodrava Settings");
    const std::vector<std::pair<QWidget*, const char*>> tips = {
        {w.cbEndingField, "Field that contains the desired trace points."},
        {w.Label6, "Empty text field where the trace code is inserted."},
        {w.cbTraceField, "Empty text field where the trace code will be set"},
        {w.cbDurationField, "Empty Field to Contain the Calculated Total Slack"},
        {w.cbTargetDate, "Field used as constraint dates to calculate total float."},
    };
    for (const auto& [widget, tip] : tips) EXPECT_EQ(widget->toolTip(), tip) << widget->objectName().toStdString();
    EXPECT_EQ(w.frmSettingsGeneral->title(), "General Settings");
    EXPECT_EQ(w.cmdChangeProfile->text(), "Select");
    // The menu items carry the icons their captions name, from the window's own list.
    for (QAction* item : {w.mnuSaveSettings, w.mnuSaveProfile, w.mnuDelete, w.mnuExit})
        EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
    EXPECT_TRUE(w.txtProfile->isReadOnly());
    EXPECT_EQ(shell::twipsGeometry(*w.cbTargetDate), QRectF(3360, 720, 2775, 315));
    // Every caption fits, whatever the desktop's font makes of the design widths.
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
        }
    }
    for (QDialog* d : std::initializer_list<QDialog*>{new frmSaveProfileAs(&w), new frmChooseProfile(&w)})
        for (QLabel* l : d->findChildren<QLabel*>()) EXPECT_GE(l->width(), l->sizeHint().width());

    for (QComboBox* cb : {w.cbEndingField, w.cbTraceField, w.cbDurationField, w.cbSecondaryField}) {
        EXPECT_EQ(cb->count(), 30);
        EXPECT_FALSE(cb->isEditable());
        EXPECT_EQ(cb->currentIndex(), -1) << "an empty profile selects nothing";
        EXPECT_EQ(cb->itemText(6), "Text7 - Cost Code") << "the custom name from the open schedule";
    }
    ASSERT_EQ(w.cbTargetDate->count(), 53);
    const std::vector<std::pair<int, const char*>> targets = {
        {0, "Baseline Finish"}, {1, "Baseline1 Finish"}, {10, "Baseline10 Finish"}, {11, "Baseline Start"},
        {22, "Date1"},          {32, "Deadline"},        {33, "Finish1"},           {52, "Start10"}};
    for (const auto& [i, text] : targets) EXPECT_EQ(w.cbTargetDate->itemText(i), text);

    // Tab order as designed.
    const std::vector<QWidget*> expected{w.cbEndingField, w.cbTraceField,     w.cmdSaveSettings,  w.cbDurationField,
                                         w.cbTargetDate,  w.cbSecondaryField, w.cmdChangeProfile, w.txtProfile};
    std::vector<QWidget*> order{w.cbEndingField};
    for (QWidget* next = w.cbEndingField->nextInFocusChain(); next != w.cbEndingField && order.size() < 8;
         next = next->nextInFocusChain())
        if (std::find(expected.begin(), expected.end(), next) != expected.end()) order.push_back(next);
    EXPECT_EQ(order, expected);
}

TEST_F(ProfileWindowsTest, StoredNamesSelectOnlyInTheirExactSpelling) {
    for (const auto& [target, selected] : std::vector<std::pair<std::string, std::string>>{
             {"Baseline3 Finish", "Baseline3 Finish"}, {"baseline3 finish", ""}, {"Text7", ""}}) {
        SCOPED_TRACE(target);
        storeProfile("Default Profile", "Text7", "Text2", target);
        start();
        frmSettings w;
        EXPECT_EQ(w.cbTargetDate->currentIndex() < 0 ? std::string() : w.cbTargetDate->currentText().toStdString(),
                  selected);
        EXPECT_EQ(w.cbEndingField->currentText(), "Text7 - Cost Code");
    }
}

TEST_F(ProfileWindowsTest, SaveSettingsNamesWhatIsMissing) {
    struct Case {
        std::string ending, trace;
        std::string message;
    };
    const std::string head = "The following settings need to be set correctly\r";
    const std::vector<Case> cases = {
        {"", "",
         head + "\r-- Field identifying the milestone is invalid\r-- Field identifying trace code cannot be empty"},
        {"Text1", "", head + "\r-- Field identifying trace code cannot be empty"},
        {"", "Text1", head + "\r-- Field identifying the milestone is invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        storeProfile("Default Profile", c.ending, c.trace);
        start();
        frmSettings w;
        bool closed = false;
        QObject::connect(&w, &QDialog::finished, [&] { closed = true; });
        screen.messages.clear();
        w.cmdSaveSettings->click();
        ASSERT_EQ(screen.messages.size(), 1u);
        EXPECT_EQ(screen.messages[0], c.message);
        EXPECT_FALSE(closed) << "the window stays open";
        EXPECT_EQ(stored("Default Profile", "cbEndingField"), c.ending) << "nothing stored";
    }
}

TEST_F(ProfileWindowsTest, SelectionsSurviveAMessageOverTheWindow) {
    start();
    frmSettings w;
    screen.answer([&](QDialog& settings) {
        w.cbEndingField->setCurrentIndex(indexOf(w.cbEndingField, "Text4"));
        w.cmdSaveSettings->click();  // the trace field is missing: a message, then the window is active again
        EXPECT_EQ(w.cbEndingField->currentText(), "Text4");
        settings.done(0);
    });
    shell::CenterForm(w);
    EXPECT_EQ(screen.messages.size(), 1u);
}

TEST_F(ProfileWindowsTest, SaveSettingsStoresBareNamesAndKeepsWhatIsLeftEmpty) {
    storeProfile("Default Profile", "Text1", "Text2");
    WriteSetting(kModuleName, "Profiles\\Default Profile", "cbSecondaryField", "Text30");
    start();
    frmSettings w;
    bool closed = false;
    QObject::connect(&w, &QDialog::finished, [&] { closed = true; });
    w.cbTraceField->setCurrentIndex(indexOf(w.cbTraceField, "Text7 - Cost Code"));
    w.cbTargetDate->setCurrentIndex(indexOf(w.cbTargetDate, "Deadline"));
    w.cbSecondaryField->setCurrentIndex(-1);  // a list left empty keeps the profile's value
    w.cmdSaveSettings->click();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(stored("Default Profile", "cbTraceField"), "Text7");
    EXPECT_EQ(stored("Default Profile", "cbTargetDate"), "Deadline");
    EXPECT_EQ(stored("Default Profile", "cbSecondaryField"), "Text30");
    EXPECT_EQ(stored("Default Profile", "cbDurationField"), "Text9");
    EXPECT_FALSE(CurrentProfile().HasChanged());
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", ""), "Default Profile");
}

TEST_F(ProfileWindowsTest, AFieldTheHostDoesNotKnowIsReportedAndNothingIsStored) {
    storeProfile("Default Profile", "Text1", "Text2");
    start();
    frmSettings w;
    bool closed = false;
    QObject::connect(&w, &QDialog::finished, [&] { closed = true; });
    w.cbEndingField->addItem("Text99");
    w.cbEndingField->setCurrentIndex(w.cbEndingField->count() - 1);
    EXPECT_FALSE(w.Check_Settings());
    ASSERT_EQ(screen.errors.size(), 1u);
    EXPECT_EQ(screen.errors[0].rfind("Check_Settings|frmSettings|", 0), 0u) << screen.errors[0];
    EXPECT_FALSE(closed);
    EXPECT_EQ(CurrentProfile().cbEndingField(), "Text1");
}

TEST_F(ProfileWindowsTest, ListsThatCannotBeFilledAreReportedNotFatal) {
    start();
    shell::setHostApplication(nullptr);  // no host to name the fields
    frmSettings w;
    ASSERT_EQ(screen.errors.size(), 1u);
    EXPECT_EQ(screen.errors[0], "Form_Load|frmSettings|424-Object required");
    EXPECT_EQ(w.txtProfile->text(), "Default Profile");
}

TEST_F(ProfileWindowsTest, SaveProfileAsClosesTheWindowConfirmedOrCancelled) {
    storeProfile("Default Profile", "Text1", "Text2");
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        start();
        frmSettings w;
        bool closed = false;
        QObject::connect(&w, &QDialog::finished, [&] { closed = true; });
        screen.answer([&](QDialog& d) {
            auto& dialog = dynamic_cast<frmSaveProfileAs&>(d);
            EXPECT_EQ(dialog.windowTitle(), "Save Profile As...");
            dialog.txtValue->setText("Site B");
            (confirm ? dialog.bntOK : dialog.bntCancel)->click();
        });
        w.mnuSaveProfile->trigger();
        EXPECT_TRUE(closed);
        EXPECT_EQ(Store::user().keyExists(HKEY_CURRENT_USER, appKeyPath() + "\\Profiles\\Site B"), confirm);
        if (confirm) {
            EXPECT_EQ(stored("Site B", "cbTraceField"), "Text2");
            EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", ""), "Site B");
            EXPECT_EQ(w.txtProfile->text(), "Site B");
            Store::user().deleteTree(HKEY_CURRENT_USER, appKeyPath() + "\\Profiles\\Site B");
            WriteSetting(kModuleName, "Options", "DefaultProfile", "Default Profile");
        }
    }
    EXPECT_GE(beeps, 2) << "the dialog beeps when it opens";
}

TEST_F(ProfileWindowsTest, SaveProfileAsNames) {
    struct Case {
        const char* typed;
        const char* savedAs;  // nullptr: the dialog refuses and stays open
    };
    const std::vector<Case> cases = {{"   ", "Default Profile"}, {" Site C ", " Site C "}, {"..\\Options", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TempConfig fresh;
        start();
        frmSaveProfileAs d;
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&] { closed = true; });
        screen.messages.clear();
        d.txtValue->setText(c.typed);
        d.bntOK->click();
        EXPECT_EQ(closed, c.savedAs != nullptr);
        if (c.savedAs) {
            EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", ""), c.savedAs);
            EXPECT_EQ(stored(c.savedAs, "iRLRCountThresh"), "100");
        } else {
            ASSERT_EQ(screen.messages.size(), 1u);
            EXPECT_NE(screen.messages[0].find("backslash"), std::string::npos);
            EXPECT_FALSE(Store::user().keyExists(HKEY_CURRENT_USER, appKeyPath()));
        }
    }
}

TEST_F(ProfileWindowsTest, Delete) {
    storeProfile("Default Profile", "Text1", "Text2");
    storeProfile("Site B", "Text3", "Text4");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "Site B");
    start();
    frmSettings w;
    ASSERT_EQ(w.txtProfile->text(), "Site B");
    w.mnuDelete->trigger();
    EXPECT_EQ(screen.messages, std::vector<std::string>{"Profile deleted"});
    EXPECT_FALSE(Store::user().keyExists(HKEY_CURRENT_USER, appKeyPath() + "\\Profiles\\Site B"));
    EXPECT_EQ(w.txtProfile->text(), "Default Profile");
    EXPECT_EQ(w.cbTraceField->currentText(), "Text2") << "the window shows the default profile";

    // Once more: the default profile is current now and stays.
    screen.messages.clear();
    w.mnuDelete->trigger();
    EXPECT_EQ(screen.messages, std::vector<std::string>{"You cannot delete the default profile"});
    EXPECT_EQ(stored("Default Profile", "cbTraceField"), "Text2");
}

TEST_F(ProfileWindowsTest, ChooseProfileAsksOnlyWhenFieldNamesChanged) {
    struct Case {
        bool change;
        QMessageBox::StandardButton answer;  // NoButton: no question expected
        const char* oldTraceAfter;
    };
    const std::vector<Case> cases = {{false, QMessageBox::NoButton, "Text2"},
                                     {true, QMessageBox::Yes, "Text5"},
                                     {true, QMessageBox::No, "Text2"},
                                     {true, QMessageBox::Cancel, "Text2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TempConfig fresh;
        storeProfile("A", "Text1", "Text2");
        storeProfile("B", "Text3", "Text4");
        WriteSetting(kModuleName, "Options", "DefaultProfile", "A");
        start();
        if (c.change) CurrentProfile().cbTraceField("Text5");
        frmSettings w;
        // The settings window is shown too, so that it is activated again when the dialog closes.
        screen.answer([&](QDialog& settings) {
            w.cmdChangeProfile->click();
            EXPECT_EQ(w.txtProfile->text(), "B") << "the settings window shows the chosen profile";
            EXPECT_EQ(w.cbTraceField->currentText(), "Text4");
            settings.done(0);
        });
        screen.answer([&](QDialog& d) {
            auto& dialog = dynamic_cast<frmChooseProfile&>(d);
            EXPECT_EQ(dialog.windowTitle(), "Choose Profile...");
            ASSERT_EQ(dialog.cbProfile->count(), 2);
            EXPECT_EQ(dialog.cbProfile->currentText(), "A");
            dialog.cbProfile->setCurrentIndex(1);
            if (c.answer != QMessageBox::NoButton)
                screen.answer([&](QDialog& q) {
                    auto& box = dynamic_cast<QMessageBox&>(q);
                    EXPECT_EQ(box.windowTitle(), "Change Profile");
                    EXPECT_EQ(box.text(),
                              "The settings for the current profile have been modified. Would you like "
                              "to save the changes?");
                    box.button(c.answer)->click();
                });
            dialog.bntOK->click();
        });
        shell::CenterForm(w);
        EXPECT_TRUE(screen.answers.empty()) << "every expected window opened";
        EXPECT_EQ(stored("A", "cbTraceField"), c.oldTraceAfter);
        EXPECT_EQ(CurrentProfile().ProfileName(), "B");
        EXPECT_EQ(CurrentProfileName, "B");
        screen.answers.clear();
    }
}

TEST_F(ProfileWindowsTest, AStoreThatCannotBeWrittenIsReportedOnce) {
    start();
    // A folder where the database file should be: nothing can be opened or written.
    TempConfig broken;
    std::filesystem::create_directories(broken.storeFile());
    frmChooseProfile d;
    screen.answer([](QDialog& w) { dynamic_cast<frmChooseProfile&>(w).bntCancel->click(); });
    shell::CenterForm(d);
    ASSERT_EQ(screen.errors.size(), 1u);
    EXPECT_EQ(screen.errors[0].rfind("LoadProfiles|Global|", 0), 0u) << screen.errors[0];
    EXPECT_EQ(d.cbProfile->count(), 1) << "the list holds the current name";
}

TEST_F(ProfileWindowsTest, MainWindowListAndRemoveLinksCheck) {
    storeProfile("A", "Text1", "Text2");
    storeProfile("B", "Text3", "Text4");
    WriteSetting(kModuleName, "Profiles\\B", "RemoveLinks", "-1");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "B");
    start();
    CurrentProfileName.clear();
    QComboBox cbProfile;
    QAction removeLinks("&Remove Links");
    int activations = 0;
    MainWindowProfiles* self = nullptr;
    MainWindowProfiles profiles(cbProfile, removeLinks, [&] {
        ++activations;
        self->LoadFormValues();  // as the main window's activation does
    });
    self = &profiles;
    profiles.LoadFormValues();
    EXPECT_EQ(cbProfile.count(), 2);
    EXPECT_EQ(cbProfile.currentText(), "B");
    EXPECT_TRUE(removeLinks.isChecked());
    EXPECT_EQ(activations, 1) << "the selection made while filling runs the activation";

    cbProfile.setCurrentIndex(0);
    emit cbProfile.activated(0);  // the user's choice
    EXPECT_EQ(CurrentProfile().ProfileName(), "A");
    EXPECT_EQ(CurrentProfileName, "A");
    EXPECT_FALSE(removeLinks.isChecked());
    EXPECT_EQ(activations, 2);
}

// A name the store refuses, already in the store: choosing it is reported and the window goes on.
TEST_F(ProfileWindowsTest, AChoiceThatThrowsIsReportedNotFatal) {
    storeProfile("A", "Text1", "Text2");
    Store::user().createKey(Root::CurrentUser, appKeyPath() + "\\Profiles\\   ");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "A");
    start();
    QComboBox cbProfile;
    QAction removeLinks("&Remove Links");
    MainWindowProfiles profiles(cbProfile, removeLinks, [] {});
    profiles.LoadFormValues();
    const int blank = indexOf(&cbProfile, "   ");
    ASSERT_GE(blank, 0);
    cbProfile.setCurrentIndex(blank);
    emit cbProfile.activated(blank);
    ASSERT_EQ(screen.errors.size(), 1u);
    EXPECT_EQ(screen.errors[0].rfind("cbProfile_Click|frmMain|5-A profile name cannot be empty", 0), 0u)
        << screen.errors[0];
    EXPECT_EQ(CurrentProfile().ProfileName(), "A");
}

TEST_F(ProfileWindowsTest, MenuSaveSettings) {
    // With a profile current it does what the button does.
    storeProfile("Default Profile", "Text1", "Text2");
    start();
    {
        frmSettings w;
        w.cbTraceField->setCurrentIndex(indexOf(w.cbTraceField, "Text3"));
        w.mnuSaveSettings->trigger();
        EXPECT_EQ(stored("Default Profile", "cbTraceField"), "Text3");
    }
    // Without one it asks for a name first.
    CurrentProfileName.clear();
    frmSettings w;
    screen.answer([](QDialog& d) { dynamic_cast<frmSaveProfileAs&>(d).bntCancel->click(); });
    w.mnuSaveSettings->trigger();
    EXPECT_EQ(screen.messages, std::vector<std::string>{"Settings Not Saved"});
    screen.answer([](QDialog& d) {
        auto& dialog = dynamic_cast<frmSaveProfileAs&>(d);
        dialog.txtValue->setText("Named");
        dialog.bntOK->click();
    });
    w.mnuSaveSettings->trigger();
    EXPECT_EQ(stored("Named", "cbTraceField"), "Text3");
}

}  // namespace
}  // namespace nodrava::profiles
