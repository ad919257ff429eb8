#pragma once
// The host fields a profile may name, as the settings window offers them: the
// four text lists and the target-date list. The window builds its lists from
// these calls; the command line checks a field named in a profile against the
// same items, so both accept exactly the same names.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::profiles {

// One PopulateComboBox call: LeftString & n & RightString for n = 1..RepTimes,
// or LeftString alone when RepTimes is 0.
struct FieldItemsCall {
    std::string_view LeftString;
    std::int16_t RepTimes;
    std::string_view RightString;
    bool ClearBox;
};

// The five field settings of a profile, in the window's order.
enum class ProfileField { Ending, Trace, Duration, TargetDate, Secondary };

// The calls that fill the list of that setting, in order.
std::span<const FieldItemsCall> fieldItemCalls(ProfileField which);
// The field names those calls add, in order.
std::vector<std::string> fieldItems(ProfileField which);
// The offered field name that matches name in any letter case, spelled as the
// host spells it; nullopt when the list does not offer it.
std::optional<std::string> offeredField(ProfileField which, std::string_view name);

}  // namespace nodrava::profiles
