// Profiles made with nodrava-cli profiles are the ones the profile class and
// the settings window read, and a refused change leaves the store as it was.

#include "CliRun.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"

#ifdef NODRAVA_WITH_WINDOWS
#include "host/BuiltinHost.h"
#include "profilewindows/MainWindowProfiles.h"
#include "profilewindows/frmSettings.h"
#include "schedule/ProjectFile.h"
#include "shell/Global.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#endif

#include <gtest/gtest.h>

namespace nodrava::cli {
namespace {

using namespace nodrava::cli::testing;
using profiles::kModuleName;
using profiles::ProfileData;
using profiles::ReadSetting;

std::string stored(const std::string& profile, const std::string& name) {
    return ReadSetting(kModuleName, "Profiles\\" + profile, name, "<missing>");
}

TEST(ShellProfiles, MadeInTheShellReadBackByTheProfileAndTheWindow) {
    TempHome home;
    ASSERT_EQ(runCli(home, {"profiles", "new", "Site A"}).status, 0);
    // Any letter case in, the host's spelling stored: the window selects only that.
    const CliResult set =
        runCli(home, {"profiles", "set", "site a", "ending-field=text1", "trace-field=TEXT2", "duration-field=Text4",
                      "target-date-field=baseline3 finish", "secondary-field=Text3", "remove-links=on",
                      "count-threshold=50", "predecessor-threshold=3"});
    ASSERT_EQ(set.status, 0) << set.err;

    ProfileData p;  // a new start: the recorded default
    EXPECT_EQ(p.ProfileName(), "Site A");
    EXPECT_EQ(p.cbEndingField(), "Text1");
    EXPECT_EQ(p.cbTraceField(), "Text2");
    EXPECT_EQ(p.cbDurationField(), "Text4");
    EXPECT_EQ(p.cbTargetDate(), "Baseline3 Finish");
    EXPECT_EQ(p.cbSecondaryField(), "Text3");
    EXPECT_EQ(p.RemoveLinks(), -1);
    EXPECT_EQ(p.iRLRCountThresh(), 50);
    EXPECT_EQ(p.iRLRPredThresh(), 3);
    EXPECT_EQ(stored("Site A", "RemoveLinks"), "-1");

#ifdef NODRAVA_WITH_WINDOWS
    host::BuiltinApplication host;
    host.openProject(schedule::ProjectFile::createEmpty());
    shell::setHostApplication(&host);
    profiles::CurrentProfile().GetDefault();
    profiles::CurrentProfileName = profiles::CurrentProfile().ProfileName();
    {
        profiles::frmSettings w;
        EXPECT_EQ(w.txtProfile->text(), "Site A");
        EXPECT_EQ(w.cbEndingField->currentText(), "Text1");
        EXPECT_EQ(w.cbTraceField->currentText(), "Text2");
        EXPECT_EQ(w.cbDurationField->currentText(), "Text4");
        EXPECT_EQ(w.cbTargetDate->currentText(), "Baseline3 Finish");
        EXPECT_EQ(w.cbSecondaryField->currentText(), "Text3");
    }
    QComboBox cbProfile;
    QAction removeLinks("&Remove Links");
    profiles::MainWindowProfiles list(cbProfile, removeLinks, [] {});
    list.LoadFormValues();
    EXPECT_EQ(cbProfile.currentText(), "Site A");
    EXPECT_TRUE(removeLinks.isChecked());
    shell::setHostApplication(nullptr);
#endif
}

TEST(ShellProfiles, ARefusedChangeLeavesTheStoreAsItWas) {
    TempHome home;
    ASSERT_EQ(runCli(home, {"profiles", "set", "Default Profile", "ending-field=Text1", "trace-field=Text2"}).status,
              0);
    // One bad word among good ones: nothing of the command is stored.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"trace-field=Text5", "target-date-field=Text3"},
             {"remove-links=on", "trace-field=Number1"},
             {"count-threshold=7", "predecessor-threshold=abc"},
             {"ending-field=", "trace-field=Text6"},
         }) {
        std::vector<std::string> args{"profiles", "set", "Default Profile"};
        args.insert(args.end(), words.begin(), words.end());
        const CliResult r = runCli(home, args);
        EXPECT_EQ(r.status, 2) << words[0];
        EXPECT_EQ(r.err.rfind("nodrava-cli profiles: ", 0), 0u) << r.err;
        EXPECT_EQ(stored("Default Profile", "cbTraceField"), "Text2");
        EXPECT_EQ(stored("Default Profile", "cbEndingField"), "Text1");
        EXPECT_EQ(stored("Default Profile", "RemoveLinks"), "0");
        EXPECT_EQ(stored("Default Profile", "iRLRCountThresh"), "100");
    }
}

TEST(ShellProfiles, CopyDefaultDeleteAsTheWindowDoes) {
    TempHome home;
    ASSERT_EQ(runCli(home, {"profiles", "set", "Default Profile", "ending-field=Text1", "trace-field=Text2"}).status,
              0);
    ASSERT_EQ(runCli(home, {"profiles", "new", "Site B", "--from", "default profile"}).status, 0);
    EXPECT_EQ(stored("Site B", "cbTraceField"), "Text2");
    // Saving makes a profile the default, as in the window.
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", ""), "Site B");
    const CliResult again = runCli(home, {"profiles", "new", "site b"});
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("a profile \"Site B\" is already stored"), std::string::npos) << again.err;

    ASSERT_EQ(runCli(home, {"profiles", "default", "Default Profile"}).status, 0);
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", ""), "Default Profile");
    EXPECT_EQ(runCli(home, {"profiles"}).out, "* Default Profile\n  Site B\n");

    ASSERT_EQ(runCli(home, {"profiles", "delete", "Site B"}).status, 0);
    EXPECT_EQ(stored("Site B", "cbTraceField"), "<missing>");
    EXPECT_EQ(runCli(home, {"profiles"}).out, "* Default Profile\n");
}

TEST(ShellProfiles, ShowInTheCommandLinesOptionNames) {
    TempHome home;
    ProfileData p;
    p.cbEndingField("Text1");
    p.cbTraceField("Text2");
    p.cbTargetDate("Date1");
    p.SaveAs("Site \"C\"");  // saved by the window's code
    const CliResult text = runCli(home, {"profiles", "show", "Site \"C\""});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "Profile: Site \"C\" (the default profile)\nending-field=Text1\ntrace-field=Text2\nduration-field=\n"
              "target-date-field=Date1\nsecondary-field=\nremove-links=off\ncount-threshold=100\n"
              "predecessor-threshold=5\n");
    const CliResult json = runCli(home, {"profiles", "show", "--json"});
    EXPECT_EQ(json.out,
              "{\"profile\":\"Site \\\"C\\\"\",\"default\":true,\"ending-field\":\"Text1\",\"trace-field\":\"Text2\","
              "\"duration-field\":\"\",\"target-date-field\":\"Date1\",\"secondary-field\":\"\","
              "\"remove-links\":false,\"count-threshold\":100,\"predecessor-threshold\":5}\n");
}

}  // namespace
}  // namespace nodrava::cli
