// nodrava-cli profiles [show NAME]: the stored settings profiles, so batch runs
// can name one.

#include "cli/Command.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/TextCodec.h"
#include "host/ShownText.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::profiles;

int listProfiles(std::ostream& out, std::ostream& err) {
    std::vector<std::string> names;
    if (!EnumSubKeys(HKEY_CURRENT_USER, appKeyPath() + "\\Profiles", names)) {
        err << "No profiles are stored yet; the first start stores \"" << kDefaultProfileName << "\".\n";
        return kExitOk;
    }
    const std::string def = foldName(ReadSetting(kModuleName, "Options", "DefaultProfile", kDefaultProfileName));
    // Names came from the store, perhaps through an import: escaped for the
    // terminal, and one the store cannot use says so rather than being
    // listed as if `show` could open it.
    for (const auto& n : names) {
        out << (foldName(n) == def ? "* " : "  ") << host::escapedText(n);
        if (!ProfileData::isValidName(n)) out << "   (cannot be used: a profile name cannot be empty)";
        out << "\n";
    }
    return kExitOk;
}

int showProfile(const std::string& name, std::ostream& out, std::ostream& err) {
    std::vector<std::string> names;
    EnumSubKeys(HKEY_CURRENT_USER, appKeyPath() + "\\Profiles", names);
    std::string stored;  // the key's own spelling
    for (const auto& n : names)
        if (foldName(n) == foldName(name)) stored = n;
    if (stored.empty()) {
        err << "nodrava-cli profiles: no profile \"" << host::shownValue(name) << "\" is stored\n";
        return kExitFailed;
    }
    if (!ProfileData::isValidName(stored)) {
        err << "nodrava-cli profiles: the profile \"" << host::escapedText(stored)
            << "\" cannot be used: a profile name cannot be empty; rename or delete its key\n";
        return kExitFailed;
    }
    ProfileData p;
    p.ProfileName(stored);
    out << "ProfileName=" << p.ProfileName() << "\n"
        << "cbEndingField=" << p.cbEndingField() << "\n"
        << "cbTraceField=" << p.cbTraceField() << "\n"
        << "cbDurationField=" << p.cbDurationField() << "\n"
        << "cbTargetDate=" << p.cbTargetDate() << "\n"
        << "cbSecondaryField=" << p.cbSecondaryField() << "\n"
        << "RemoveLinks=" << p.RemoveLinks() << "\n"
        << "iRLRCountThresh=" << p.iRLRCountThresh() << "\n"
        << "iRLRPredThresh=" << p.iRLRPredThresh() << "\n";
    return kExitOk;
}

const CommandRegistration registration{Command{
    "profiles",
    "profiles [show NAME]",
    "list the settings profiles (* marks the default) or show one",
    "  show NAME   print the profile's name, five field names and three report options\n",
    [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
        if (args.empty()) return listProfiles(out, err);
        if (args[0] == "show" && args.size() == 2) return showProfile(args[1], out, err);
        throw UsageError{"expected no arguments, or show NAME"};
    }}};

}  // namespace
}  // namespace nodrava::cli
