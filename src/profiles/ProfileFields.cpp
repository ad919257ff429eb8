#include "profiles/ProfileFields.h"

#include "profiles/TextCodec.h"

namespace nodrava::profiles {
namespace {

constexpr FieldItemsCall kTextCalls[] = {{"Text", 30, "", true}};
constexpr FieldItemsCall kTargetDateCalls[] = {
    {"Baseline Finish", 0, "", true}, {"Baseline", 10, " Finish", false},
    {"Baseline Start", 0, "", false}, {"Baseline", 10, " Start", false},
    {"Date", 10, "", false},          {"Deadline", 0, "", false},
    {"Finish", 10, "", false},        {"Start", 10, "", false},
};

}  // namespace

std::span<const FieldItemsCall> fieldItemCalls(ProfileField which) {
    if (which == ProfileField::TargetDate) return kTargetDateCalls;
    return kTextCalls;
}

std::vector<std::string> fieldItems(ProfileField which) {
    std::vector<std::string> names;
    for (const FieldItemsCall& c : fieldItemCalls(which)) {
        if (c.RepTimes == 0) {
            names.emplace_back(std::string(c.LeftString) + std::string(c.RightString));
            continue;
        }
        for (int n = 1; n <= c.RepTimes; ++n)
            names.push_back(std::string(c.LeftString) + std::to_string(n) + std::string(c.RightString));
    }
    return names;
}

std::optional<std::string> offeredField(ProfileField which, std::string_view name) {
    const std::string folded = foldName(name);
    for (auto& item : fieldItems(which))
        if (foldName(item) == folded) return item;
    return std::nullopt;
}

}  // namespace nodrava::profiles
