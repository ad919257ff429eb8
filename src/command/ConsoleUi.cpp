#include "command/ConsoleUi.h"

#include <cstdio>
#include <ostream>
#include <regex>

namespace nodrava::command {

namespace {
constexpr int kBarWidth = 30;
constexpr size_t kLineWidth = 79;
}  // namespace

ConsoleUi::ConsoleUi(host::HostApplication& app, std::ostream& err, bool terminal)
    : app_(app), err_(err), terminal_(terminal) {}

ConsoleUi::~ConsoleUi() { clearBar(); }

void ConsoleUi::clearBar() {
    if (!barShown_) return;
    err_ << '\r' << std::string(kLineWidth, ' ') << '\r' << std::flush;
    barShown_ = false;
}

void ConsoleUi::showMessage(std::string_view text, bool) {
    clearBar();
    err_ << text << '\n';
}

void ConsoleUi::reportError(std::string_view line, std::string_view description, std::string_view procedure,
                            std::string_view module) {
    clearBar();
    ++errors_;
    err_ << "error in " << procedure << " (" << module << ", line " << line << "): " << description << '\n';
}

double ConsoleUi::progressOf(std::string_view status) {
    static const std::regex form(R"(.* item (\d+) of (\d+) \((\d+):(\d+)\))", std::regex::icase);
    std::cmatch m;
    if (!std::regex_match(status.data(), status.data() + status.size(), m, form)) return -1;
    const double k = std::stod(m[1]), count = std::stod(m[2]), i = std::stod(m[3]), n = std::stod(m[4]);
    if (count <= 0 || n <= 0 || k < 1) return -1;
    // The levels of one row are not known ahead: the share inside a row is the
    // share of its current level, which is enough to show that work goes on.
    const double share = (k - 1 + i / n) / count;
    return share < 0 ? 0 : share > 1 ? 1 : share;
}

void ConsoleUi::doEvents() {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextDraw_) return;
    nextDraw_ = now + std::chrono::milliseconds(100);
    const std::string status = app_.statusBar();
    const double p = progressOf(status);
    std::string line;
    if (p >= 0) {
        const int filled = static_cast<int>(p * kBarWidth);
        char pct[8];
        std::snprintf(pct, sizeof pct, "%3d%% ", static_cast<int>(p * 100));
        line.reserve(kLineWidth);
        line.push_back('[');
        line.append(static_cast<size_t>(filled), '#');
        line.append(static_cast<size_t>(kBarWidth - filled), '.');
        line.append("] ");
        line.append(pct);
    }
    line += status;
    if (line.size() > kLineWidth) line.resize(kLineWidth);
    err_ << '\r' << line << std::string(kLineWidth - line.size(), ' ') << std::flush;
    barShown_ = true;
}

}  // namespace nodrava::command
