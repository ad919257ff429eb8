// The profile class against a real store: first run, defaults, HasChanged,
// SaveAs, Delete, and stored numbers that are not numbers.

#include "TempConfig.h"
#include "host/HostError.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/RegistryStore.h"

#include <gtest/gtest.h>

namespace nodrava::profiles {
namespace {

using testing::TempConfig;

const std::string kApp = "Software\\Trevask\\Nodrava2013";

std::string read(const std::string& section, const std::string& name) {
    return ReadSetting(kModuleName, section, name, "<missing>");
}

void storeProfile(const std::string& name, const std::string& trace, const std::string& removeLinks = "0") {
    const std::string s = "Profiles\\" + name;
    WriteSetting(kModuleName, s, "cbEndingField", "Flag1");
    WriteSetting(kModuleName, s, "cbTraceField", trace);
    WriteSetting(kModuleName, s, "cbDurationField", "Text9");
    WriteSetting(kModuleName, s, "cbTargetDate", "Date1");
    WriteSetting(kModuleName, s, "cbSecondaryField", "Text10");
    WriteSetting(kModuleName, s, "RemoveLinks", removeLinks);
    WriteSetting(kModuleName, s, "iRLRCountThresh", "50");
    WriteSetting(kModuleName, s, "iRLRPredThresh", "7");
}

class ProfileDataTest : public ::testing::Test {
protected:
    TempConfig config;
};

TEST_F(ProfileDataTest, EmptyStoreGivesDefaultProfileAndWritesNothing) {
    ProfileData p;
    EXPECT_EQ(p.ProfileName(), "Default Profile");
    for (const auto* f :
         {&p.cbEndingField(), &p.cbTraceField(), &p.cbDurationField(), &p.cbTargetDate(), &p.cbSecondaryField()})
        EXPECT_EQ(*f, "");
    EXPECT_EQ(p.RemoveLinks(), 0);
    EXPECT_EQ(p.iRLRCountThresh(), 100);
    EXPECT_EQ(p.iRLRPredThresh(), 5);
    EXPECT_FALSE(p.HasChanged());
    EXPECT_FALSE(Store::user().keyExists(Root::CurrentUser, kApp));
}

TEST_F(ProfileDataTest, LoadsTheRecordedDefault) {
    storeProfile("A", "Text1");
    storeProfile("B", "Text2", "-1");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "B");
    ProfileData p;
    EXPECT_EQ(p.ProfileName(), "B");
    EXPECT_EQ(p.cbTraceField(), "Text2");
    EXPECT_EQ(p.cbEndingField(), "Flag1");
    EXPECT_EQ(p.RemoveLinks(), -1);
    EXPECT_EQ(p.iRLRCountThresh(), 50);
    EXPECT_EQ(p.iRLRPredThresh(), 7);
    p.ProfileName("A");
    EXPECT_EQ(p.cbTraceField(), "Text1");
    EXPECT_EQ(p.RemoveLinks(), 0);
}

TEST_F(ProfileDataTest, HasChangedIgnoresLetterCaseAndOptions) {
    storeProfile("Default Profile", "Text1");
    ProfileData p;
    p.cbTraceField("TEXT1");
    EXPECT_EQ(p.cbTraceField(), "TEXT1") << "the new spelling is stored";
    EXPECT_FALSE(p.HasChanged());
    p.RemoveLinks(-1);
    p.iRLRCountThresh(1);
    EXPECT_FALSE(p.HasChanged()) << "options never count";
    p.cbTraceField("Text2");
    EXPECT_TRUE(p.HasChanged());
    p.SaveSettings();
    EXPECT_FALSE(p.HasChanged());
    EXPECT_EQ(read("Profiles\\Default Profile", "cbTraceField"), "Text2");
    EXPECT_EQ(read("Profiles\\Default Profile", "RemoveLinks"), "0") << "SaveSettings leaves the options";
    p.cbSecondaryField("Text3");
    p.RetrieveSettings();
    EXPECT_FALSE(p.HasChanged());
    EXPECT_EQ(p.cbSecondaryField(), "Text10");
}

TEST_F(ProfileDataTest, SaveWritesNineStringsAndRecordsTheDefault) {
    ProfileData p;
    p.cbTraceField("Text5");
    p.RemoveLinks(-1);
    p.Save();
    const auto values = Store::user().values(Root::CurrentUser, kApp + "\\Profiles\\Default Profile").value();
    ASSERT_EQ(values.size(), 8u) << "five field names and three options";
    for (const auto& v : values) EXPECT_EQ(v.type, RegType::String) << v.name;
    EXPECT_EQ(read("Profiles\\Default Profile", "RemoveLinks"), "-1");
    EXPECT_EQ(read("Profiles\\Default Profile", "iRLRCountThresh"), "100");
    EXPECT_EQ(read("Options", "DefaultProfile"), "Default Profile");
    ProfileData again;
    EXPECT_EQ(again.RemoveLinks(), -1);
    EXPECT_EQ(again.cbTraceField(), "Text5");
}

TEST_F(ProfileDataTest, SaveAs) {
    storeProfile("Default Profile", "Text1");
    ProfileData p;
    p.RemoveLinks(-1);
    p.SaveAs("Site B");
    EXPECT_EQ(p.ProfileName(), "Site B");
    EXPECT_EQ(p.cbTraceField(), "Text1") << "values in memory stay";
    EXPECT_EQ(Store::user().values(Root::CurrentUser, kApp + "\\Profiles\\Site B")->size(), 8u);
    EXPECT_EQ(read("Profiles\\Site B", "RemoveLinks"), "-1");
    EXPECT_EQ(read("Options", "DefaultProfile"), "Site B");

    p.SaveAs("Site C", false);
    EXPECT_EQ(p.ProfileName(), "Site C");
    EXPECT_FALSE(Store::user().keyExists(Root::CurrentUser, kApp + "\\Profiles\\Site C"));
    EXPECT_EQ(read("Options", "DefaultProfile"), "Site B");
}

TEST_F(ProfileDataTest, Delete) {
    storeProfile("Default Profile", "Text1");
    storeProfile("Site B", "Text2");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "Site B");
    ProfileData p;
    ASSERT_EQ(p.ProfileName(), "Site B");
    EXPECT_EQ(p.Delete(), "Profile Deleted");
    EXPECT_FALSE(Store::user().keyExists(Root::CurrentUser, kApp + "\\Profiles\\Site B"));
    EXPECT_EQ(p.ProfileName(), "Default Profile");
    EXPECT_EQ(p.cbTraceField(), "Text1");
    EXPECT_EQ(read("Options", "DefaultProfile"), "Default Profile");

