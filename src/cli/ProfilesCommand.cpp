// nodrava-cli profiles: the stored settings profiles, listed, shown, created,
// changed, deleted and made the default from the shell. Every change goes
// through the profile class and is checked as the settings window checks it,
// so a profile made here is the one the window shows.

#include "cli/Command.h"
#include "cli/Json.h"
#include "cli/Messages.h"
#include "cli/ProfileOptions.h"
#include "cli/Settings.h"
#include "host/HostError.h"
#include "host/ShownText.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/TextCodec.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::profiles;

// Names come from the command line or the store, perhaps through an import:
// escaped for the terminal and, when very long, cut.
std::string quoted(const std::string& name) { return "\"" + host::shownValue(name) + "\""; }

std::string recordedDefault() {
    ProfileData p;  // loads the recorded default, as the window's first use does
    return p.ProfileName();
}

// The profile a user names: the stored one in its stored spelling, or the
// fallback "Default Profile", which loads (empty) even before it is stored.
std::string existingProfile(const std::string& name) {
    if (const auto known = profileToLoad(name)) return *known;
    throw UsageError{"no profile " + quoted(name) + " is stored (nodrava-cli profiles lists them; profiles new " +
                     quoted(name) + " creates it)"};
}

void checkNewName(const std::string& name) {
    if (!ProfileData::isValidName(name))
        throw UsageError{"a profile name cannot be empty or contain a backslash (\\): " + quoted(name)};
    if (const auto stored = storedProfileName(name))
        throw UsageError{"a profile " + quoted(*stored) +
                         " is already stored: change it with profiles set, or choose another name"};
}

std::string defaultNote(const std::string& name) { return " (" + quoted(name) + " is now the default profile)"; }

int listProfiles(std::ostream& out, const Messages& msg) {
    std::vector<std::string> names;
    if (!EnumSubKeys(HKEY_CURRENT_USER, appKeyPath() + "\\Profiles", names)) {
        msg.error("no profiles are stored yet: create one with nodrava-cli profiles new NAME");
        return kExitOk;
    }
    const std::string def = foldName(recordedDefault());
    // One the store cannot use says so rather than being listed as if show could open it.
    for (const auto& n : names) {
        out << (foldName(n) == def ? "* " : "  ") << host::escapedText(n);
        if (!ProfileData::isValidName(n)) out << "   (cannot be used: a profile name cannot be empty)";
        out << "\n";
    }
    return kExitOk;
}

int showProfile(const std::vector<std::string>& args, std::ostream& out, const Messages& msg) {
    bool json = false;
    std::string name;
    for (const auto& a : args) {
        if (a == "--json") json = true;
        else if (!a.empty() && a[0] == '-') throw UsageError{"unknown option '" + a + "' (see --help)"};
        else if (name.empty()) name = a;
        else throw UsageError{"show takes one profile NAME"};
    }
    const std::string shown = name.empty() ? recordedDefault() : existingProfile(name);
    if (!ProfileData::isValidName(shown)) {
        msg.error("the profile \"" + host::escapedText(shown) +
                  "\" cannot be used: a profile name cannot be empty; rename or delete its key");
        return kExitFailed;
    }
    ProfileData p;
    p.ProfileName(shown);
    const bool isDefault = foldName(shown) == foldName(recordedDefault());
    const auto values = profileOptionValues(p);
    if (json) {
        JsonWriter j(out);
        j.beginObject().member("profile", p.ProfileName()).member("default", isDefault);
        for (const auto& v : values) {
            j.key(v.option);
            if (v.kind == ProfileOptionValue::Text) j.value(v.text);
            else if (v.kind == ProfileOptionValue::Switch) j.value(v.number != 0);
            else j.value(v.number);
        }
        j.endObject();
        return kExitOk;
    }
    out << "Profile: " << host::escapedText(p.ProfileName()) << (isDefault ? " (the default profile)" : "") << "\n";
    for (const auto& v : values) out << v.option << "=" << host::escapedText(v.text) << "\n";
    return kExitOk;
}

