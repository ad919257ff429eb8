#pragma once
// A sheet laid out as the redundant-link report lays out its workbook.

#include "xls/Workbook.h"

#include <string>
#include <vector>

namespace xlstest {

struct LinkRow {
    double fromId, fromUid;
    std::string fromName;
    double toId, toUid;
    std::string toName;
    bool removed;
};

inline nodrava::xls::Sheet& buildReport(nodrava::xls::Workbook& book, const std::vector<LinkRow>& rows,
                                        bool removeLinks) {
    using namespace nodrava::xls;
    Sheet& s = book.addSheet("Redundant Links");
    const char* headers[] = {"From ID", "From UID", "From Name", nullptr, "To ID", "To UID", "To Name", "Link Removed"};
    const int last = removeLinks ? 7 : 6;
    for (int c = 0; c <= last; ++c)
        if (headers[c]) s.setText(0, c, headers[c]);
    s.setBorders(Range::columns(0, last), kAllLines);
    s.setFill(Range(0, 0, 0, 2), 6);
    s.setBold(Range(0, 0, 0, 2), true);
    s.setFill(Range(0, 4, 0, last), 6);
    s.setBold(Range(0, 4, 0, last), true);
    s.freezePanes(1, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const LinkRow& l = rows[i];
        s.setNumber(r, 0, l.fromId);
        s.setNumber(r, 1, l.fromUid);
        s.setText(r, 2, l.fromName);
        s.setText(r, 3, " ");
        s.setNumber(r, 4, l.toId);
        s.setNumber(r, 5, l.toUid);
        s.setText(r, 6, l.toName);
        if (removeLinks) s.setBoolean(r, 7, l.removed);
    }
    s.sort(Range::all(), 0, 4, true);
    s.autoFitColumns();
    s.select(1, 0);
    return s;
}

// Found in the order (7->9), (2->9), (2->5); the names carry a comma, quotes and
// letters beyond Latin-1, so text reaches the file as UTF-16.
inline std::vector<LinkRow> threeLinks() {
    return {
        {7, 107, "Pour slab, level 2", 9, 109, "Cure \"slab\"", true},
        {2, 102, "Ärger – Phase", 9, 109, "Cure \"slab\"", false},
        {2, 102, "Ärger – Phase", 5, 105, "Inspect 検査", true},
    };
}

}  // namespace xlstest
