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

}  // namespace nodrava::cli
