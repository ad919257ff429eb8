#pragma once
// The maker's support service: the update check at start-up and the
// submission of error reports. The default one reaches nobody: it answers
// "Not Connected" and keeps submitted reports in a local file.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace nodrava::shell {

inline constexpr std::string_view kNotConnected = "Not Connected";

class SupportService {
public:
    virtual ~SupportService() = default;
    // The update page's name, "" when there is none, or "Not Connected".
    virtual std::string CheckForUpdate(std::string_view product, int major, int minor, int revision) = 0;
    // Hands over one report text; throws when it cannot be kept.
    virtual void SubmitError(std::string_view report) = 0;
};

class LocalSupportService : public SupportService {
public:
    std::string CheckForUpdate(std::string_view product, int major, int minor, int revision) override;
    // Appends the report, one line each, to reportFile().
    void SubmitError(std::string_view report) override;
    // $XDG_DATA_HOME/trevask/error-reports.txt (~/.local/share/... when unset).
    static std::filesystem::path reportFile();
};

SupportService& supportService();
// nullptr restores the default.
void setSupportService(std::shared_ptr<SupportService> service);

// Asks the service at start-up and sets UpdateLocation and SupportConnected.
void checkForUpdate();

}  // namespace nodrava::shell