int newProfile(const std::vector<std::string>& args, std::ostream& out) {
    std::string name, from;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--from") {
            if (i + 1 == args.size()) throw UsageError{"--from needs the NAME of the profile to copy"};
            from = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            throw UsageError{"unknown option '" + args[i] + "' (see --help)"};
        } else if (name.empty()) {
            name = args[i];
        } else {
            throw UsageError{"new takes one profile NAME (quote a name with blanks)"};
        }
    }
    if (name.empty()) throw UsageError{"new needs the NAME of the profile to create"};
    checkNewName(name);
    ProfileData p;
    // A copy keeps every value of the source; a new profile starts with the
    // values a profile that was never saved loads with.
    p.ProfileName(from.empty() ? name : existingProfile(from));
    const std::string source = p.ProfileName();
    p.SaveAs(name);
    out << "Created profile " << quoted(name);
    if (!from.empty()) out << " as a copy of " << quoted(source);
    out << defaultNote(name) << "\n";
    return kExitOk;
}

int setProfile(const std::vector<std::string>& args, std::ostream& out) {
    if (args.empty()) throw UsageError{"set needs the profile NAME and at least one OPTION=VALUE"};
    const std::string name = existingProfile(args[0]);
    if (args.size() == 1)
        throw UsageError{"set needs at least one OPTION=VALUE after the NAME (options: " + profileOptionNames() + ")"};
    // "Default Profile" before its first save: stored whole, as the window's first start stores it.
    const bool firstSave = !storedProfileName(name);
    ProfileData p;
    p.ProfileName(name);
    const ProfileChange change = applyProfileOptions(p, {args.begin() + 1, args.end()});
    if (firstSave || (change.fields && change.options)) p.Save();
    else if (change.fields) p.SaveSettings();
    else p.SaveReportOptions();
    out << "Saved profile " << quoted(p.ProfileName()) << ": " << change.summary << defaultNote(p.ProfileName())
        << "\n";
    return kExitOk;
}

int deleteProfile(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1) throw UsageError{"delete takes one profile NAME"};
    const std::string name = existingProfile(args[0]);
    ProfileData p;
    p.ProfileName(name);
    if (p.Delete() != "Profile Deleted")
        throw UsageError{quoted(std::string(kDefaultProfileName)) +
                         " cannot be deleted: it is the profile used when no other is recorded"};
    out << "Deleted profile " << quoted(name) << "; the default profile is now "
        << quoted(std::string(kDefaultProfileName)) << "\n";
    return kExitOk;
}

int makeDefault(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1) throw UsageError{"default takes one profile NAME"};
    ProfileData p;
    p.ProfileName(existingProfile(args[0]));
    p.MakeDefault();
    out << quoted(p.ProfileName()) << " is now the default profile\n";
    return kExitOk;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Messages msg("profiles", err);
    seedSettings();
    const std::string what = args.empty() ? "" : args[0];
    const std::vector<std::string> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
    try {
        if (what.empty() || what == "list") {
            if (!rest.empty()) throw UsageError{"list takes no arguments"};
            return listProfiles(out, msg);
        }
        if (what == "show") return showProfile(rest, out, msg);
        if (what == "new") return newProfile(rest, out);
        if (what == "set") return setProfile(rest, out);
        if (what == "delete") return deleteProfile(rest, out);
        if (what == "default") return makeDefault(rest, out);
    } catch (const host::HostError& e) {
        msg.error("the settings could not be changed: " + e.text());
        return kExitFailed;
    }
    throw UsageError{"unknown profiles action '" + what + "': use list, show, new, set, delete or default"};
}

const CommandRegistration registration{Command{
    "profiles",
    "profiles [list | show [NAME] | new NAME [--from NAME] | set NAME OPTION=VALUE... | delete NAME | default NAME]",
    "list, show, create, change, delete the settings profiles or choose the default one",
    std::string("  list                      the stored profiles; * marks the default (also with no action)\n"
                "  show [NAME] [--json]      a profile's settings (the default profile without NAME)\n"
                "  new NAME [--from OTHER]   store a new profile, empty or as a copy of OTHER\n"
                "  set NAME OPTION=VALUE...  change settings of a stored profile; the options:\n") +
        kProfileOptionsHelp +
        "  delete NAME               remove a profile (\"Default Profile\" cannot be removed)\n"
        "  default NAME              make NAME the profile the window starts with\n"
        "\nA profile is checked as the settings window checks it: the fields are those the window\n"
        "offers, and a profile with fields names both an ending-point field and a trace field.\n"
        "Saving a profile makes it the default profile, as the settings window does.\n",
    run}};

}  // namespace
}  // namespace nodrava::cli
