#pragma once
// Key-level routines on any root: whether a key exists, copying a key (and its
// subtree), writing one typed value. Unexpected errors show the error box
// (title "Error " & number, text description & " (Routine)") and end the routine.

#include "profiles/RegistryStore.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nodrava::profiles {

// What SetKeyValue may be given: text, a byte array, an array of numbers
// (each converted to a byte), or a number.
using KeyValueData = std::variant<std::string, Bytes, std::vector<double>, double>;

// Whether the key can be opened for reading and writing.
bool KeyExists(Root root, std::string_view path);
// Creates the destination first, then copies the source's values (names and
// string data stripped of blanks; unnamed values and types 5, 6 skipped) and
// its subkeys, recursively with the flag. False when anything failed; the copy
// goes on as far as it can.
bool CopyKey(Root sourceRoot, std::string_view sourcePath, Root destRoot, std::string_view destPath, bool recursive);
// Writes one value into an existing key. 0 on success, the registry's error
// code otherwise (FileNotFound for a missing key), -1 for a type it does not
// write (5, 6, others).
long SetKeyValue(Root root, std::string_view path, std::string_view name, const KeyValueData& value, long type);

// Seeds the application key from the earlier edition's key while ours is missing.
void seedFromEarlierEdition();

// The error box; the windows install a message box, the default writes to stderr.
using RegistryErrorBox = std::function<void(const std::string& title, const std::string& text)>;
void setRegistryErrorBox(RegistryErrorBox box);

}  // namespace nodrava::profiles
