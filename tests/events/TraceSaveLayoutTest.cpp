// A trace saved over real files keeps each file's layout: the saved file is the
// original with the trace codes written into it, nothing else.

#include "EventsFixture.h"
#include "SharedData.h"
#include "schedule/FieldTable.h"
#include "tracerun/TraceRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

std::string readText(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text without every ExtendedAttribute element of the field (and the blanks before each).
std::string withoutField(std::string text, const std::string& fieldId) {
    const std::string key = "<FieldID>" + fieldId + "</FieldID>";
    for (size_t at; (at = text.find(key)) != std::string::npos;) {
        size_t begin = text.rfind("<ExtendedAttribute>", at);
        const size_t end = text.find("</ExtendedAttribute>", at) + std::string("</ExtendedAttribute>").size();
        while (begin > 0 && std::isspace(static_cast<unsigned char>(text[begin - 1]))) --begin;
        text.erase(begin, end - begin);
    }
    // The definitions element the file had empty, as the file wrote it.
    const std::string emptied = "<ExtendedAttributes></ExtendedAttributes>";
    if (const size_t at = text.find(emptied); at != std::string::npos)
        text.replace(at, emptied.size(), "<ExtendedAttributes/>");
    return text;
}

// Where two texts first differ, with a little of each (the files are long).
std::string firstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "";
    const size_t from = i > 40 ? i - 40 : 0;
    return "at byte " + std::to_string(i) + ": '" + a.substr(from, 80) + "' vs '" + b.substr(from, 80) + "'";
}

struct Case {
    const char* file;
    std::vector<command::TraceListRow> rows;
};

}  // namespace

TEST(TraceSaveLayout, OnlyTheTraceCodesAreAddedToAOneLineAndAnIndentedCrlfFile) {
    SKIP_WITHOUT_SHARED_DATA();
    const std::vector<Case> cases = {
        {"links-4types-lags-msp2003.xml", {{"2", "A", ""}, {"4", "B", ""}}},
        {"wbs-status-08-msp2010.xml", {{"9", "A", ""}, {"20", "B", ""}}},
    };
    const std::string field = std::to_string(schedule::findField("Text3")->id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string in = sharedSchedule(c.file);
        const std::string out = ::testing::TempDir() + "/traced-" + std::to_string(::getpid()) + "-" + c.file;
        EventsFixture f(in);
        f.state.TraceFieldName = "Text3";
        f.state.lstView = c.rows;
        tracerun::btnTraceOneWay_Click(f.ctx);
        ASSERT_TRUE(f.ui.errors.empty());
        f.app.saveFile(out);
        const std::string before = readText(in), after = readText(out);
        std::remove(out.c_str());
        EXPECT_GT(after.size(), before.size());
        EXPECT_EQ(std::count(after.begin(), after.end(), '\n') == std::count(before.begin(), before.end(), '\n'),
                  before.find("\n\t") == std::string::npos);  // a one-line file gains no lines
        EXPECT_EQ(std::count(after.begin(), after.end(), '\r'),
                  std::count(after.begin(), after.end(), '\n') * (before.find('\r') != std::string::npos));
        EXPECT_EQ(firstDifference(withoutField(after, field), before), "");
    }
}
