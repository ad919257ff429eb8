// The saved workbook as other programs read it: xlrd for values, types,
// formats, widths and the frozen row; LibreOffice for the values once more and
// for the frozen pane and the selected cell, which xlrd does not read.

#include "ReportSheet.h"
#include "StreamReader.h"
#include "Tools.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace nodrava::xls;
using namespace xlstest;

namespace {

void expectGrid(const XfFacts& f, const std::string& where) {
    EXPECT_EQ(f.left, 1) << where;
    EXPECT_EQ(f.top, 1) << where;
    EXPECT_EQ(f.bottom, 1) << where;
    EXPECT_EQ(f.right, 1) << where;
    EXPECT_EQ(f.leftColour, 64) << where;
    EXPECT_EQ(f.topColour, 64) << where;
    EXPECT_EQ(f.bottomColour, 64) << where;
    EXPECT_EQ(f.rightColour, 64) << where;
}

std::string at(int r, int c) { return std::string(1, char('A' + c)) + std::to_string(r + 1); }

}  // namespace

TEST(XlsReadBack, ReportWithRemovalColumnReadsBackInXlrd) {
    TempDir dir;
    Workbook book;
    const Sheet& sheet = buildReport(book, threeLinks(), true);
    const std::string path = dir.file("Plan Redundant-links.xls");
    book.save(path);

    std::string whyNot;
    const auto read = readWithXlrd(path, whyNot);
    if (!read) GTEST_SKIP() << whyNot;
    EXPECT_EQ(read->biffVersion, 80);
    EXPECT_EQ(read->codepage, 1200);
    ASSERT_EQ(read->sheets.size(), 1u);
    const XlrdSheet& s = read->sheets[0];
    EXPECT_EQ(s.name, "Redundant Links");
    EXPECT_EQ(s.nrows, 4);
    EXPECT_EQ(s.ncols, 8);

    const char* headers[] = {"From ID", "From UID", "From Name", "", "To ID", "To UID", "To Name", "Link Removed"};
    // D1 stays empty; its grid comes from column D's own format (checked below).
    EXPECT_TRUE(!s.cells.count({0, 3}) || s.cells.at({0, 3}).type == 6);
    for (int c = 0; c < 8; ++c) {
        if (c == 3) continue;
        const XlrdCell& h = s.cells.at({0, c});
        expectGrid(h.xf, at(0, c));
        EXPECT_EQ(h.type, 1) << at(0, c);
        EXPECT_EQ(h.value, headers[c]);
        EXPECT_EQ(h.xf.bold, 1) << at(0, c);
        EXPECT_EQ(h.xf.weight, 700) << at(0, c);
        EXPECT_EQ(h.xf.pattern, 1) << at(0, c);
        EXPECT_EQ(h.xf.patternColour, 13) << "colour 6 of the program's index is palette entry 13";
        EXPECT_EQ(h.xf.rgb, "255,255,0") << "yellow";
    }

    // Sorted by From ID, then To ID.
    struct Expected {
        const char *fromId, *fromUid, *fromName, *toId, *toUid, *toName, *removed;
    } rows[] = {
        {"2.0", "102.0", "Ärger – Phase", "5.0", "105.0", "Inspect 検査", "1"},
        {"2.0", "102.0", "Ärger – Phase", "9.0", "109.0", "Cure \"slab\"", "0"},
        {"7.0", "107.0", "Pour slab, level 2", "9.0", "109.0", "Cure \"slab\"", "1"},
    };
    for (int i = 0; i < 3; ++i) {
        const int r = i + 1;
        const Expected& e = rows[i];
        const std::pair<int, const char*> numbers[] = {{0, e.fromId}, {1, e.fromUid}, {4, e.toId}, {5, e.toUid}};
        for (auto [c, v] : numbers) {
            EXPECT_EQ(s.cells.at({r, c}).type, 2) << at(r, c);
            EXPECT_EQ(s.cells.at({r, c}).value, v) << at(r, c);
        }
        EXPECT_EQ(s.cells.at({r, 2}).value, e.fromName);
        EXPECT_EQ(s.cells.at({r, 2}).type, 1);
        EXPECT_EQ(s.cells.at({r, 3}).type, 1) << "column D holds a single blank";
        EXPECT_EQ(s.cells.at({r, 3}).value, " ");
        EXPECT_EQ(s.cells.at({r, 6}).value, e.toName);
        EXPECT_EQ(s.cells.at({r, 7}).type, 4) << "Link Removed is a Boolean";
        EXPECT_EQ(s.cells.at({r, 7}).value, e.removed);
        for (int c = 0; c < 8; ++c) {
            const XfFacts& f = s.cells.at({r, c}).xf;
            expectGrid(f, at(r, c));
            EXPECT_EQ(f.pattern, 0) << at(r, c);
            EXPECT_EQ(f.bold, 0) << at(r, c);
        }
    }

    // The grid holds on every row of A:H, written or not, through the columns' own format.
    ASSERT_EQ(s.columns.size(), 8u);
    for (int c = 0; c < 8; ++c) {
        ASSERT_TRUE(s.columns.count(c)) << c;
        EXPECT_EQ(s.columns.at(c).first, sheet.columnWidth(c)) << c;
        expectGrid(s.columns.at(c).second, "column " + std::to_string(c));
        EXPECT_EQ(s.columns.at(c).second.pattern, 0);
    }
    EXPECT_LT(sheet.columnWidth(3), sheet.columnWidth(2)) << "the spacer column is narrow";

    EXPECT_EQ(s.frozen, 1);
    EXPECT_EQ(s.horzSplit, 1);
    EXPECT_EQ(s.horzFirstVisible, 1);
    EXPECT_EQ(s.vertSplit, 0);
    EXPECT_EQ(s.activePane, 2);
    EXPECT_EQ(s.selected, 1);
    EXPECT_EQ(s.visible, 1);
}

