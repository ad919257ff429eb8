#include "profiles/RegistryStore.h"

#include "host/HostError.h"

#include <sqlite3.h>

#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <set>
#include <thread>

namespace nodrava::profiles {
namespace {

using host::HostError;

constexpr int kSchemaVersion = 1;
constexpr int kBusyWaitMs = 10000;  // another instance holding the write lock

StoreNotice& noticeHook() {
    static StoreNotice hook;
    return hook;
}

void notify(const std::string& text) {
    if (noticeHook()) noticeHook()(text);
    else std::cerr << text << "\n";
}

[[noreturn]] void fail(sqlite3* db, int rc) {
    const std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw HostError(rc, "Settings store: " + text);
}

// A prepared statement that finalises itself.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : db_(db) {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr);
        if (rc != SQLITE_OK) fail(db, rc);
    }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& bind(int i, std::int64_t v) {
        check(sqlite3_bind_int64(s_, i, v));
        return *this;
    }
    Stmt& bind(int i, std::string_view v) {
        check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Stmt& bind(int i, const Bytes& v) {
        // An empty blob binds as a zero-length blob, never as NULL.
        static const std::uint8_t none = 0;
        check(sqlite3_bind_blob(s_, i, v.empty() ? &none : v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is available.
    bool step() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, rc);
    }
    void run() {
        while (step()) {
        }
    }
    // Ready to run again with new bindings.
    void reset() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    std::int64_t integer(int col) { return sqlite3_column_int64(s_, col); }
    std::string text(int col) {
        const auto* p = sqlite3_column_text(s_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(s_, col)) : std::string();
    }
    Bytes blob(int col) {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, col));
        return p ? Bytes(p, p + sqlite3_column_bytes(s_, col)) : Bytes();
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) fail(db_, rc);
    }
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const std::string text = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw HostError(rc, "Settings store: " + text);
    }
}

std::int64_t rootId(Root root) { return root == Root::CurrentUser ? 1 : 2; }

bool isDamageCode(int rc) {
    rc &= 0xFF;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Our tables with the columns we use: another program's database may carry
// the same version number.
bool hasOurSchema(sqlite3* db) {
    Stmt version(db, "PRAGMA user_version");
    if (!version.step() || version.integer(0) != kSchemaVersion) return false;
    const auto columns = [&](const char* table) {
        std::set<std::string> names;
        Stmt q(db, "SELECT name FROM pragma_table_info(?1)");
        q.bind(1, std::string_view(table));
        while (q.step()) names.insert(q.text(0));
        return names;
    };
    const auto keys = columns("keys"), vals = columns("vals");
    for (const char* c : {"id", "parent", "name", "fold"})
        if (!keys.count(c)) return false;
    for (const char* c : {"key", "name", "fold", "type", "data"})
        if (!vals.count(c)) return false;
    return true;
}

// A connection with extended result codes and the wait for another instance's
// write lock; a failure to open is the store's error, with the file named.
sqlite3* openConnection(const std::filesystem::path& file, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw HostError(rc, "Settings store " + file.string() + ": " + text);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyWaitMs);
    return db;
}

}  // namespace

void setStoreNotice(StoreNotice notice) { noticeHook() = std::move(notice); }

std::string rootName(Root root) { return root == Root::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE"; }

std::optional<Root> rootFromName(std::string_view name) {
    const std::string f = foldName(name);
    if (f == "HKEY_CURRENT_USER" || f == "HKCU") return Root::CurrentUser;
    if (f == "HKEY_LOCAL_MACHINE" || f == "HKLM") return Root::LocalMachine;
    return std::nullopt;
}

std::vector<std::string> splitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('\\', start);
        const std::string_view piece =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty()) parts.emplace_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::filesystem::path Store::userStorePath() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".config";
    }
    return base / "trevask" / "registry.sqlite3";
}

std::filesystem::path Store::machineStorePath() {
    std::string first;
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS")) {
        const std::string_view all(dirs);
        first = std::string(all.substr(0, all.find(':')));
    }
    const std::filesystem::path base = first.empty() ? std::filesystem::path("/etc/xdg") : std::filesystem::path(first);
    return base / "trevask" / "registry.sqlite3";
}

Store& Store::user() {
    static std::unique_ptr<Store> store;
    const auto path = userStorePath();
    if (!store || store->file() != path) {
        store.reset();
        store = std::make_unique<Store>(path);
    }
    return *store;
}

Store::Store(std::filesystem::path file) : file_(std::move(file)) { open(); }

