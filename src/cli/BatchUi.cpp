#include "cli/BatchUi.h"

#include "host/ShownText.h"

#include <unistd.h>

#include <cctype>
#include <utility>

namespace nodrava::cli {

namespace {

// The window's notices that name its own controls, and what the command line
// says instead. Most never show, since the commands check first.
const std::pair<std::string_view, std::string_view> kNotices[] = {
    {"Please enter the trace field and the ending point field.",
     "no ending-point field or trace field: give --ending-field FIELD and --trace-field FIELD, or --profile NAME"},
    {"Please identify the empty MSProject text field to store the trace code.",
     "--trace-field must name a text field (Text1 to Text30)"},
    {"Please identify the the empty MSProject duration field, target date, and an empty text field.",
     "the total slack trace needs --duration-field, --target-date-field and --secondary-field (or a profile that "
     "names them)"},
    {"Please enter at least one ID to trace.", "nothing to trace: give --row ID=CODE or --retrieve"},
    {"Please enter a value for ID and Milestone.", "--row takes ID=CODE, both parts given"},
    {"ID not found", "a --row ID names no task of the schedule"},
    {"This function can only be used while in a Gantt view", "the schedule's view shows no task rows"},
    {"The Filter_Nodrava filter is not being accepted by MS Project. Please ensure your Gantt view is not corrupted "
     "and will accept filters.",
     "the schedule's view does not take the filter Filter_Nodrava, which the total slack trace needs"},
};

// "Trace field Text2 has exceeded its 255 character limit. Try ...": the one notice that names a field.
constexpr std::string_view kOverflowHead = "Trace field ";
constexpr std::string_view kOverflowTail = " has exceeded its 255 character limit.";

}  // namespace

BatchUi::BatchUi(host::HostApplication& app, const Messages& messages)
    : ConsoleUi(app, messages.stream(), isatty(STDERR_FILENO) == 1), messages_(messages) {}

std::string BatchUi::inUserTerms(std::string_view notice) {
    for (const auto& [window, cli] : kNotices)
        if (notice == window) return std::string(cli);
    if (notice.starts_with(kOverflowHead)) {
        const auto tail = notice.find(kOverflowTail);
        if (tail != std::string_view::npos) {
            const std::string field(notice.substr(kOverflowHead.size(), tail - kOverflowHead.size()));
            return "the trace field " + field +
                   " would pass its 255 characters in a task: trace fewer rows with --append, or give shorter codes";
        }
    }
    return std::string(notice);
}

std::string BatchUi::withoutNumber(std::string_view description) {
    std::size_t i = 0;
    if (i < description.size() && description[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < description.size() && std::isdigit(static_cast<unsigned char>(description[i]))) ++i;
    if (i > digits && i < description.size() && description[i] == '-') return std::string(description.substr(i + 1));
    return std::string(description);
}

void BatchUi::showMessage(std::string_view text, bool wordWrap) {
    last_ = std::string(text);
    if (text == "Process Complete") {
        completed_ = true;  // said by the command once its result is saved
        return;
    }
    notices_.push_back(last_);
    for (const auto& own : ownWords_)
        if (text == own) return;
    ConsoleUi::showMessage(messagePrefix(messages_.command()) + host::escapedText(inUserTerms(text)), wordWrap);
}

void BatchUi::reportError(std::string_view line, std::string_view description, std::string_view procedure,
                          std::string_view module) {
    countError();
    const std::string rest = withoutNumber(description);
    std::string text = messagePrefix(messages_.command()) + host::escapedText(rest);
    if (verbose()) {
        const std::size_t numberLength = description.size() - rest.size();
        text += " [";
        if (numberLength > 1) text += "error " + std::string(description.substr(0, numberLength - 1)) + " ";
        text += "in " + std::string(procedure) + ", " + std::string(module) + ", line " + std::string(line) + "]";
    }
    ConsoleUi::showMessage(text, false);
}

}  // namespace nodrava::cli
