// nodrava-cli registry export|import: moves settings keys in the registry
// editor's file formats, e.g. the earlier Windows edition's key into this store.

#include "cli/Command.h"
#include "host/HostError.h"
#include "profiles/RegFile.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::profiles;

int exportKey(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    RegFormat format = RegFormat::Version5;
    for (const auto& a : args) {
        if (a == "--version4") format = RegFormat::Version4;
        else rest.push_back(a);
    }
    if (rest.size() != 2) throw UsageError{"export needs KEY and FILE.reg"};
    try {
        exportRegFile(Store::user(), rest[0], rest[1], format);
    } catch (const RegFileError& e) {
        err << "nodrava-cli registry: " << e.what() << "\n";
        return kExitFailed;
    }
    out << "Exported " << rest[0] << " to " << rest[1] << "\n";
    return kExitOk;
}

int importFile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) throw UsageError{"import needs FILE.reg"};
    try {
        const auto n = importRegFile(Store::user(), args[0]);
        out << "Imported " << args[0] << ": " << n.keys << " keys, " << n.values << " values";
        if (n.deleted) out << ", " << n.deleted << " removed";
        out << "\n";
        return kExitOk;
    } catch (const RegFileError& e) {
        err << args[0] << ": " << e.what() << "\nNothing was imported.\n";
    } catch (const host::HostError& e) {
        err << args[0] << ": " << e.what() << "\nNothing was imported.\n";
    }
    return kExitFailed;
}

const CommandRegistration registration{Command{
    "registry",
    "registry export KEY FILE.reg | import FILE.reg",
    "move settings keys in registry-editor files",
    "  export KEY FILE.reg   write KEY (HKEY_CURRENT_USER\\...) and everything below it\n"
    "  --version4            with export: the older 8-bit REGEDIT4 form\n"
    "  import FILE.reg       read a version-5 or version-4 file, all or nothing\n",
    [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
        if (args.empty()) throw UsageError{"expected export or import"};
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (args[0] == "export") return exportKey(rest, out, err);
        if (args[0] == "import") return importFile(rest, out, err);
        throw UsageError{"expected export or import, not '" + args[0] + "'"};
    }}};

}  // namespace
}  // namespace nodrava::cli
