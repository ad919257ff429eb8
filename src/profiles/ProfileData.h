#pragma once
// One named settings profile in memory and its place in the registry:
//   Software\Trevask\Nodrava2013\Options           DefaultProfile
//   Software\Trevask\Nodrava2013\Profiles\<name>   the five field names and the
//                                                   three report options, all as text
// Properties read as name() and write as name(value), as the profile's
// automation interface has them.

#include <cstdint>
#include <string>
#include <string_view>

namespace nodrava::profiles {

// The profile used when no default is recorded; it can never be deleted.
inline constexpr std::string_view kDefaultProfileName = "Default Profile";

class ProfileData {
public:
    // Loads the recorded default profile, or "Default Profile".
    ProfileData();

    void GetDefault();
    void MakeDefault();
    // Renames in memory without loading; with SaveNow, saves under the new name.
    void SaveAs(const std::string& NewName, bool SaveNow = true);
    // "Profile Deleted", or "You cannot delete the default profile".
    std::string Delete();
    void Retrieve();
    void RetrieveReportOptions();
    void RetrieveSettings();
    void Save();
    void SaveReportOptions();
    void SaveSettings();

    // Setting the name loads that profile. Empty names and names with a
    // backslash (which would address other keys) throw HostError 5.
    void ProfileName(const std::string& name);
    const std::string& ProfileName() const { return profileName_; }
    bool HasChanged() const { return hasChanged_; }

    // Options: stored in memory only until the next save.
    void iRLRPredThresh(std::int16_t v) { iRLRPredThresh_ = v; }
    std::int16_t iRLRPredThresh() const { return iRLRPredThresh_; }
    void iRLRCountThresh(std::int16_t v) { iRLRCountThresh_ = v; }
    std::int16_t iRLRCountThresh() const { return iRLRCountThresh_; }
    void RemoveLinks(std::int16_t v) { RemoveLinks_ = v; }
    std::int16_t RemoveLinks() const { return RemoveLinks_; }

    // Field names (bare host names). A change other than of letter case sets HasChanged.
    void cbSecondaryField(const std::string& v) { setField(cbSecondaryField_, v); }
    const std::string& cbSecondaryField() const { return cbSecondaryField_; }
    void cbTargetDate(const std::string& v) { setField(cbTargetDate_, v); }
    const std::string& cbTargetDate() const { return cbTargetDate_; }
    void cbDurationField(const std::string& v) { setField(cbDurationField_, v); }
    const std::string& cbDurationField() const { return cbDurationField_; }
    void cbTraceField(const std::string& v) { setField(cbTraceField_, v); }
    const std::string& cbTraceField() const { return cbTraceField_; }
    void cbEndingField(const std::string& v) { setField(cbEndingField_, v); }
    const std::string& cbEndingField() const { return cbEndingField_; }

    // Whether a name may name a profile (see ProfileName).
    static bool isValidName(std::string_view name);

private:
    void setField(std::string& field, const std::string& value);
    std::string section() const;

    std::string cbEndingField_;
    std::string cbTraceField_;
    std::string cbDurationField_;
    std::string cbTargetDate_;
    std::string cbSecondaryField_;
    std::int16_t RemoveLinks_ = 0;
    std::int16_t iRLRCountThresh_ = 100;
    std::int16_t iRLRPredThresh_ = 5;
    std::string profileName_;
    bool hasChanged_ = false;
};

// The profile the windows share, created (and loaded) on first use.
ProfileData& CurrentProfile();
// The name of the profile the windows treat as current; starts empty.
inline std::string CurrentProfileName;

}  // namespace nodrava::profiles