Store::Store(std::filesystem::path file, ReadOnly) : file_(std::move(file)), readOnly_(true) {
    // Never created, repaired or set aside: the file is not ours.
    db_ = openConnection(file_, SQLITE_OPEN_READONLY);
    try {
        if (!hasOurSchema(db_))
            throw HostError(SQLITE_NOTADB, "Settings store " + file_.string() + ": not a settings store");
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

Store* Store::machine() {
    if (readOnly_) return this;
    const auto path = machineStorePath();
    if (machine_ && machine_->file() == path) return machine_.get();
    machine_.reset();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    try {
        machine_.reset(new Store(path, ReadOnly{}));
    } catch (const HostError&) {
        return nullptr;  // unreadable: the machine root is empty, as when the file is missing
    }
    return machine_.get();
}

Store::~Store() {
    if (db_) sqlite3_close_v2(db_);
}

void Store::open() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    for (int attempt = 0; attempt < 2; ++attempt) {
        db_ = openConnection(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        try {
            if (looksDamaged()) {
                setAside();
                continue;
            }
            createSchema();
            return;
        } catch (const HostError& e) {
            if (!isDamageCode(static_cast<int>(e.number())) || attempt > 0) {
                // The constructor fails, so no destructor will close it.
                sqlite3_close_v2(db_);
                db_ = nullptr;
                throw;
            }
            setAside();
        }
    }
    throw HostError(SQLITE_CANTOPEN, "Settings store " + file_.string() + ": cannot be created");
}

// A file that is not a database, fails its check, or is some other program's
// database is damaged as far as the settings are concerned.
bool Store::looksDamaged() {
    exec(db_, "PRAGMA foreign_keys = ON");
    {
        Stmt check(db_, "PRAGMA quick_check");
        if (!check.step() || check.text(0) != "ok") return true;
    }
    Stmt version(db_, "PRAGMA user_version");
    version.step();
    const auto v = version.integer(0);
    if (v == kSchemaVersion) return !hasOurSchema(db_);
    if (v != 0) return true;
    Stmt tables(db_, "SELECT count(*) FROM sqlite_master");
    tables.step();
    return tables.integer(0) != 0;
}

void Store::setAside() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    // Never overwrite an earlier copy: link() fails when the name is taken.
    std::filesystem::path kept;
    for (int n = 0;; ++n) {
        kept = file_;
        kept += ".damaged-" + stamp() + (n ? "-" + std::to_string(n) : "");
        if (::link(file_.c_str(), kept.c_str()) == 0) break;
        if (errno != EEXIST || n > 1000)
            throw HostError(SQLITE_CANTOPEN, "Settings store " + file_.string() +
                                                 " is damaged and cannot be kept aside: " + std::strerror(errno));
    }
    std::filesystem::remove(file_);
    std::error_code ec;
    auto side = [&](const char* suffix) {
        std::filesystem::path p = file_;
        p += suffix;
        if (!std::filesystem::exists(p, ec)) return;
        std::filesystem::path q = kept;
        q += suffix;
        std::filesystem::rename(p, q, ec);
    };
    side("-wal");
    side("-journal");
    std::filesystem::path shm = file_;
    shm += "-shm";
    std::filesystem::remove(shm, ec);
    notify("The settings file " + file_.string() + " was damaged. It has been kept as " + kept.string() +
           " and the settings start empty.");
}

void Store::createSchema() {
    // WAL lets a reader run beside a writer; FULL sync makes each commit durable.
    // Switching the journal does not wait for another instance's lock, so it
    // is retried here for as long as a write would wait.
    for (int waited = 0;; waited += 20) {
        {
            Stmt mode(db_, "PRAGMA journal_mode");
            if (mode.step() && mode.text(0) == "wal") break;
        }
        const int rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) break;
        if ((rc & 0xFF) != SQLITE_BUSY || waited >= kBusyWaitMs) fail(db_, rc);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    exec(db_, "PRAGMA synchronous = FULL");
    exec(db_, "BEGIN IMMEDIATE");
    try {
        exec(db_,
             "CREATE TABLE IF NOT EXISTS keys("
             " id INTEGER PRIMARY KEY,"
             " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
             " name TEXT NOT NULL, fold TEXT NOT NULL);"
             "CREATE UNIQUE INDEX IF NOT EXISTS keys_by_name ON keys(parent, fold);"
             "CREATE TABLE IF NOT EXISTS vals("
             " key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
             " name TEXT NOT NULL, fold TEXT NOT NULL,"
             " type INTEGER NOT NULL, data BLOB NOT NULL,"
             " PRIMARY KEY(key, fold));"
             "INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES"
             " (1, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),"
             " (2, NULL, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');"
             "PRAGMA user_version = 1;");
        exec(db_, "COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

template <typename Fn>
auto Store::inWrite(Fn&& fn) {
    if (!sqlite3_get_autocommit(db_)) return fn();  // inside transaction()
    exec(db_, "BEGIN IMMEDIATE");
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            exec(db_, "COMMIT");
        } else {
            auto result = fn();
            exec(db_, "COMMIT");
            return result;
        }
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

template <typename Fn>
auto Store::inRead(Fn&& fn) {
    if (!sqlite3_get_autocommit(db_)) return fn();
    exec(db_, "BEGIN");
    try {
        auto result = fn();
        exec(db_, "COMMIT");
        return result;
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Store::transaction(const std::function<void()>& fn) {
    const bool outer = sqlite3_get_autocommit(db_);
    try {
        if (outer) {
            exec(db_, "BEGIN IMMEDIATE");
        } else {
            exec(db_, "SAVEPOINT nested");
        }
        fn();
        exec(db_, outer ? "COMMIT" : "RELEASE nested");
    } catch (...) {
        if (outer) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        else sqlite3_exec(db_, "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
        throw;
    }
}

bool Store::writable(Root root) const { return root == Root::CurrentUser && !readOnly_; }

std::optional<std::int64_t> Store::findKey(Root root, std::string_view path) {
    std::int64_t id = rootId(root);
    for (const auto& part : splitKeyPath(path)) {
        Stmt q(db_, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
        q.bind(1, id).bind(2, foldName(part));
        if (!q.step()) return std::nullopt;
        id = q.integer(0);
    }
    return id;
}

std::int64_t Store::ensureKey(Root root, std::string_view path) {
    std::int64_t id = rootId(root);
    for (const auto& part : splitKeyPath(path)) {
        const std::string fold = foldName(part);
        Stmt q(db_, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
        q.bind(1, id).bind(2, fold);
        if (q.step()) {
            id = q.integer(0);
            continue;
        }
        Stmt ins(db_, "INSERT INTO keys(parent, name, fold) VALUES(?1, ?2, ?3)");
        ins.bind(1, id).bind(2, part).bind(3, fold).run();
        id = sqlite3_last_insert_rowid(db_);
    }
    return id;
}

bool Store::keyExists(Root root, std::string_view path, bool forWriting) {
    if (forWriting && !writable(root)) return false;
    if (root == Root::LocalMachine && !readOnly_) {
        Store* m = machine();
        return m && m->keyExists(root, path);
    }
    return inRead([&] { return findKey(root, path).has_value(); });
}

long Store::createKey(Root root, std::string_view path) {
    if (!writable(root)) return RegStatus::AccessDenied;
    inWrite([&] { ensureKey(root, path); });
    return RegStatus::Ok;
}

std::optional<RegValue> Store::value(Root root, std::string_view path, std::string_view name) {
    if (root == Root::LocalMachine && !readOnly_) {
        Store* m = machine();
        return m ? m->value(root, path, name) : std::nullopt;
    }
    return inRead([&]() -> std::optional<RegValue> {
        const auto key = findKey(root, path);
        if (!key) return std::nullopt;
        Stmt q(db_, "SELECT name, type, data FROM vals WHERE key = ?1 AND fold = ?2");
        q.bind(1, *key).bind(2, foldName(name));
        if (!q.step()) return std::nullopt;
        return RegValue{q.text(0), static_cast<std::uint32_t>(q.integer(1)), q.blob(2)};
    });
}

namespace {
void upsertValue(sqlite3* db, std::int64_t key, std::string_view name, std::uint32_t type, const Bytes& data) {
    // The name stays as first written; type and data are replaced.
    Stmt q(db,
           "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
           " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    q.bind(1, key).bind(2, name).bind(3, foldName(name)).bind(4, std::int64_t{type}).bind(5, data).run();
}
}  // namespace

long Store::setValue(Root root, std::string_view path, std::string_view name, std::uint32_t type, const Bytes& data) {
    if (!writable(root)) return keyExists(root, path) ? RegStatus::AccessDenied : RegStatus::FileNotFound;
    return inWrite([&]() -> long {
        const auto key = findKey(root, path);
        if (!key) return RegStatus::FileNotFound;
        upsertValue(db_, *key, name, type, data);
        return RegStatus::Ok;
    });
}

long Store::createAndSetValue(Root root, std::string_view path, std::string_view name, std::uint32_t type,
                              const Bytes& data) {
    if (!writable(root)) return RegStatus::AccessDenied;
    inWrite([&] { upsertValue(db_, ensureKey(root, path), name, type, data); });
    return RegStatus::Ok;
}

bool Store::deleteValue(Root root, std::string_view path, std::string_view name) {
    if (!writable(root)) return false;
    return inWrite([&] {
        const auto key = findKey(root, path);
        if (!key) return false;
        Stmt q(db_, "DELETE FROM vals WHERE key = ?1 AND fold = ?2");
        q.bind(1, *key).bind(2, foldName(name)).run();
        return sqlite3_changes(db_) > 0;
    });
}

bool Store::deleteKey(Root root, std::string_view path) {
    if (!writable(root) || splitKeyPath(path).empty()) return false;
    return inWrite([&] {
        const auto key = findKey(root, path);
        if (!key) return false;
        Stmt children(db_, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
        children.bind(1, *key);
        if (children.step()) return false;
        Stmt del(db_, "DELETE FROM keys WHERE id = ?1");
        del.bind(1, *key).run();
        return true;
    });
}

bool Store::deleteTree(Root root, std::string_view path) {
    if (!writable(root) || splitKeyPath(path).empty()) return false;
    return inWrite([&] {
        const auto key = findKey(root, path);
        if (!key) return false;
        Stmt del(db_, "DELETE FROM keys WHERE id = ?1");  // the rest goes by cascade
        del.bind(1, *key).run();
        return true;
    });
}

std::optional<std::vector<std::string>> Store::subKeys(Root root, std::string_view path) {
    if (root == Root::LocalMachine && !readOnly_) {
        Store* m = machine();
        return m ? m->subKeys(root, path) : std::nullopt;
    }
    return inRead([&]() -> std::optional<std::vector<std::string>> {
        const auto key = findKey(root, path);
        if (!key) return std::nullopt;
        std::vector<std::string> names;
        Stmt q(db_, "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold, name");
        q.bind(1, *key);
        while (q.step()) names.push_back(q.text(0));
        return names;
    });
}

std::optional<std::vector<RegValue>> Store::values(Root root, std::string_view path) {
    if (root == Root::LocalMachine && !readOnly_) {
        Store* m = machine();
        return m ? m->values(root, path) : std::nullopt;
    }
    return inRead([&]() -> std::optional<std::vector<RegValue>> {
        const auto key = findKey(root, path);
        if (!key) return std::nullopt;
        std::vector<RegValue> out;
        Stmt q(db_, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY fold, name");
        q.bind(1, *key);
        while (q.step()) out.push_back({q.text(0), static_cast<std::uint32_t>(q.integer(1)), q.blob(2)});
        return out;
    });
}

std::optional<std::string> Store::keyName(Root root, std::string_view path) {
    if (root == Root::LocalMachine && !readOnly_) {
        Store* m = machine();
        return m ? m->keyName(root, path) : std::nullopt;
    }
    return inRead([&]() -> std::optional<std::string> {
        std::string out = rootName(root);
        std::int64_t id = rootId(root);
        for (const auto& part : splitKeyPath(path)) {
            Stmt q(db_, "SELECT id, name FROM keys WHERE parent = ?1 AND fold = ?2");
            q.bind(1, id).bind(2, foldName(part));
            if (!q.step()) return std::nullopt;
            id = q.integer(0);
            out += "\\" + q.text(1);
        }
        return out;
    });
}

bool Store::visitTree(Root root, std::string_view path, const TreeVisitor& visit) {
    if (root == Root::LocalMachine && !readOnly_) {
        Store* m = machine();
        return m && m->visitTree(root, path, visit);
    }
    const auto top = keyName(root, path);
    if (!top) return false;
    return inRead([&] {
        const auto start = findKey(root, path);
        if (!start) return false;
        // By key id, so each key costs its own queries, not a walk down its path.
        struct Pending {
            std::int64_t id;
            std::string name;
        };
        std::vector<Pending> stack{{*start, *top}};
        Stmt vals(db_, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY fold, name");
        Stmt subs(db_, "SELECT id, name FROM keys WHERE parent = ?1 ORDER BY fold, name");
        while (!stack.empty()) {
            Pending k = std::move(stack.back());
            stack.pop_back();
            std::vector<RegValue> values;
            vals.reset();
            vals.bind(1, k.id);
            while (vals.step())
                values.push_back({vals.text(0), static_cast<std::uint32_t>(vals.integer(1)), vals.blob(2)});
            visit(k.name, values);
            std::vector<Pending> children;
            subs.reset();
            subs.bind(1, k.id);
            while (subs.step()) children.push_back({subs.integer(0), k.name + "\\" + subs.text(1)});
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(std::move(*it));
        }
        return true;
    });
}

}  // namespace nodrava::profiles
