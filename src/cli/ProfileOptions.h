#pragma once
// A profile's settings under the names the command line gives them
// (ending-field, trace-field, ..., remove-links, the two thresholds): read out
// of a profile, and set from OPTION=VALUE words with the settings window's checks.

#include "profiles/ProfileData.h"

#include <string>
#include <vector>

namespace nodrava::cli {

struct ProfileOptionValue {
    enum Kind { Text, Switch, Number };
    std::string option;  // "trace-field"
    Kind kind = Text;
    std::string text;  // as shown: "Text2", "on", "100"
    long number = 0;   // Switch and Number
};

// The profile's eight settings, in the window's order.
std::vector<ProfileOptionValue> profileOptionValues(const profiles::ProfileData& p);

struct ProfileChange {
    bool fields = false;   // one of the five field names was given
    bool options = false;  // remove-links or a threshold was given
    std::string summary;   // "trace-field=Text2, remove-links=on"
};

// Applies OPTION=VALUE words to the profile in memory. A field must be one the
// settings window offers for that setting (any letter case; stored as the
// host spells it), and a profile with fields names an ending-point field and a
// trace field. Throws UsageError, changing nothing, when a word does not fit.
ProfileChange applyProfileOptions(profiles::ProfileData& p, const std::vector<std::string>& words);

// "ending-field, trace-field, ..."
std::string profileOptionNames();
extern const char* const kProfileOptionsHelp;

}  // namespace nodrava::cli