TEST(XlsReadBack, ReportWithoutRemovalColumnStopsAtG) {
    TempDir dir;
    Workbook book;
    buildReport(book, threeLinks(), false);
    const std::string path = dir.file("report.xls");
    book.save(path);

    std::string whyNot;
    const auto read = readWithXlrd(path, whyNot);
    if (!read) GTEST_SKIP() << whyNot;
    const XlrdSheet& s = read->sheets.at(0);
    EXPECT_EQ(s.ncols, 7);
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(s.cells.count({r, 7})) << r;
    EXPECT_EQ(s.cells.at({0, 6}).xf.patternColour, 13);
    EXPECT_EQ(s.columns.size(), 7u);
    EXPECT_FALSE(s.columns.count(7));
}

// Enough distinct text to need many CONTINUE records, with strings that are
// split one byte and two bytes a character, and pairs of UTF-16 halves; the
// second sheet shares the string table and is found through its offset.
TEST(XlsReadBack, LargeStringTableReadsBackWholeOnTwoSheets) {
    TempDir dir;
    Workbook book;
    Sheet* sheets[] = {&book.addSheet("Many names"), &book.addSheet("Many names (2)")};
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        std::string t = "Task " + std::to_string(i) + " ";
        switch (i % 4) {
            case 0: t += std::string(i % 300, 'x'); break;
            case 1: t += "Übergabe für Bauabschnitt " + std::to_string(i * 7); break;
            case 2: t += "Ελληνικά κείμενα " + std::string(i % 97, 'y'); break;
            default: t += "😀 emoji 😀 " + std::string(i % 211, 'z'); break;
        }
        texts.push_back(t);
        sheets[i / 1500]->setText(i % 1500, 0, t);
        sheets[i / 1500]->setNumber(i % 1500, 1, i + 0.5);
    }
    const std::string path = dir.file("many.xls");
    book.save(path);

    std::string whyNot;
    const auto read = readWithXlrd(path, whyNot);
    if (!read) GTEST_SKIP() << whyNot;
    ASSERT_EQ(read->sheets.size(), 2u);
    EXPECT_EQ(read->sheets[1].name, "Many names (2)");
    EXPECT_EQ(read->sheets[0].selected, 1);
    EXPECT_EQ(read->sheets[1].selected, 0) << "only the first sheet is shown";
    for (int i = 0; i < 3000; ++i) {
        const XlrdSheet& r = read->sheets[i / 1500];
        ASSERT_EQ(r.nrows, 1500);
        ASSERT_EQ(r.cells.at({i % 1500, 0}).value, texts[i]) << "text " << i;
        ASSERT_EQ(r.cells.at({i % 1500, 1}).value, std::to_string(i) + ".5") << "number " << i;
    }
}

