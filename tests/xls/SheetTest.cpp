// The in-memory sheet: formats set per attribute, whole-column formats, the
// sort, fitted widths and the limits of the file format.

#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace nodrava::xls;

namespace {

std::string shown(const Sheet& s, int r, int c) {
    const Cell* cell = s.cell(r, c);
    if (!cell) return "(none)";
    if (auto d = std::get_if<double>(&cell->value)) return std::to_string(static_cast<long long>(*d));
    if (auto t = std::get_if<std::string>(&cell->value)) return *t;
    if (auto b = std::get_if<bool>(&cell->value)) return *b ? "TRUE" : "FALSE";
    return "(blank)";
}

std::vector<std::string> column(const Sheet& s, int c) {
    std::vector<std::string> out;
    for (int r = 0; r < s.rowCount(); ++r) out.push_back(shown(s, r, c));
    return out;
}

}  // namespace

TEST(XlsSheet, FormatsAddUpPerAttributeAndWholeColumnsCoverLaterCells) {
    Sheet s("S");
    s.setText(0, 0, "head");
    s.setNumber(5, 1, 3);
    s.setBorders(Range::columns(0, 2), kAllLines);
    s.setFill(Range(0, 0, 0, 1), 6);
    s.setBold(Range::cell(0, 0), true);
    s.setNumber(9, 2, 1);  // written after the borders

    const CellFormat grid{false, 0, kEdgeLeft | kEdgeTop | kEdgeBottom | kEdgeRight};
    EXPECT_EQ(s.cell(0, 0)->format, (CellFormat{true, 6, grid.borders}));
    EXPECT_EQ(s.cell(0, 1)->format, (CellFormat{false, 6, grid.borders})) << "filled, not bold, formatted blank";
    EXPECT_EQ(s.cell(5, 1)->format, grid);
    EXPECT_EQ(s.cell(9, 2)->format, grid) << "a new cell takes its column's format";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(s.columnFormat(c), grid) << c;
    EXPECT_FALSE(s.columnFormat(3));
    EXPECT_EQ(s.cell(9, 3), nullptr);
}

TEST(XlsSheet, BorderLinesOfARangeFollowItsEdgesAndInsideLines) {
    struct Case {
        unsigned lines;
        unsigned topLeft, bottomRight;
    } cases[] = {
        {kAllLines, 0xF, 0xF},
        {kEdgeLeft | kEdgeTop | kEdgeBottom | kEdgeRight, kEdgeLeft | kEdgeTop, kEdgeBottom | kEdgeRight},
        {kInsideVertical | kInsideHorizontal, kEdgeRight | kEdgeBottom, kEdgeLeft | kEdgeTop},
        {kEdgeTop, kEdgeTop, 0},
    };
    for (const Case& c : cases) {
        Sheet s("S");
        s.setBorders(Range(1, 1, 2, 2), c.lines);
        EXPECT_EQ(s.cell(1, 1)->format.borders, c.topLeft) << c.lines;
        EXPECT_EQ(s.cell(2, 2)->format.borders, c.bottomRight) << c.lines;
    }
    // Outer edges only on whole columns: the first row gets its top line, the rows below do not.
    Sheet s("S");
    s.setBorders(Range::columns(0, 0), kEdgeTop | kEdgeLeft);
    ASSERT_NE(s.cell(0, 0), nullptr);
    EXPECT_EQ(s.cell(0, 0)->format.borders, kEdgeTop | kEdgeLeft);
    EXPECT_EQ(s.columnFormat(0)->borders, unsigned(kEdgeLeft));
}

TEST(XlsSheet, SortOrdersAsTheSpreadsheetProgramDoes) {
    Sheet s("S");
    s.setText(0, 0, "Key");
    s.setText(0, 1, "Second");
    s.setText(0, 2, "Tag");
    struct Row {
        CellValue key, second;
        const char* tag;
    } rows[] = {
        {std::string("beta"), 1.0, "t1"},
        {true, 1.0, "b1"},
        {10.0, 2.0, "n10b"},
        {std::monostate{}, 1.0, "e"},
        {std::string("Alpha"), 1.0, "t2"},
        {2.0, 1.0, "n2"},
        {10.0, 1.0, "n10a"},
        {std::string("alpha"), 1.0, "t3"},
        {false, 1.0, "b0"},
        {-1.0, 1.0, "n-1"},
    };
    int r = 1;
    for (const Row& row : rows) {
        if (auto d = std::get_if<double>(&row.key)) s.setNumber(r, 0, *d);
        else if (auto t = std::get_if<std::string>(&row.key)) s.setText(r, 0, *t);
        else if (auto b = std::get_if<bool>(&row.key)) s.setBoolean(r, 0, *b);
        s.setNumber(r, 1, std::get<double>(row.second));
        s.setText(r, 2, row.tag);
        ++r;
    }
    s.setBold(Range::cell(6, 2), true);  // the format travels with its row ("n2")
    s.sort(Range::all(), 0, 1, true);
    // Numbers, then text without regard to case (equal keys keep their order),
    // then FALSE, TRUE, then empty keys; 10 splits on the second key.
    EXPECT_EQ(column(s, 2),
              (std::vector<std::string>{"Tag", "n-1", "n2", "n10a", "n10b", "t2", "t3", "t1", "b0", "b1", "e"}));
    EXPECT_TRUE(s.cell(2, 2)->format.bold);
    EXPECT_FALSE(s.cell(6, 2)->format.bold);

    // Without a header the first row sorts too; columns outside the range stay.
    Sheet t("T");
    const double keys[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) t.setNumber(i, 0, keys[i]), t.setNumber(i, 1, keys[i]);
    t.sort(Range(0, 0, 2, 0), 0, -1, false);
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(column(t, 1), (std::vector<std::string>{"3", "1", "2"}));
}

