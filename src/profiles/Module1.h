#pragma once
// String settings below the application key under HKEY_CURRENT_USER, and the
// listing of any key's subkeys. Reads of what is not there give the default;
// nothing here shows a message.

#include "profiles/RegistryStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace nodrava::profiles {

// The base name of the system's module file: it names the application key.
inline constexpr std::string_view kModuleName = "Nodrava2013";
inline constexpr std::string_view kAppKeyPrefix = "Software\\Trevask\\";
// The earlier edition's application key, same layout; seeds ours once.
inline constexpr std::string_view kEarlierAppKey = "Software\\Trevask\\Nodrava2011";

// "Software\Trevask\" & app
std::string appKeyPath(std::string_view app = kModuleName);

// Creates the section key when needed and stores text as a string value. A
// store that cannot be written (disk, permissions) throws HostError rather
// than losing the value unseen.
void WriteSetting(std::string_view app, std::string_view section, std::string_view name, std::string_view text);
// The stored text (any type, as text), or def when the key or value is missing.
std::string ReadSetting(std::string_view app, std::string_view section, std::string_view name, std::string_view def);
void DeleteSettingValue(std::string_view section, std::string_view name);
// Deletes a key below the application key; a key that still has subkeys stays.
void DeleteSettingKey(std::string_view path);
// The names of the key's direct subkeys at positions 0.. of names (which grows
// as needed); false and names untouched when the key cannot be opened; true
// when there is at least one.
bool EnumSubKeys(Root root, std::string_view path, std::vector<std::string>& names);

// A stored value as text: strings without their terminating NUL, numbers in decimal.
std::string valueAsText(const RegValue& value);

}  // namespace nodrava::profiles
