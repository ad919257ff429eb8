#include "shell/SupportService.h"

#include "host/HostError.h"
#include "shell/Global.h"
#include "shell/Version.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace nodrava::shell {

namespace {
std::shared_ptr<SupportService>& current() {
    static std::shared_ptr<SupportService> service = std::make_shared<LocalSupportService>();
    return service;
}
}  // namespace

std::string LocalSupportService::CheckForUpdate(std::string_view, int, int, int) { return std::string(kNotConnected); }

std::filesystem::path LocalSupportService::reportFile() {
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) base = data;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else base = std::filesystem::temp_directory_path();
    return base / "trevask" / "error-reports.txt";
}

void LocalSupportService::SubmitError(std::string_view report) {
    const auto file = reportFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) throw host::HostError(75, "Path/File access error: " + file.string());
    out << report << '\n';
    out.flush();
    if (!out) throw host::HostError(57, "Device I/O error: " + file.string());
}

SupportService& supportService() { return *current(); }

void setSupportService(std::shared_ptr<SupportService> service) {
    current() = service ? std::move(service) : std::make_shared<LocalSupportService>();
}

void checkForUpdate() {
    const std::string answer =
        supportService().CheckForUpdate(kDisplayName, kVersionMajor, kVersionMinor, kVersionRevision);
    SupportConnected = answer != kNotConnected;
    UpdateLocation = SupportConnected ? answer : std::string();
}

}  // namespace nodrava::shell
