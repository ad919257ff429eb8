#pragma once
// What a command does before it reads settings, and how it finds a profile by
// the name a user types.

#include <optional>
#include <string>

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

}  // namespace nodrava::cli