TEST(XlsSheet, AutoFitMeasuresTheShownTextInTheCellsFont) {
    Sheet s("S");
    s.setText(0, 0, "Link ID");
    s.setBold(Range::cell(0, 0), true);
    s.setText(1, 0, "a");
    s.setText(0, 1, " ");
    s.setNumber(0, 2, 1001);
    s.setBoolean(0, 3, false);
    s.setBorders(Range::columns(4, 4), kAllLines);  // formatted, nothing shown
    s.setColumnWidth(5, 5000);
    s.autoFitColumns();
    EXPECT_EQ(s.columnWidth(0), 1902);  // 44.4 px of bold text, padding, in 1/256 of a 7 px digit
    EXPECT_EQ(s.columnWidth(1), 402);   // a single blank: a narrow spacer
    Sheet digits("D");
    digits.setText(0, 0, "1001");
    digits.autoFitColumns();
    EXPECT_EQ(s.columnWidth(2), digits.columnWidth(0)) << "a number measures as its digits";
    Sheet word("W");
    word.setText(0, 0, "FALSE");
    word.autoFitColumns();
    EXPECT_EQ(s.columnWidth(3), word.columnWidth(0));
    EXPECT_EQ(s.columnWidth(4), 0) << "a column with nothing shown keeps its width";
    EXPECT_EQ(s.columnWidth(5), 5000);
    EXPECT_TRUE(s.columnBestFit(0));
    EXPECT_FALSE(s.columnBestFit(5));

    Sheet wide("L");
    wide.setText(0, 0, std::string(3000, 'W'));
    wide.autoFitColumns();
    EXPECT_EQ(wide.columnWidth(0), 65280) << "capped at 255 characters";
}

TEST(XlsSheet, WhatTheFileCannotHoldIsRefusedWithAReason) {
    Workbook book;
    Sheet& s = book.addSheet("Redundant Links");
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"row past the sheet", [&] { s.setNumber(kMaxRows, 0, 1); }},
        {"negative row", [&] { s.setText(-1, 0, "x"); }},
        {"column past the sheet", [&] { s.setBoolean(0, kMaxColumns, true); }},
        {"not a number", [&] { s.setNumber(0, 0, std::nan("")); }},
        {"infinite", [&] { s.setNumber(0, 0, std::numeric_limits<double>::infinity()); }},
        {"text too long", [&] { s.setText(0, 0, std::string(32768, 'a')); }},
        {"colour past the palette", [&] { s.setFill(Range::cell(0, 0), 57); }},
        {"range ending before it starts", [&] { s.setBold(Range(2, 0, 1, 0), true); }},
        {"sort key outside the range", [&] { s.setNumber(3, 3, 1), s.sort(Range(0, 0, 5, 2), 3); }},
        {"empty sheet name", [&] { book.addSheet(""); }},
        {"32-character sheet name", [&] { book.addSheet(std::string(32, 'n')); }},
        {"sheet name with a slash", [&] { book.addSheet("A/B"); }},
        {"sheet name with a bracket", [&] { book.addSheet("A[1]"); }},
        {"sheet name in quotes", [&] { book.addSheet("'Links'"); }},
        {"same name in other case", [&] { book.addSheet("redundant links"); }},
    };
    for (const auto& [what, act] : refused) {
        try {
            act();
            ADD_FAILURE() << what << " was accepted";
        } catch (const XlsError& e) {
            EXPECT_GT(std::string(e.what()).size(), 10u) << what;
        }
    }
    EXPECT_EQ(s.cell(0, 0), nullptr) << "a refused value leaves no cell behind";
    EXPECT_NO_THROW(s.setText(0, 0, std::string(32767, 'a')));
    EXPECT_NO_THROW(book.addSheet(std::string(31, 'n')));
    EXPECT_NO_THROW(s.setNumber(kMaxRows - 1, kMaxColumns - 1, 1));
}
