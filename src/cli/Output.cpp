#include "cli/Output.h"

#include "cli/Command.h"
#include "files/SafeSave.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace nodrava::cli {

namespace fs = std::filesystem;

const char* const kOutputHelp =
    "  -o, --output OUT          save the result as OUT (never FILE itself, by any path or link)\n"
    "  --in-place                save over FILE; the previous FILE is kept as FILE.bak\n";

bool takeOutputOption(const std::vector<std::string>& args, std::size_t& i, OutputChoice& choice) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output") {
        if (i + 1 == args.size() || args[i + 1].empty()) throw UsageError{a + " needs a file name: " + a + " OUT"};
        choice.output = args[++i];
        return true;
    }
    if (a.rfind("--output=", 0) == 0) {
        choice.output = a.substr(9);
        if (choice.output.empty()) throw UsageError{"--output= needs a file name: --output=OUT"};
        return true;
    }
    if (a == "--in-place") {
        choice.inPlace = true;
        return true;
    }
    return false;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ca.empty() && ca == cb;
}

std::string checkedOutput(const std::string& input, const OutputChoice& choice) {
    if (choice.output.empty() && !choice.inPlace)
        throw UsageError{"no output given: add -o OUT to save the result as a new file, or --in-place to save over " +
                         input};
    if (!choice.output.empty() && choice.inPlace) throw UsageError{"-o and --in-place exclude each other: give one"};
    if (choice.inPlace) return input;
    if (sameFile(input, choice.output))
        throw UsageError{"-o " + choice.output +
                         " is the schedule itself; give another file, or --in-place to save "
                         "over it (it keeps a .bak copy)"};
    return choice.output;
}

std::string unreadableReason(const std::string& input) {
    if (::access(input.c_str(), R_OK) != 0) return std::strerror(errno);
    std::error_code ec;
    if (fs::is_directory(input, ec)) return "it is a folder, not a schedule file";
    return {};
}

std::string unwritableReason(const std::string& target) {
    std::error_code ec;
    fs::path dir = fs::path(target).parent_path();
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) {
        if (!fs::exists(dir, ec)) return "the folder " + dir.string() + " does not exist";
        return dir.string() + " is not a folder";
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return "the folder " + dir.string() + ": " + std::strerror(errno);
    return {};
}

std::string backupPath(const std::string& input) { return input + ".bak"; }

void writeOutput(const std::string& input, const OutputChoice& choice,
                 const std::function<void(const std::string& target)>& save) {
    const std::string target = choice.inPlace ? input : choice.output;
    if (choice.inPlace) {
        // A copy, not a rename: FILE keeps its place (and any link to it) until
        // the new content replaces it in one step. Written by the one safe save.
        const std::string bak = backupPath(input);
        std::ifstream in(input, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + input + " to keep it as " + bak + ": " + std::strerror(errno) +
                                     "; nothing was saved");
        try {
            files::saveFile(bak, [&](const files::Sink& sink) {
                char buffer[1 << 16];
                while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
                    sink(buffer, static_cast<std::size_t>(in.gcount()));
                if (in.bad()) throw files::SaveError(EIO, "reading " + input + " failed");
            });
        } catch (const files::SaveError& e) {
            throw std::runtime_error("cannot keep the previous " + input + " as " + bak + ": " + e.what() +
                                     "; nothing was saved");
        }
    }
    save(target);
}

}  // namespace nodrava::cli
