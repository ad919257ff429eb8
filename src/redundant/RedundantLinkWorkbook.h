#pragma once
// The redundant link report's workbook: the table of the last run as an .xls
// file beside the schedule, one header row and one row per link, sorted by the
// predecessor's ID, then the successor's.

#include "command/MainContext.h"
#include "command/MainState.h"
#include "xls/Workbook.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::redundant {

using command::MainContext;

struct WorkbookTarget {
    // The workbook's file; empty: beside the schedule's file, named after it.
    std::string path;
    // Asked when the schedule has no file on disk yet: a folder, or nullopt
    // when the user declines (then nothing is written).
    std::function<std::optional<std::string>()> askFolder;
    // Shows the saved workbook with the desktop's program for .xls; empty: it
    // is only saved.
    std::function<void(const std::string& file)> open;
};

// The sheet's name; further sheets, when the links outgrow one, add " (2)", ...
inline constexpr std::string_view kRedundantSheetName = "Redundant Links";

// The report's file name for a schedule's file name: every ".mpp" becomes
// " Redundant-links.xls"; a name without it loses its extension and gains
// " Redundant-links.xls" ("Plan.xml" gives "Plan Redundant-links.xls").
std::string reportFileName(std::string_view scheduleFileName);

// The workbook of a table. removeLinks adds the column "Link Removed". progress
// (may be empty) hears each row as it is written: row, rows.
xls::Workbook redundantLinkWorkbook(const std::vector<command::RedundantLink>& rows, bool removeLinks,
                                    const std::function<void(long row, long rows)>& progress = {});

// Writes RedundantLinkTable to its workbook and opens it. Reports its own
// errors and answers the file written, nullopt when none was.
std::optional<std::string> Output_To_Excel(MainContext& c, const WorkbookTarget& target);

}  // namespace nodrava::redundant
