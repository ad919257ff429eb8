#include "cli/Messages.h"

#include "host/ShownText.h"

#include <ostream>

namespace nodrava::cli {
namespace {
bool verboseOn = false;
}  // namespace

void setVerbose(bool on) { verboseOn = on; }
bool verbose() { return verboseOn; }

std::string messagePrefix(std::string_view command) { return "nodrava-cli " + std::string(command) + ": "; }

// Messages quote names from files, the store and the command line: escaped,
// so a planted escape sequence never reaches the terminal.
void Messages::error(std::string_view text) const {
    err_ << messagePrefix(command_) << host::escapedText(text) << '\n';
}

void Messages::warning(std::string_view text) const {
    err_ << messagePrefix(command_) << "warning: " << host::escapedText(text) << '\n';
}

std::string plural(long long n, std::string_view one, std::string_view many) {
    std::string noun(n == 1 || n == -1 ? one : many.empty() ? std::string(one) + "s" : many);
    return std::to_string(n) + " " + noun;
}

std::string firstIds(const std::vector<long>& ids, std::size_t shown) {
    std::string text = ids.size() == 1 ? "ID " : "IDs ";
    for (std::size_t i = 0; i < ids.size() && i < shown; ++i) text += (i ? ", " : "") + std::to_string(ids[i]);
    if (ids.size() > shown) text += " and " + std::to_string(ids.size() - shown) + " more";
    return text;
}

}  // namespace nodrava::cli
