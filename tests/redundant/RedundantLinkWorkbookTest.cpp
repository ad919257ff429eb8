#include "redundant/RedundantLinkWorkbook.h"

#include "LinkNetwork.h"
#include "RecordingUi.h"
#include "host/BuiltinHost.h"
#include "schedule/DateText.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace nodrava;
using nodrava::testing::linkNetwork;
using redundant::Output_To_Excel;
using redundant::reportFileName;

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
    int status = -1;
    std::string output;
};
Outcome runCommand(const std::string& command) {
    Outcome r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

command::RedundantLink link(long from, long to, std::optional<bool> removed = std::nullopt) {
    return {from, 100 + from, "Task " + std::to_string(from), to, 100 + to, "Task " + std::to_string(to), removed};
}

class Workbook : public ::testing::Test {
protected:
    void SetUp() override {
        schedule::setDatePattern("%m/%d/%Y");
        dir = fs::temp_directory_path() / ("redundant-workbook-" + std::to_string(getpid()));
        fs::create_directories(dir);
        target.open = [this](const std::string& file) { opened.push_back(file); };
        app.addListener([this](host::HostChange change) {
            if (change == host::HostChange::StatusBar) statuses.push_back(app.statusBar());
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    // A schedule saved as dir/name, opened from there.
    fs::path savedSchedule(const std::string& name) {
        app.openProject(linkNetwork(3, {{1, 2}, {2, 3}, {1, 3}}));
        const fs::path file = dir / name;
        app.saveFile(file.string());
        app.openFile(file.string());
        return file;
    }
    void table(std::vector<command::RedundantLink> rows) {
        state.RedundantLinkTable = std::move(rows);
        state.RedundantLinkCount = static_cast<std::int32_t>(state.RedundantLinkTable.size());
    }

    fs::path dir;
    host::BuiltinApplication app;
    nodrava::testing::RecordingUi ui;
    command::MainState state;
    command::MainContext c{app, ui, state, {}};
    redundant::WorkbookTarget target;
    std::vector<std::string> opened, statuses;
};

}  // namespace

TEST(ReportFileName, FollowsTheScheduleName) {
    const std::pair<const char*, const char*> cases[] = {
        {"Plan.mpp", "Plan Redundant-links.xls"},
        {"Site Works.mpp", "Site Works Redundant-links.xls"},
        {"Plan.xml", "Plan Redundant-links.xls"},
        {"Plan.MPP", "Plan Redundant-links.xls"},  // only the lower-case text counts
        {"v1.2 plan.xml", "v1.2 plan Redundant-links.xls"},
        {"NoExtension", "NoExtension Redundant-links.xls"},
        {".xml", ".xml Redundant-links.xls"},
        {"a.mpp b.mpp", "a Redundant-links.xls b Redundant-links.xls"},
        {"Plan.mpp.xml", "Plan.mpp Redundant-links.xls"},  // never a workbook under .xml
    };
    for (auto [schedule, report] : cases) EXPECT_EQ(reportFileName(schedule), report) << schedule;
}

TEST_F(Workbook, HoldsTheTableSortedAndFormatted) {
    // Found in the order (7->9), (2->9), (2->5).
    const std::vector<command::RedundantLink> rows{link(7, 9, true), link(2, 9, false), link(2, 5, true)};
    for (bool removeLinks : {false, true}) {
        SCOPED_TRACE(removeLinks ? "Remove Links checked" : "Remove Links unchecked");
        const xls::Workbook book = redundant::redundantLinkWorkbook(rows, removeLinks);
        ASSERT_EQ(book.sheets().size(), 1u);
        const xls::Sheet& s = *book.sheets()[0];
        EXPECT_EQ(s.name(), "Redundant Links");
        EXPECT_EQ(s.frozenRows(), 1);
        EXPECT_EQ(s.frozenColumns(), 0);
        EXPECT_EQ(s.selectedRow(), 1);  // A2
        EXPECT_EQ(s.selectedColumn(), 0);
        EXPECT_EQ(s.columnCount(), removeLinks ? 8 : 7);
        const int last = removeLinks ? 7 : 6;
        for (int col = 0; col <= 7; ++col) {
            const auto& f = s.columnFormat(col);
            EXPECT_EQ(f.has_value() && f->borders != 0, col <= last) << "column " << col;
        }
        const xls::Cell* d1 = s.cell(0, 3);
        EXPECT_TRUE(!d1 || std::holds_alternative<std::monostate>(d1->value));
        EXPECT_FALSE(d1 && d1->format.bold);
        const std::vector<std::pair<double, double>> sorted{{2, 5}, {2, 9}, {7, 9}};
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(std::get<double>(s.cell(r, 0)->value), sorted[r - 1].first);
            EXPECT_EQ(std::get<double>(s.cell(r, 4)->value), sorted[r - 1].second);
            EXPECT_EQ(std::get<std::string>(s.cell(r, 3)->value), " ");
        }
    }
}

TEST_F(Workbook, ReadsBackInASpreadsheetReader) {
    savedSchedule("plan.xml");
    table({link(7, 9, true), link(2, 9, false), link(2, 5, true)});
    state.RemoveLinksChecked = true;
    target.path = (dir / "links.xls").string();
    ASSERT_TRUE(Output_To_Excel(c, target));
    ASSERT_TRUE(ui.errors.empty()) << ui.errors[0].description;

    const Outcome r = runCommand(std::string(NODRAVA_PYTHON) + " " + shellQuoted(NODRAVA_TEST_DIR "/read_report.py") +
                                 " " + shellQuoted(target.path));
    if (r.status == 77) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> facts = lines(r.output);
    auto has = [&](const std::string& fact) { return std::find(facts.begin(), facts.end(), fact) != facts.end(); };
    auto find = [&](const std::string& head) -> std::string {
        for (const auto& f : facts)
            if (f.rfind(head, 0) == 0) return f;
        return {};
    };
    EXPECT_TRUE(has("sheet Redundant Links rows=4 cols=8 frozen=1 split=1")) << r.output;
    const std::string header = "bold=1 fill=13 rgb=255,255,0 edges=1111";
    const char* headers[] = {"From ID", "From UID", "From Name", "", "To ID", "To UID", "To Name", "Link Removed"};
    for (int col = 0; col < 8; ++col) {
        if (col == 3) continue;
        EXPECT_TRUE(has("cell 0 " + std::to_string(col) + " text [" + headers[col] + "] " + header)) << col;
    }
    const std::string d1 = find("cell 0 3 ");
    EXPECT_TRUE(d1.empty() || d1.find("bold=0 fill=0") != std::string::npos) << d1;
    const std::string plain = " bold=0 fill=0 rgb=- edges=1111";
    // Sorted by From ID, then To ID: 2->5, 2->9, 7->9; numbers stay numbers.
    const std::array<std::array<const char*, 8>, 3> rows{{
        {"number [2.0]", "number [102.0]", "text [Task 2]", "text [ ]", "number [5.0]", "number [105.0]",
         "text [Task 5]", "bool [True]"},
        {"number [2.0]", "number [102.0]", "text [Task 2]", "text [ ]", "number [9.0]", "number [109.0]",
         "text [Task 9]", "bool [False]"},
        {"number [7.0]", "number [107.0]", "text [Task 7]", "text [ ]", "number [9.0]", "number [109.0]",
         "text [Task 9]", "bool [True]"},
    }};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 8; ++col)
            EXPECT_TRUE(
                has("cell " + std::to_string(row + 1) + " " + std::to_string(col) + " " + rows[row][col] + plain))
                << "row " << row + 1 << " col " << col << "\n"
                << r.output;
    // Whole columns carry the grid, so rows below the table show it too; widths fit the text.
    for (int col = 0; col < 8; ++col) {
        const std::string f = find("col " + std::to_string(col) + " ");
        EXPECT_NE(f.find("edges=1111"), std::string::npos) << f;
    }
    auto width = [&](int col) {
        const std::string f = find("col " + std::to_string(col) + " width=");
        return std::stoi(f.substr(f.find('=') + 1));
    };
    EXPECT_GT(width(7), width(0));  // "Link Removed" is wider than "From ID"
    EXPECT_LT(width(3), width(2));  // the separator is narrow
}

TEST_F(Workbook, ConvertsWithLibreOffice) {
    const Outcome which = runCommand("command -v soffice");
    if (which.status != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    savedSchedule("plan.xml");
    table({link(7, 9), link(2, 9), link(2, 5)});
    target.path = (dir / "links.xls").string();
    ASSERT_TRUE(Output_To_Excel(c, target));
    const std::string profile = "file://" + (dir / "lo-profile").string();
    const Outcome r =
        runCommand("soffice -env:UserInstallation=" + shellQuoted(profile) + " --headless --convert-to csv --outdir " +
                   shellQuoted(dir.string()) + " " + shellQuoted(target.path));
    const fs::path csv = dir / "links.csv";
    if (!fs::exists(csv)) GTEST_SKIP() << "LibreOffice could not convert the workbook here: " << r.output;
    EXPECT_EQ(readText(csv),
              "From ID,From UID,From Name,,To ID,To UID,To Name\n"
              "2,102,Task 2, ,5,105,Task 5\n"
              "2,102,Task 2, ,9,109,Task 9\n"
              "7,107,Task 7, ,9,109,Task 9\n");
}

TEST_F(Workbook, GoesBesideTheScheduleFileUnderItsName) {
    const fs::path schedule = savedSchedule("Site Works.xml");
    const std::string before = readText(schedule);
    table({link(1, 3)});
    ASSERT_EQ(Output_To_Excel(c, target), (dir / "Site Works Redundant-links.xls").string());
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(opened, std::vector<std::string>{(dir / "Site Works Redundant-links.xls").string()});
    EXPECT_EQ(readText(schedule), before);
    EXPECT_EQ(statuses.front(), "Opening Excel Interface");
    EXPECT_TRUE(std::find(statuses.begin(), statuses.end(), "Creating redundant Links Report") != statuses.end());
    EXPECT_TRUE(std::find(statuses.begin(), statuses.end(), "Writing to Excel row 1 of 1") != statuses.end());
    EXPECT_EQ(app.statusBar(), "");

    // An earlier report of that name is replaced without a question.
    const fs::path report = dir / "Site Works Redundant-links.xls";
    std::ofstream(report, std::ios::trunc) << "an earlier report";
    ASSERT_TRUE(Output_To_Excel(c, target));
    EXPECT_NE(readText(report), "an earlier report");
}

TEST_F(Workbook, TakesNoNameFromInsideTheDocument) {
    // The project's name inside the file points elsewhere; only the file's own name counts.
    const fs::path schedule = savedSchedule("plan.xml");
    std::string text = readText(schedule);
    const size_t at = text.find("<Name>");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 6, text.find("</Name>", at) - at - 6, "../escaped.mpp");
    std::ofstream(schedule, std::ios::trunc | std::ios::binary) << text;
    app.openFile(schedule.string());
    ASSERT_NE(app.activeProject()->name().find("../escaped"), std::string::npos) << app.activeProject()->name();
    table({link(1, 3)});
    ASSERT_EQ(Output_To_Excel(c, target), (dir / "plan Redundant-links.xls").string());
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escaped Redundant-links.xls"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(Workbook, NeverReplacesTheSchedule) {
    const fs::path schedule = savedSchedule("plan.xml");
    const std::string before = readText(schedule);
    table({link(1, 3)});
    // A report name that leads back to the schedule, through a link or given outright.
    fs::create_symlink(schedule, dir / "plan Redundant-links.xls");
    EXPECT_FALSE(Output_To_Excel(c, target));
    target.path = schedule.string();
    EXPECT_FALSE(Output_To_Excel(c, target));
    ASSERT_EQ(ui.errors.size(), 2u);
    EXPECT_EQ(ui.errors[0].procedure, "Output_To_Excel");
    EXPECT_EQ(ui.errors[0].module, "frmMain");
    EXPECT_EQ(readText(schedule), before);
    EXPECT_TRUE(opened.empty());
}

TEST_F(Workbook, AnUnsavedScheduleAsksForAFolder) {
    app.openProject(linkNetwork(3, {{1, 2}, {2, 3}, {1, 3}}));
    app.activeProject();
    table({link(1, 3)});
    int asked = 0;
    target.askFolder = [&]() -> std::optional<std::string> {
        ++asked;
        return dir.string();
    };
    ASSERT_EQ(Output_To_Excel(c, target), (dir / "Untitled Redundant-links.xls").string());
    EXPECT_EQ(asked, 1);
    // Declined: nothing is written and nothing is wrong.
    fs::remove(dir / "Untitled Redundant-links.xls");
    target.askFolder = [] { return std::optional<std::string>(); };
    EXPECT_FALSE(Output_To_Excel(c, target));
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_FALSE(fs::exists(dir / "Untitled Redundant-links.xls"));
    EXPECT_EQ(app.statusBar(), "");
}

TEST_F(Workbook, AFailedSaveIsReported) {
    savedSchedule("plan.xml");
    table({link(1, 3)});
    target.path = (dir / "no-such-folder" / "links.xls").string();
    EXPECT_FALSE(Output_To_Excel(c, target));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].procedure, "Output_To_Excel");
    EXPECT_NE(ui.errors[0].line, "0");
    EXPECT_NE(ui.errors[0].description.find("no-such-folder"), std::string::npos) << ui.errors[0].description;
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(app.statusBar(), "");  // the status keeps its last value
}

TEST_F(Workbook, MoreLinksThanASheetHoldsGoOnToFurtherSheets) {
    std::vector<command::RedundantLink> rows;
    const long n = xls::kMaxRows + 9;  // 65,545 links: one full sheet and ten more
    for (long k = n; k >= 1; --k) rows.push_back(link(k, k + 1));
    const xls::Workbook book = redundant::redundantLinkWorkbook(rows, false);
    ASSERT_EQ(book.sheets().size(), 2u);
    const xls::Sheet& first = *book.sheets()[0];
    const xls::Sheet& second = *book.sheets()[1];
    EXPECT_EQ(second.name(), "Redundant Links (2)");
    EXPECT_EQ(first.rowCount(), xls::kMaxRows);
    EXPECT_EQ(second.rowCount(), 11);
    EXPECT_EQ(std::get<double>(first.cell(1, 0)->value), 1);
    EXPECT_EQ(std::get<double>(second.cell(1, 0)->value), static_cast<double>(xls::kMaxRows));
    EXPECT_EQ(std::get<std::string>(second.cell(0, 0)->value), "From ID");
}
