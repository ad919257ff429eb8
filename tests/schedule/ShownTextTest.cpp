// Outside text in messages and listings: escaped for the terminal, long values cut.

#include "schedule/ProjectFile.h"
#include "schedule/ShownText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace nodrava::schedule;

TEST(ShownTextTest, ControlCharactersAreEscapedAndLongValuesCut) {
    struct Case {
        std::string in;
        std::size_t limit;
        std::string out;
    } cases[] = {
        {"plain", kShownValueLimit, "plain"},
        {"\x1b]0;owned\x07 name", kShownValueLimit, "\\x1b]0;owned\\x07 name"},
        {"a\nb\tc\r", kShownValueLimit, "a\\nb\\tc\\r"},
        {"\xC2\x9B"
         "31m",
         kShownValueLimit, "\\u009b31m"},  // C1 control sequence introducer
        {"Kürzel Ω", kShownValueLimit, "Kürzel Ω"},
        {"abcdef", 3, "abc\u2026"},
        {"üüüü", 2, "üü\u2026"},  // cut between characters, not inside one
        {"abc", 3, "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownValue(c.in, c.limit), c.out) << c.in;
    EXPECT_EQ(escapedText(std::string(500, 'x') + "\x1b"), std::string(500, 'x') + "\\x1b");
}

// A huge bad value in a file is named by its start, not echoed whole.
TEST(ShownTextTest, ALoadErrorQuotesOnlyTheStartOfAHugeValue) {
    const std::string huge(5 * 1024 * 1024, '9');
    const std::string text =
        "<?xml version=\"1.0\"?>\n<Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks><Task><UID>1</UID>"
        "<OutlineLevel>x" +
        huge + "</OutlineLevel></Task></Tasks></Project>\n";
    const auto path = std::filesystem::temp_directory_path() / ("nodrava-huge-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(path, std::ios::binary) << text;
    try {
        ProjectFile::load(path.string());
        ADD_FAILURE() << "loaded";
    } catch (const FileError& e) {
        const std::string m = e.what();
        EXPECT_LT(m.size(), 400u) << m.substr(0, 400);
        EXPECT_NE(m.find("'x999"), std::string::npos) << m;
        EXPECT_NE(m.find("\u2026'"), std::string::npos) << m;
    }
    std::filesystem::remove(path);
}
