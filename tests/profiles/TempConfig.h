#pragma once
// Points XDG_CONFIG_HOME (and XDG_CONFIG_DIRS, where the machine root is read
// from) at fresh folders for one test, so no test ever sees the user's own
// settings or the system's.

#include "profiles/TextCodec.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace nodrava::profiles::testing {

class TempConfig {
public:
    TempConfig() {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous_ = old;
        if (const char* old = std::getenv("XDG_CONFIG_DIRS")) previousDirs_ = old;
        std::string tmpl = (std::filesystem::temp_directory_path() / "nodrava-profiles-XXXXXX").string();
        dir_ = ::mkdtemp(tmpl.data());
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (dir_ / "system").c_str(), 1);
    }
    ~TempConfig() {
        // Nested configs hand the outer folder back.
        if (previous_.empty()) ::unsetenv("XDG_CONFIG_HOME");
        else ::setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
        if (previousDirs_.empty()) ::unsetenv("XDG_CONFIG_DIRS");
        else ::setenv("XDG_CONFIG_DIRS", previousDirs_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path storeFile() const { return dir_ / "trevask" / "registry.sqlite3"; }
    std::filesystem::path machineStoreFile() const { return dir_ / "system" / "trevask" / "registry.sqlite3"; }

    // What an administrator puts into the system's store: a text value under
    // HKEY_LOCAL_MACHINE\<key> (one level), in the store's own layout.
    void plantMachineText(const std::string& key, const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(machineStoreFile().parent_path());
        sqlite3* db = nullptr;
        sqlite3_open(machineStoreFile().c_str(), &db);
        Bytes data = utf8ToUtf16le(text);
        data.push_back(0);
        data.push_back(0);
        const std::string sql =
            "CREATE TABLE IF NOT EXISTS keys(id INTEGER PRIMARY KEY, parent INTEGER, name TEXT NOT NULL, fold TEXT NOT "
            "NULL);"
            "CREATE TABLE IF NOT EXISTS vals(key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,"
            " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, fold));"
            "INSERT OR IGNORE INTO keys VALUES (1, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),"
            " (2, NULL, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');"
            "PRAGMA user_version = 1;";
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        sqlite3_stmt* s = nullptr;
        if (rc == SQLITE_OK) {
            sqlite3_prepare_v2(db, "INSERT INTO keys(parent, name, fold) VALUES(2, ?1, ?2)", -1, &s, nullptr);
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, foldName(key).c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
            sqlite3_finalize(s);
        }
        if (rc == SQLITE_OK) {
            const auto id = sqlite3_last_insert_rowid(db);
            sqlite3_prepare_v2(db, "INSERT INTO vals VALUES(?1, ?2, ?3, 1, ?4)", -1, &s, nullptr);
            sqlite3_bind_int64(s, 1, id);
            sqlite3_bind_text(s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 3, foldName(name).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(s, 4, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
            sqlite3_finalize(s);
        }
        sqlite3_free(err);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error("cannot plant a machine value");
    }

private:
    std::filesystem::path dir_;
    std::string previous_, previousDirs_;
};

}  // namespace nodrava::profiles::testing
