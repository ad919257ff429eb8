#pragma once
// Helpers the fuzz targets share: the input as text, and a scratch folder of
// this process for the targets whose code under test reads and writes files.

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace nodrava::fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline std::filesystem::path& scratchDir() {
    static std::filesystem::path dir;
    return dir;
}

inline const std::filesystem::path& scratch() {
    if (scratchDir().empty()) {
        std::string t = (std::filesystem::temp_directory_path() / "nodrava-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(t.data());
        if (!made) std::abort();
        scratchDir() = made;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
    }
    return scratchDir();
}

}  // namespace nodrava::fuzz
