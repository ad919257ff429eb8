#pragma once
// The one rule for where a command writes a schedule: -o OUT names another
// file, or --in-place saves over FILE and keeps the previous FILE as FILE.bak.
// FILE itself is never the output without --in-place, whatever path or link
// -o reaches it by.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace nodrava::cli {

struct OutputChoice {
    std::string output;    // -o OUT, --output OUT, --output=OUT
    bool inPlace = false;  // --in-place
};

// The options' lines for COMMAND --help.
extern const char* const kOutputHelp;

// Takes -o OUT, --output OUT, --output=OUT or --in-place at args[i] (moving i
// past a value); false when args[i] is none of them.
bool takeOutputOption(const std::vector<std::string>& args, std::size_t& i, OutputChoice& choice);

// The file to write. Bad usage (UsageError) when neither or both were given,
// or when OUT is FILE by another path, a link or a hard link.
std::string checkedOutput(const std::string& input, const OutputChoice& choice);

// Whether two paths name one file; a path that does not exist is compared by
// its absolute form.
bool sameFile(const std::string& a, const std::string& b);

// Why FILE cannot be read ("" when it can): the system's reason, or that it is a folder.
std::string unreadableReason(const std::string& input);

// Why target's folder cannot take a new file ("" when it can), so a long run
// fails before it starts rather than at the save.
std::string unwritableReason(const std::string& target);

// Saves through save(target). With --in-place, FILE is first copied to
// FILE.bak (replacing an older one); a backup that cannot be made stops the
// save. Throws std::runtime_error naming the file and the system's reason.
void writeOutput(const std::string& input, const OutputChoice& choice,
                 const std::function<void(const std::string& target)>& save);

// FILE.bak for FILE.
std::string backupPath(const std::string& input);

}  // namespace nodrava::cli
