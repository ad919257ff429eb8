// The main window's profile list against a real store: first run, the
// recorded default, a name that matches only in letter case, the menu check.

#include "TempConfig.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/ProfileSelection.h"
#include "profiles/RegistryStore.h"

#include <gtest/gtest.h>

namespace nodrava::profiles {
namespace {

using testing::TempConfig;

class RecordingUi : public host::Ui {
public:
    void showMessage(std::string_view text, bool) override { messages.emplace_back(text); }
    void reportError(std::string_view line, std::string_view description, std::string_view procedure,
                     std::string_view module) override {
        errors.push_back(std::string(line) + "|" + std::string(description) + "|" + std::string(procedure) + "|" +
                         std::string(module));
    }
    void doEvents() override {}
    std::vector<std::string> messages, errors;
};

// The main window as far as its profile list goes: a selection runs the
// selection handling, whose activation step runs LoadFormValues again.
class MainWindowList : public ProfileListControl {
public:
    explicit MainWindowList(RecordingUi& ui) : ui_(ui) {}
    void clear() override {
        items.clear();
        selected = -1;
    }
    void addItem(const std::string& name) override { items.push_back(name); }
    void selectIndex(int index) override {
        selected = index;
        ++selections;
        cbProfile_Click(text(), [this] {
            ++activations;
            LoadFormValues(
                *this, [this](bool c) { removeLinksChecked = c; }, ui_);
        });
    }
    std::string text() const override { return selected < 0 ? std::string() : items[selected]; }

    std::vector<std::string> items;
    int selected = -1, selections = 0, activations = 0;
    bool removeLinksChecked = false;

private:
    RecordingUi& ui_;
};

void storeProfile(const std::string& name, const std::string& trace, const std::string& removeLinks) {
    WriteSetting(kModuleName, "Profiles\\" + name, "cbTraceField", trace);
    WriteSetting(kModuleName, "Profiles\\" + name, "RemoveLinks", removeLinks);
}

class ProfileSelectionTest : public ::testing::Test {
protected:
    TempConfig config;
    RecordingUi ui;
    MainWindowList list{ui};
    void load() {
        CurrentProfile().GetDefault();  // as a new process would start
        CurrentProfileName.clear();
        LoadFormValues(
            list, [this](bool c) { list.removeLinksChecked = c; }, ui);
    }
};

TEST_F(ProfileSelectionTest, FirstRunStoresTheDefaultProfile) {
    load();
    EXPECT_EQ(list.items, std::vector<std::string>{"Default Profile"});
    EXPECT_EQ(list.text(), "Default Profile");
    EXPECT_EQ(list.selections, 1);
    const auto values = Store::user().values(HKEY_CURRENT_USER, appKeyPath() + "\\Profiles\\Default Profile");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 8u);
    EXPECT_EQ(ReadSetting(kModuleName, "Profiles\\Default Profile", "iRLRCountThresh", ""), "100");
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", ""), "Default Profile");
    EXPECT_EQ(CurrentProfileName, "Default Profile");
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(ProfileSelectionTest, RecordedDefaultIsSelectedAndLoaded) {
    storeProfile("A", "Text1", "0");
    storeProfile("B", "Text2", "-1");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "B");
    load();
    EXPECT_EQ(list.items, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list.text(), "B");
    EXPECT_EQ(CurrentProfile().cbTraceField(), "Text2");
    EXPECT_TRUE(list.removeLinksChecked);
    EXPECT_EQ(list.activations, 1) << "the refresh inside the activation finds the list current";

    // Another choice in the list loads that profile and drops unsaved options.
    CurrentProfile().RemoveLinks(-1);
    list.selectIndex(0);
    EXPECT_EQ(CurrentProfile().ProfileName(), "A");
    EXPECT_EQ(CurrentProfile().cbTraceField(), "Text1");
    EXPECT_FALSE(list.removeLinksChecked);
}

TEST_F(ProfileSelectionTest, ANameThatMatchesOnlyInLetterCaseSelectsNothing) {
    storeProfile("Site B", "Text2", "5");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "SITE B");
    load();
    EXPECT_EQ(list.items, std::vector<std::string>{"Site B"});
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(CurrentProfile().cbTraceField(), "Text2") << "the store itself ignores case";
    EXPECT_TRUE(list.removeLinksChecked) << "any non-zero option counts as on";
}

TEST_F(ProfileSelectionTest, TheListFollowsARenamedProfile) {
    storeProfile("A", "Text1", "0");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "A");
    load();
    CurrentProfile().SaveAs("C");  // as the settings window's Save Profile As does
    LoadFormValues(
        list, [this](bool c) { list.removeLinksChecked = c; }, ui);
    EXPECT_EQ(list.items, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(list.text(), "C");
}

}  // namespace
}  // namespace nodrava::profiles
