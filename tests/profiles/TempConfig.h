#pragma once
// Points XDG_CONFIG_HOME at a fresh folder for one test, so no test ever sees
// the user's own settings.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace nodrava::profiles::testing {

class TempConfig {
public:
    TempConfig() {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous_ = old;
        std::string tmpl = (std::filesystem::temp_directory_path() / "nodrava-profiles-XXXXXX").string();
        dir_ = ::mkdtemp(tmpl.data());
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    ~TempConfig() {
        // Nested configs hand the outer folder back.
        if (previous_.empty()) ::unsetenv("XDG_CONFIG_HOME");
        else ::setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path storeFile() const { return dir_ / "trevask" / "registry.sqlite3"; }

private:
    std::filesystem::path dir_;
    std::string previous_;
};

}  // namespace nodrava::profiles::testing
