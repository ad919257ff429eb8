#include "redundant/LinkCheck.h"

#include "host/DateText.h"
#include "host/ErrorDescription.h"
#include "host/HostError.h"
#include "host/Vb.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace nodrava::redundant {

namespace {

using host::HostTask;

constexpr std::string_view kModule = "frmMain";
constexpr std::string_view kCloseWithoutSaving = "Close this project file without saving.";

std::string pairText(HostTask& from, HostTask& to) { return std::to_string(from.id()) + ":" + std::to_string(to.id()); }

// The IDs of a predecessor list ("3,13FS+2 days,7SS"): the number that opens
// each item, before its type and lag, sorted. "1" is no item of "12" nor of "21SS".
std::vector<long> listedIds(std::string_view list) {
    std::vector<long> ids;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view item = list.substr(start, comma - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        long value = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (ec == std::errc() && end != item.data()) ids.push_back(value);
        start = comma + 1;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool listsPredecessor(std::string_view list, long id) {
    const std::vector<long> ids = listedIds(list);
    return std::binary_search(ids.begin(), ids.end(), id);
}

// A date to the day, the way the short date form shows it: times of day never count.
host::OptDate toTheDay(host::DateTime t) { return host::parseDateText(host::formatShortDate(t)); }

std::array<host::OptDate, 4> referenceDates(HostTask& from, HostTask& to) {
    return {toTheDay(from.start()), toTheDay(from.finish()), toTheDay(to.start()), toTheDay(to.finish())};
}

}  // namespace

std::string lagDaysText(long lagMinutes) {
    if (lagMinutes == 0) return "0";
    return host::vb::cStr(static_cast<double>(lagMinutes) / 480.0);
}

bool CheckCR(MainContext& c, HostTask& oFromTask, HostTask& oToTask) {
    HostTask& a = oFromTask;
    HostTask& b = oToTask;
    host::DependencyPtr trial;
    // Counts in 32 bits: a task may have more than 32767 predecessors.
    long c0 = 0;
    try {
        c0 = static_cast<long>(a.predecessorTasks().size());
        // A direct predecessor already: no trial needed, and the host would
        // refuse the duplicate for a reason that is no path.
        if (listsPredecessor(a.predecessors(), b.id())) return false;
        // The host refuses a dependency that would close a loop: the refusal is the answer.
        trial = a.addDependency(b, 1);
        const long c1 = static_cast<long>(a.predecessorTasks().size());
        if (c1 == c0) {
            c.ui.reportError("NA",
                             "Unexpected process error (" + pairText(a, b) +
                                 "). An added dependency was not recognized. " + std::string(kCloseWithoutSaving),
                             "CheckCR", kModule);
            return false;
        }
    } catch (...) {
        return true;
    }
    // From here every step is tried on its own; a failing one is skipped.
    try {
        trial->Delete();
    } catch (...) {
    }
    long c2 = c0;
    try {
        c2 = static_cast<long>(a.predecessorTasks().size());
    } catch (...) {
    }
    if (c2 != c0) {
        std::string ids;
        try {
            ids = pairText(a, b);
        } catch (...) {
        }
        c.ui.reportError("NA",
                         "Unexpected process error (" + ids + "). An added dependency was unable to be removed. " +
                             std::string(kCloseWithoutSaving),
                         "CheckCR", kModule);
    }
    return false;
}

std::optional<host::TaskIdSet> CheckCRAll(MainContext&, HostTask& oFromTask) {
    auto refused = oFromTask.refusedPredecessors();
    if (!refused) return std::nullopt;
    // A direct predecessor answers False without a trial, as in CheckCR.
    for (long id : listedIds(oFromTask.predecessors())) refused->erase(id);
    return refused;
}

bool RemoveLink(MainContext& c, HostTask& oFromTask, HostTask& oToTask) {
    command::ErrorPlace where;
    bool result = false;
    try {
        const std::string saved = c.app.statusBar();
        auto status = [&](std::string_view word) { c.app.setStatusBar(saved + " - " + std::string(word)); };
        where.step();
        status("Attempting Delete");
        where.step();
        const auto before = referenceDates(oFromTask, oToTask);
        where.step();
        const long toId = oToTask.id();
        bool found = false;
        int type = 1;
        std::string lag;
        for (const host::DependencyPtr& d : oFromTask.dependencies()) {
            if (d->To().id() != toId) continue;
            // Its predecessor must be this task: an incoming link from oToTask
            // ends at oFromTask, never at oToTask, so the test above suffices.
            type = host::vb::cInt(static_cast<double>(d->Type()));
            lag = lagDaysText(d->Lag());
            d->Delete();
            found = true;
            break;
        }
        if (!found) {
            // Nothing was removed: answering True would show a link as removed that never was.
            c.ui.reportError("NA",
                             "Unexpected process error. Unable to locate dependency (" + pairText(oFromTask, oToTask) +
                                 "). " + std::string(kCloseWithoutSaving) + " ",
                             "RemoveLink", kModule);
            return false;
        }
        where.step();
        status("Analyzing Impact");
        c.app.calculateAll();
        where.step();
        if (referenceDates(oFromTask, oToTask) == before) {
            status("Delete Successful");
            result = true;
            return true;
        }
        where.step();
        status("Delete Unsuccessful");
        result = false;
        oToTask.addDependencyLagText(oFromTask, type, lag);
        c.app.calculateAll();
        where.step();
        if (referenceDates(oFromTask, oToTask) != before)
            c.ui.reportError("NA",
                             "Unexpected process error. A removed dependency caused dates to be changed and the "
                             "program was unable to replace it successfully (" +
                                 pairText(oFromTask, oToTask) + "). " + std::string(kCloseWithoutSaving) + " ",
                             "RemoveLink", kModule);
        return false;
    } catch (...) {
        std::string ids;
        try {
            ids = " (" + pairText(oFromTask, oToTask) + ")";
        } catch (...) {
        }
        c.ui.reportError(std::to_string(where.line()), host::currentErrorDescription() + ids, "RemoveLink", kModule);
        return result;
    }
}

}  // namespace nodrava::redundant