    // The default profile, in any letter case (the same key), stays.
    for (const char* name : {"Default Profile", "DEFAULT profile"}) {
        SCOPED_TRACE(name);
        p.ProfileName(name);
        EXPECT_EQ(p.Delete(), "You cannot delete the default profile");
        EXPECT_EQ(read("Profiles\\Default Profile", "cbTraceField"), "Text1");
        EXPECT_EQ(p.ProfileName(), name);
    }
}

TEST_F(ProfileDataTest, StoredNumbersThatAreNotNumbersLoadAsDefaults) {
    storeProfile("Default Profile", "Text1");
    WriteSetting(kModuleName, "Profiles\\Default Profile", "RemoveLinks", "");
    WriteSetting(kModuleName, "Profiles\\Default Profile", "iRLRCountThresh", "70000");
    WriteSetting(kModuleName, "Profiles\\Default Profile", "iRLRPredThresh", "five");
    ProfileData p;
    EXPECT_EQ(p.RemoveLinks(), 0);
    EXPECT_EQ(p.iRLRCountThresh(), 100);
    EXPECT_EQ(p.iRLRPredThresh(), 5);
    EXPECT_EQ(p.cbTraceField(), "Text1");
    p.Save();
    EXPECT_EQ(read("Profiles\\Default Profile", "iRLRCountThresh"), "100");
    EXPECT_EQ(read("Profiles\\Default Profile", "iRLRPredThresh"), "5");
}

TEST_F(ProfileDataTest, OnlySixteenBitDecimalsLoadAsStored) {
    storeProfile("Default Profile", "Text1");
    const std::pair<const char*, int> cases[] = {
        {"42", 42},   {" 42 ", 42},  {"+7", 7},    {"-32768", -32768}, {"32767", 32767}, {"32768", 100},
        {"2.5", 100}, {"0x10", 100}, {"1e1", 100}, {"+-5", 100},       {"", 100},        {"12abc", 100},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        WriteSetting(kModuleName, "Profiles\\Default Profile", "iRLRCountThresh", text);
        EXPECT_EQ(ProfileData().iRLRCountThresh(), expected);
    }
}

TEST_F(ProfileDataTest, NamesThatWouldAddressOtherKeysAreRefused) {
    ProfileData p;
    for (const std::string bad : {"", "   ", "..\\Options", "A\\B"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(p.ProfileName(bad), host::HostError);
        EXPECT_THROW(p.SaveAs(bad), host::HostError);
    }
    EXPECT_EQ(p.ProfileName(), "Default Profile");
    EXPECT_FALSE(Store::user().keyExists(Root::CurrentUser, kApp));
    // A hand-edited default that cannot name a key falls back to the default profile.
    WriteSetting(kModuleName, "Options", "DefaultProfile", "A\\B");
    EXPECT_EQ(ProfileData().ProfileName(), "Default Profile");
}

}  // namespace
}  // namespace nodrava::profiles
