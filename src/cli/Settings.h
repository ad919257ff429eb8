#pragma once
// What a command does before it reads settings, and how it finds a profile by
// the name a user types.

#include "profiles/ProfileData.h"

#include <optional>
#include <string>
#include <string_view>

namespace nodrava::cli {

// The window's start-up seeding: the earlier edition's settings key copied in
// while this edition's key is missing, so settings imported a moment ago are
// seen at once.
void seedSettings();

// The stored profile of that name in any letter case, spelled as stored; nullopt when none is.
std::optional<std::string> storedProfileName(const std::string& name);
// The profile to load for a name a user gives: the stored one, or "Default
// Profile", which loads (with empty fields) even before it is stored, as it
// does for the windows. nullopt for any other name that is not stored.
std::optional<std::string> profileToLoad(const std::string& name);

// For --profile NAME: seeds, then loads that profile. A name that is not
// stored is bad usage (UsageError) that says how to list or create profiles.
profiles::ProfileData loadNamedProfile(const std::string& name);

// Errors of the settings store's key routines go to stderr as the command's
// messages; the routine's name is added only with --verbose.
void reportSettingsErrorsAs(std::string_view command);

}  // namespace nodrava::cli
