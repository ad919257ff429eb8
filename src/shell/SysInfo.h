#pragma once
// Starting the system information program, found through two machine values
// of the settings store. Where they are absent the user is told so.

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace nodrava::shell {

inline constexpr std::uint32_t kHKEY_LOCAL_MACHINE = 0x80000002u;

// A value as the store keeps it: its type (1 text, 4 32-bit number, ...) and
// its bytes (text as UTF-16LE, usually with its terminating NUL).
struct StoredValue {
    std::uint32_t type = 1;
    QByteArray data;
};
// Reads one value; nullopt when the key or the value is missing. May throw.
using ValueReader =
    std::function<std::optional<StoredValue>(std::uint32_t root, const std::string& key, const std::string& name)>;
// The settings store installs its reader; without one every key is absent.
void setValueReader(ValueReader reader);

// True with KeyVal set when the value was read; False with KeyVal empty when
// the key or value is missing, unreadable or longer than 1024 bytes. A value
// of another type than text or number leaves KeyVal as it was. Never throws.
bool GetKeyValue(std::uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef, std::string& KeyVal);

void StartSysInfo();

}  // namespace nodrava::shell
