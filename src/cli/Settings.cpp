#include "cli/Settings.h"

#include "cli/Command.h"
#include "cli/Messages.h"

#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/TextCodec.h"
#include "profiles/copyRegistry.h"

#include <iostream>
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

profiles::ProfileData loadNamedProfile(const std::string& name) {
    seedSettings();
    const auto known = profileToLoad(name);
    if (!known)
        throw UsageError{"no profile \"" + name +
                         "\" is stored (nodrava-cli profiles lists them; profiles new NAME creates one)"};
    profiles::ProfileData p;
    p.ProfileName(*known);
    return p;
}

void reportSettingsErrorsAs(std::string_view command) {
    profiles::setRegistryErrorBox([prefix = messagePrefix(command)](const std::string& title, const std::string& text) {
        std::string shown = text;
        // The box's text ends with the routine, " (CopyKey)": an internal name.
        if (!verbose() && !shown.empty() && shown.back() == ')') {
            const auto open = shown.rfind(" (");
            if (open != std::string::npos) shown.erase(open);
        }
        std::cerr << prefix << "the settings store: " << shown << (verbose() ? " [" + title + "]" : "") << "\n";
    });
}

}  // namespace nodrava::cli