TEST(XlsReadBack, LibreOfficeShowsTheSameValuesTheFrozenRowAndTheSelection) {
    if (!haveLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice, package libreoffice-calc-nogui) is not installed";
    TempDir dir;
    Workbook book;
    buildReport(book, threeLinks(), true);
    const std::string path = dir.file("report.xls");
    book.save(path);

    std::string why;
    const auto csv = convertWithLibreOffice(path, "csv", dir.path, why);
    ASSERT_TRUE(csv) << why;
    const auto rows = parseCsv(readText(*csv));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"From ID", "From UID", "From Name", "", "To ID", "To UID", "To Name",
                                                 "Link Removed"}));
    // LibreOffice shows stored Booleans as 1 and 0 (TRUE and FALSE elsewhere).
    auto flag = [](const std::string& v) -> std::string {
        return v == "TRUE" || v == "1" ? "1" : v == "FALSE" || v == "0" ? "0" : v;
    };
    const std::vector<std::vector<std::string>> expected = {
        {"2", "102", "Ärger – Phase", " ", "5", "105", "Inspect 検査", "1"},
        {"2", "102", "Ärger – Phase", " ", "9", "109", "Cure \"slab\"", "0"},
        {"7", "107", "Pour slab, level 2", " ", "9", "109", "Cure \"slab\"", "1"},
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(rows[i + 1].size(), 8u) << i;
        for (int c = 0; c < 7; ++c) EXPECT_EQ(rows[i + 1][c], expected[i][c]) << at(i + 1, c);
        EXPECT_EQ(flag(rows[i + 1][7]), expected[i][7]) << at(i + 1, 7);
    }

    const auto xlsx = convertWithLibreOffice(path, "xlsx", dir.path, why);
    ASSERT_TRUE(xlsx) << why;
    const std::string sheetXml = readZipMember(*xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheetXml.find("ySplit=\"1\""), std::string::npos) << sheetXml.substr(0, 2000);
    EXPECT_NE(sheetXml.find("state=\"frozen\""), std::string::npos);
    EXPECT_NE(sheetXml.find("activeCell=\"A2\""), std::string::npos);

    // Columns A:H carry a bordered style of their own, so rows never written show the grid too.
    const std::string styles = readZipMember(*xlsx, "xl/styles.xml");
    std::vector<std::string> xfs;
    const std::string cellXfs = styles.substr(styles.find("<cellXfs"));
    for (std::size_t p = cellXfs.find("<xf "); p != std::string::npos && p < cellXfs.find("</cellXfs>");
         p = cellXfs.find("<xf ", p + 1))
        xfs.push_back(cellXfs.substr(p, cellXfs.find('>', p) - p));
    const std::regex col(
        "<col [^>]*min=\"([0-9]+)\"[^>]*style=\"([0-9]+)\"|<col [^>]*style=\"([0-9]+)\"[^>]*min=\"([0-9]+)\"");
    std::set<int> bordered;
    for (std::sregex_iterator it(sheetXml.begin(), sheetXml.end(), col), end; it != end; ++it) {
        const int min = std::stoi((*it)[1].matched ? (*it)[1].str() : (*it)[4].str());
        const std::size_t style = std::stoul((*it)[2].matched ? (*it)[2].str() : (*it)[3].str());
        if (style < xfs.size() && xfs[style].find("borderId=\"0\"") == std::string::npos) bordered.insert(min);
    }
    EXPECT_EQ(bordered, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}
