#include "profiles/ProfileData.h"

#include "host/ShownText.h"

#include "host/HostError.h"
#include "host/Vb.h"
#include "profiles/Module1.h"
#include "profiles/RegistryStore.h"
#include "profiles/TextCodec.h"

#include <charconv>
#include <cstdint>

namespace nodrava::profiles {
namespace {

constexpr std::string_view kOptions = "Options";
constexpr std::string_view kDefaultProfileValue = "DefaultProfile";

// A stored option that is not a 16-bit decimal number (typed in by hand, say:
// "2.5", "0x10", "1e1", "70000") loads as its default; the next save writes
// the default back.
std::int16_t readOption(const std::string& section, std::string_view name, std::int16_t def) {
    const std::string text = ReadSetting(kModuleName, section, name, std::to_string(def));
    const std::string digits = host::vb::trim(text);
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;  // from_chars takes "-" only
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last || value < INT16_MIN || value > INT16_MAX) return def;
    return static_cast<std::int16_t>(value);
}

}  // namespace

ProfileData::ProfileData() { GetDefault(); }

bool ProfileData::isValidName(std::string_view name) {
    return !host::vb::trim(name).empty() && name.find('\\') == std::string_view::npos;
}

void ProfileData::GetDefault() {
    const std::string name = ReadSetting(kModuleName, kOptions, kDefaultProfileValue, "");
    // A recorded name that cannot name a key falls back like a missing one.
    ProfileName(isValidName(name) ? name : std::string(kDefaultProfileName));
}

void ProfileData::ProfileName(const std::string& name) {
    if (!isValidName(name))
        throw host::HostError(
            host::HostErrorCode::InvalidArgument,
            "A profile name cannot be empty or contain a backslash (\\): \"" + host::shownValue(name) + "\"");
    profileName_ = name;
    Retrieve();
}

std::string ProfileData::section() const { return "Profiles\\" + profileName_; }

void ProfileData::Retrieve() {
    RetrieveSettings();
    RetrieveReportOptions();
}

void ProfileData::RetrieveSettings() {
    const std::string s = section();
    cbEndingField_ = ReadSetting(kModuleName, s, "cbEndingField", "");
    cbTraceField_ = ReadSetting(kModuleName, s, "cbTraceField", "");
    cbDurationField_ = ReadSetting(kModuleName, s, "cbDurationField", "");
    cbTargetDate_ = ReadSetting(kModuleName, s, "cbTargetDate", "");
    cbSecondaryField_ = ReadSetting(kModuleName, s, "cbSecondaryField", "");
    hasChanged_ = false;
}

void ProfileData::RetrieveReportOptions() {
    const std::string s = section();
    RemoveLinks_ = readOption(s, "RemoveLinks", 0);
    iRLRCountThresh_ = readOption(s, "iRLRCountThresh", 100);
    iRLRPredThresh_ = readOption(s, "iRLRPredThresh", 5);
}

void ProfileData::SaveSettings() {
    // One transaction: a profile is never left half written.
    Store::user().transaction([&] {
        const std::string s = section();
        WriteSetting(kModuleName, s, "cbEndingField", cbEndingField_);
        WriteSetting(kModuleName, s, "cbTraceField", cbTraceField_);
        WriteSetting(kModuleName, s, "cbDurationField", cbDurationField_);
        WriteSetting(kModuleName, s, "cbTargetDate", cbTargetDate_);
        WriteSetting(kModuleName, s, "cbSecondaryField", cbSecondaryField_);
        MakeDefault();
    });
    hasChanged_ = false;
}

void ProfileData::SaveReportOptions() {
    Store::user().transaction([&] {
        const std::string s = section();
        WriteSetting(kModuleName, s, "RemoveLinks", std::to_string(RemoveLinks_));
        WriteSetting(kModuleName, s, "iRLRCountThresh", std::to_string(iRLRCountThresh_));
        WriteSetting(kModuleName, s, "iRLRPredThresh", std::to_string(iRLRPredThresh_));
        MakeDefault();
    });
}

void ProfileData::Save() {
    Store::user().transaction([&] {
        SaveReportOptions();
        SaveSettings();
    });
}

void ProfileData::MakeDefault() { WriteSetting(kModuleName, kOptions, kDefaultProfileValue, profileName_); }

void ProfileData::SaveAs(const std::string& NewName, bool SaveNow) {
    if (!isValidName(NewName))
        throw host::HostError(host::HostErrorCode::InvalidArgument,
                              "A profile name cannot be empty or contain a backslash (\\): \"" + NewName + "\"");
    profileName_ = NewName;
    if (SaveNow) Save();
}

std::string ProfileData::Delete() {
    // The store matches key names without regard to case, so "default profile"
    // is the same key as the one that must never go.
    if (foldName(profileName_) == foldName(kDefaultProfileName)) return "You cannot delete the default profile";
    DeleteSettingKey(section());
    DeleteSettingValue(kOptions, kDefaultProfileValue);
    ProfileName(std::string(kDefaultProfileName));
    MakeDefault();
    return "Profile Deleted";
}

void ProfileData::setField(std::string& field, const std::string& value) {
    if (foldName(value) != foldName(field)) hasChanged_ = true;
    field = value;
}

ProfileData& CurrentProfile() {
    static ProfileData profile;
    return profile;
}

}  // namespace nodrava::profiles
