#include "cli/Settings.h"

#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/TextCodec.h"
#include "profiles/copyRegistry.h"

#include <vector>

namespace nodrava::cli {

void seedSettings() { profiles::seedFromEarlierEdition(); }

std::optional<std::string> storedProfileName(const std::string& name) {
    std::vector<std::string> names;
    profiles::EnumSubKeys(profiles::HKEY_CURRENT_USER, profiles::appKeyPath() + "\\Profiles", names);
    for (const auto& n : names)
        if (profiles::foldName(n) == profiles::foldName(name)) return n;
    return std::nullopt;
}

std::optional<std::string> profileToLoad(const std::string& name) {
    if (auto stored = storedProfileName(name)) return stored;
    if (profiles::foldName(name) == profiles::foldName(profiles::kDefaultProfileName))
        return std::string(profiles::kDefaultProfileName);
    return std::nullopt;
}

}  // namespace nodrava::cli
