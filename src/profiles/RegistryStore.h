#pragma once
// The per-user registry: keys in a hierarchy under two roots, typed values,
// names matched without regard to letter case and kept as first written. It
// lives in one SQLite file, $XDG_CONFIG_HOME/trevask/registry.sqlite3
// (~/.config/... when the variable is unset). Every write is one transaction,
// so two instances writing at once both succeed and a crash loses nothing that
// was committed. The machine root is read, never written, from the system's
// file (the first folder of $XDG_CONFIG_DIRS, /etc/xdg by default): what it
// holds is the administrator's choice, never something a user's import put there.

#include "profiles/TextCodec.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace nodrava::profiles {

// The predefined roots, numbered as the registry numbers them.
enum class Root : std::uint32_t { CurrentUser = 0x80000001u, LocalMachine = 0x80000002u };
inline constexpr Root HKEY_CURRENT_USER = Root::CurrentUser;
inline constexpr Root HKEY_LOCAL_MACHINE = Root::LocalMachine;
std::string rootName(Root root);                          // "HKEY_CURRENT_USER"
std::optional<Root> rootFromName(std::string_view name);  // also HKCU, HKLM; any case

// Value types by the registry's numbering.
namespace RegType {
constexpr std::uint32_t String = 1, ExpandString = 2, Binary = 3, DWord = 4, DWordBigEndian = 5, Link = 6,
                        MultiString = 7;
}

// Status codes of writes, as the registry reports them.
namespace RegStatus {
constexpr long Ok = 0, FileNotFound = 2, AccessDenied = 5;
}

struct RegValue {
    std::string name;  // as first written
    std::uint32_t type = RegType::String;
    Bytes data;  // as the registry keeps it: strings are UTF-16LE with their NUL
};

// Store failures that are not "not there" (disk errors, a file locked past the
// wait, a read-only folder) throw host::HostError with the database's error
// number and text.

class Store {
public:
    // The current user's store; reopened when XDG_CONFIG_HOME points elsewhere
    // (tests move it between cases).
    static Store& user();
    static std::filesystem::path userStorePath();
    static std::filesystem::path machineStorePath();

    explicit Store(std::filesystem::path file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // Whether the key exists; with forWriting, also whether it may be written
    // (the machine root is read-only to the system).
    bool keyExists(Root root, std::string_view path, bool forWriting = false);
    // Creates the key and its missing parents. AccessDenied under the machine root.
    long createKey(Root root, std::string_view path);
    std::optional<RegValue> value(Root root, std::string_view path, std::string_view name);
    // Writes into an existing key; FileNotFound when it is missing.
    long setValue(Root root, std::string_view path, std::string_view name, std::uint32_t type, const Bytes& data);
    // Creates the key when needed, then writes, in one transaction.
    long createAndSetValue(Root root, std::string_view path, std::string_view name, std::uint32_t type,
                           const Bytes& data);
    // False when the key or value is missing.
    bool deleteValue(Root root, std::string_view path, std::string_view name);
    // Deletes a key that has no subkeys (as the registry does); false otherwise.
    bool deleteKey(Root root, std::string_view path);
    // Deletes a key with everything below it.
    bool deleteTree(Root root, std::string_view path);
    // Direct subkeys in a stable order (by name, ignoring case); nullopt when
    // the key is missing.
    std::optional<std::vector<std::string>> subKeys(Root root, std::string_view path);
    // The key's values, by name ignoring case; nullopt when the key is missing.
    std::optional<std::vector<RegValue>> values(Root root, std::string_view path);
    // The key's own name as first written, for each step of the path; nullopt when missing.
    std::optional<std::string> keyName(Root root, std::string_view path);
    // The key and every key below it, parents before children, subkeys in the
    // order of subKeys(): each with its full name and values. False when missing.
    using TreeVisitor = std::function<void(const std::string& fullName, const std::vector<RegValue>& values)>;
    bool visitTree(Root root, std::string_view path, const TreeVisitor& visit);

    // Runs fn as one transaction: all of it is stored or none of it. Calls nest.
    void transaction(const std::function<void()>& fn);

private:
    struct ReadOnly {};
    Store(std::filesystem::path file, ReadOnly);
    // The system's store that machine-root reads go to; nullptr when it is
    // missing or cannot be read (then the machine root holds nothing).
    Store* machine();
    void open();
    void createSchema();
    bool looksDamaged();
    void setAside();
    std::optional<std::int64_t> findKey(Root root, std::string_view path);
    std::int64_t ensureKey(Root root, std::string_view path);
    bool writable(Root root) const;
    template <typename Fn>
    auto inWrite(Fn&& fn);
    template <typename Fn>
    auto inRead(Fn&& fn);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    std::unique_ptr<Store> machine_;
};

// Splits a key path at its backslashes; empty pieces are left out.
std::vector<std::string> splitKeyPath(std::string_view path);

// Who tells the user about a store that had to be set aside (once per file).
// The windows install a message box; without one the text goes to stderr.
using StoreNotice = std::function<void(const std::string& text)>;
void setStoreNotice(StoreNotice notice);

}  // namespace nodrava::profiles
