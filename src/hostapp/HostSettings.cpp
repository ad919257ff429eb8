#include "hostapp/HostSettings.h"

#include "profiles/Module1.h"

#include <string>

namespace nodrava::hostapp {

namespace {
constexpr std::string_view kRecentSection = "Recent Files";
constexpr std::string_view kWindowSection = "Window";
constexpr int kMaxRecent = 8;

std::string fileValue(int n) { return "File" + std::to_string(n); }
}  // namespace

QStringList storedRecentFiles() {
    QStringList files;
    for (int n = 1; n <= kMaxRecent; ++n) {
        const std::string path = profiles::ReadSetting(kHostSettingsApp, kRecentSection, fileValue(n), {});
        if (!path.empty()) files << QString::fromStdString(path);
    }
    return files;
}

void storeRecentFiles(const QStringList& files) {
    for (int n = 1; n <= kMaxRecent; ++n) {
        const QString path = files.value(n - 1);
        profiles::WriteSetting(kHostSettingsApp, kRecentSection, fileValue(n), path.toStdString());
    }
}

QByteArray storedWindowState(std::string_view name) {
    const std::string text = profiles::ReadSetting(kHostSettingsApp, kWindowSection, name, {});
    return QByteArray::fromBase64(QByteArray::fromStdString(text));
}

void storeWindowState(std::string_view name, const QByteArray& state) {
    profiles::WriteSetting(kHostSettingsApp, kWindowSection, name, state.toBase64().toStdString());
}

}  // namespace nodrava::hostapp
