#include "redundant/RedundantLinkWorkbook.h"

#include "host/HostError.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace nodrava::redundant {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEnding = " Redundant-links.xls";
// The name a report takes when the schedule has no file to be named after.
constexpr std::string_view kUnsavedName = "Untitled";
constexpr int kRowsPerSheet = xls::kMaxRows - 1;  // below the header row

// Columns: A From ID, B From UID, C From Name, D separator, E To ID, F To UID,
// G To Name, H Link Removed.
constexpr int kFromId = 0, kFromUid = 1, kFromName = 2, kSeparator = 3, kToId = 4, kToUid = 5, kToName = 6,
              kRemoved = 7;

void writeHeader(xls::Sheet& sheet, bool removeLinks) {
    const std::array<std::pair<int, const char*>, 6> texts{{{kFromId, "From ID"},
                                                            {kFromUid, "From UID"},
                                                            {kFromName, "From Name"},
                                                            {kToId, "To ID"},
                                                            {kToUid, "To UID"},
                                                            {kToName, "To Name"}}};
    for (const auto& [column, text] : texts) sheet.setText(0, column, text);
    if (removeLinks) sheet.setText(0, kRemoved, "Link Removed");
    const int last = removeLinks ? kRemoved : kToName;
    sheet.setBorders(xls::Range::columns(0, last), xls::kAllLines);
    // The header without the separator column.
    for (const xls::Range& r : {xls::Range(0, 0, 0, kFromName), xls::Range(0, kToId, 0, last)}) {
        sheet.setFill(r, 6);
        sheet.setBold(r, true);
    }
    sheet.freezePanes(1, 0);
}

// The schedule's own file on disk, nullopt when it has none yet. The project's
// name inside the document never counts: it must not steer where a report goes.
std::optional<fs::path> scheduleFile(MainContext& c) {
    const std::string full = c.project().fullName();
    std::error_code ec;
    if (full.empty() || !fs::is_regular_file(full, ec)) return std::nullopt;
    return fs::path(full);
}

}  // namespace

std::string reportFileName(std::string_view scheduleFileName) {
    std::string name(scheduleFileName);
    if (name.find(".mpp") != std::string::npos) {
        std::string out;
        size_t from = 0;
        for (size_t at; (at = name.find(".mpp", from)) != std::string::npos; from = at + 4)
            out.append(name, from, at - from).append(kEnding);
        out.append(name, from, std::string::npos);
        // ".mpp" inside a longer name ("Plan.mpp.xml") would leave a workbook
        // under another file type's ending; such a name takes the rule below.
        if (out.ends_with(kEnding)) return out;
    }
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name.append(kEnding);
}

xls::Workbook redundantLinkWorkbook(const std::vector<command::RedundantLink>& rows, bool removeLinks,
                                    const std::function<void(long row, long rows)>& progress) {
    xls::Workbook book;
    // A sheet holds 65,535 links below its header; more go on to further sheets
    // in order, so the rows are put in the sheets' order first.
    std::vector<size_t> order(rows.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    if (rows.size() > static_cast<size_t>(kRowsPerSheet))
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            return rows[x].fromId != rows[y].fromId ? rows[x].fromId < rows[y].fromId : rows[x].toId < rows[y].toId;
        });
    const long total = static_cast<long>(rows.size());
    long written = 0;
    int sheetNumber = 0;
    do {
        ++sheetNumber;
        std::string name(kRedundantSheetName);
        if (sheetNumber > 1) name += " (" + std::to_string(sheetNumber) + ")";
        xls::Sheet& sheet = book.addSheet(name);
        writeHeader(sheet, removeLinks);
        const long end = std::min<long>(total, written + kRowsPerSheet);
        for (int r = 1; written < end; ++written, ++r) {
            if (progress) progress(written + 1, total);
            const command::RedundantLink& link = rows[order[static_cast<size_t>(written)]];
            sheet.setNumber(r, kFromId, static_cast<double>(link.fromId));
            sheet.setNumber(r, kFromUid, static_cast<double>(link.fromUid));
            sheet.setText(r, kFromName, link.fromName);
            sheet.setText(r, kSeparator, " ");
            sheet.setNumber(r, kToId, static_cast<double>(link.toId));
            sheet.setNumber(r, kToUid, static_cast<double>(link.toUid));
            sheet.setText(r, kToName, link.toName);
            if (removeLinks && link.removed) sheet.setBoolean(r, kRemoved, *link.removed);
        }
        sheet.sort(xls::Range::all(), kFromId, kToId, true);
        sheet.autoFitColumns();
        sheet.select(1, 0);
    } while (written < total);
    return book;
}

std::optional<std::string> Output_To_Excel(MainContext& c, const WorkbookTarget& target) {
    const command::MainState& s = c.state;
    command::ErrorPlace where;
    try {
        c.app.setStatusBar("Opening Excel Interface");
        where.step();
        c.app.setStatusBar("Creating redundant Links Report");
        const bool removeLinks = s.RemoveLinksChecked;
        where.step();
        std::string status;
        const xls::Workbook book = redundantLinkWorkbook(s.RedundantLinkTable, removeLinks, [&](long row, long count) {
            status = "Writing to Excel row " + std::to_string(row) + " of " + std::to_string(count);
            c.app.setStatusBar(status);
            c.ui.doEvents();
        });

        where.step();
        const std::optional<fs::path> schedule = scheduleFile(c);
        fs::path file;
        if (!target.path.empty()) {
            file = target.path;
        } else if (schedule) {
            file = schedule->parent_path() / reportFileName(schedule->filename().string());
        } else {
            const std::optional<std::string> folder = target.askFolder ? target.askFolder() : std::nullopt;
            if (!folder) {
                c.app.setStatusBar("");
                return std::nullopt;
            }
            file = fs::path(*folder) / reportFileName(kUnsavedName);
        }
        std::error_code ec;
        if (schedule && fs::equivalent(file, *schedule, ec))
            throw host::HostError(host::HostErrorCode::ArgumentNotValid,
                                  "The report would replace the schedule itself: " + file.string());
        c.ui.doEvents();
        where.step();
        // Saved under a new name and renamed over an earlier report, so a failed
        // save keeps the earlier one.
        book.save(file.string());
        where.step();
        if (target.open) target.open(file.string());
        c.app.setStatusBar("");
        return file.string();
    } catch (...) {
        command::reportCurrentError(c, where, "Output_To_Excel");
        return std::nullopt;
    }
}

}  // namespace nodrava::redundant
