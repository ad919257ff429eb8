#include "app/Nodrava.h"

#include "app/frmSplash.h"
#include "profiles/RegistryStore.h"
#include "profiles/copyRegistry.h"
#include "profilewindows/MainWindowProfiles.h"
#include "shell/Global.h"
#include "shell/HelpWindow.h"
#include "shell/MainMenu.h"
#include "shell/SysInfo.h"

namespace nodrava::app {

namespace {
// The machine values System Information looks for, read from the settings store.
std::optional<shell::StoredValue> readStoredValue(std::uint32_t root, const std::string& key, const std::string& name) {
    auto value = profiles::Store::user().value(static_cast<profiles::Root>(root), key, name);
    if (!value) return std::nullopt;
    return shell::StoredValue{value->type, QByteArray(reinterpret_cast<const char*>(value->data.data()),
                                                      static_cast<qsizetype>(value->data.size()))};
}
}  // namespace

Nodrava::Nodrava(host::HostApplication& host) : host_(host) {}

Nodrava::~Nodrava() = default;

void Nodrava::Show() {
    shell::setHostApplication(&host_);
    shell::setValueReader(readStoredValue);
    profiles::installRegistryMessageBoxes();

    // The centre first: the seeding may already have to tell the user something
    // (a damaged settings store), and its box is centred over the host window.
    shell::setFormCenter(host_.windowTop(), host_.windowHeight(), host_.windowLeft(), host_.windowWidth());
    profiles::seedFromEarlierEdition();
    if (!splash_) splash_ = std::make_unique<frmSplash>(host_);
    try {
        shell::HelpFile = shell::defaultHelpFile().toStdString();
        shell::installHelpKey();
        shell::CenterForm(*splash_);
    } catch (...) {
        // A splash left loaded would tick later and open the main window unasked.
        splash_.reset();
        throw;
    }
    // Closing the splash unloads it: the next Show starts from a fresh one.
    splash_.reset();
}

}  // namespace nodrava::app
