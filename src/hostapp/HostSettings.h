#pragma once
// What the host window keeps between sessions, in the user's settings store
// beside the system's own settings: recent files, the window's size and the
// place of its splitter. Reads of what is not there give an empty answer;
// writes that fail throw host::HostError.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>

namespace nodrava::hostapp {

// The application key of the host window's settings.
inline constexpr std::string_view kHostSettingsApp = "Nodrava Host";

QStringList storedRecentFiles();
void storeRecentFiles(const QStringList& files);

// Window geometry and splitter state as Qt saves them.
QByteArray storedWindowState(std::string_view name);
void storeWindowState(std::string_view name, const QByteArray& state);

}  // namespace nodrava::hostapp
