// nodrava-cli registry export|import: moves settings keys in the registry
// editor's file formats, e.g. the earlier Windows edition's key into this store.

#include "cli/Command.h"
#include "cli/Messages.h"
#include "cli/Settings.h"
#include "host/HostError.h"
#include "profiles/Module1.h"
#include "profiles/RegFile.h"
#include "profiles/copyRegistry.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::profiles;

int exportKey(const std::vector<std::string>& args, std::ostream& out, const Messages& msg) {
    std::vector<std::string> rest;
    RegFormat format = RegFormat::Version5;
    for (const auto& a : args) {
        if (a == "--version4") format = RegFormat::Version4;
        else if (!a.empty() && a[0] == '-') throw UsageError{"unknown option '" + a + "' (see --help)"};
        else rest.push_back(a);
    }
    if (rest.size() != 2) throw UsageError{"export needs the KEY to export and the FILE.reg to write"};
    seedSettings();  // what the window would read is what is exported
    try {
        exportRegFile(Store::user(), rest[0], rest[1], format);
    } catch (const std::exception& e) {  // RegFileError, HostError, a file system error
        msg.error("nothing exported: " + std::string(e.what()));
        return kExitFailed;
    }
    out << "Exported " << rest[0] << " to " << rest[1] << "\n";
    return kExitOk;
}

// The earlier edition's key and everything below it as export text; "" when it is missing.
std::string earlierKeyText() {
    if (!KeyExists(HKEY_CURRENT_USER, kEarlierAppKey)) return {};
    try {
        return exportRegText(Store::user(), HKEY_CURRENT_USER, kEarlierAppKey, RegFormat::Version5);
    } catch (const std::exception&) {
        return {};
    }
}

int importFile(const std::vector<std::string>& args, std::ostream& out, const Messages& msg) {
    if (args.size() != 1) throw UsageError{"import needs the FILE.reg to read"};
    // Whether this edition's key was there before: the earlier edition's key is
    // copied in only while it is missing. The earlier key's content, to tell
    // whether this file wrote to it.
    const bool hadOwnKey = KeyExists(HKEY_CURRENT_USER, appKeyPath());
    const std::string earlierBefore = earlierKeyText();
    try {
        const auto n = importRegFile(Store::user(), args[0]);
        out << "Imported " << args[0] << ": " << plural(static_cast<long long>(n.keys), "key") << ", "
            << plural(static_cast<long long>(n.values), "value");
        if (n.deleted) out << ", " << n.deleted << " removed";
        out << "\n";
    } catch (const RegFileError& e) {
        msg.error(args[0] + ": " + e.what() + "; nothing was imported");
        return kExitFailed;
    } catch (const host::HostError& e) {
        msg.error(args[0] + ": " + e.text() + "; nothing was imported");
        return kExitFailed;
    }
    if (hadOwnKey && earlierKeyText() != earlierBefore)
        msg.warning("this edition's settings already exist, so the earlier edition's key (HKEY_CURRENT_USER\\" +
                    std::string(kEarlierAppKey) + ") is not copied over them; its profiles stay unused");
    return kExitOk;
}

const CommandRegistration registration{
    Command{"registry", "registry export KEY FILE.reg | import FILE.reg", "move settings keys in registry-editor files",
            "  export KEY FILE.reg       write KEY (HKEY_CURRENT_USER\\...) and everything below it\n"
            "  --version4                with export: the older 8-bit REGEDIT4 form\n"
            "  import FILE.reg           read a version-5 or version-4 file, all or nothing\n"
            "\nSettings imported under the earlier edition's key (Software\\Trevask\\Nodrava2011) are\n"
            "taken over the first time settings are read, while this edition has none of its own.\n",
            [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
                const Messages msg("registry", err);
                if (args.empty()) throw UsageError{"expected export or import"};
                const std::vector<std::string> rest(args.begin() + 1, args.end());
                if (args[0] == "export") return exportKey(rest, out, msg);
                if (args[0] == "import") return importFile(rest, out, msg);
                throw UsageError{"expected export or import, not '" + args[0] + "'"};
            }}};

}  // namespace
}  // namespace nodrava::cli
