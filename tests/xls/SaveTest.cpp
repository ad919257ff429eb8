// Saving never leaves a half file: the workbook appears in one step, keeps the
// file's permissions and links, and a failure names the file and leaves it as it was.

#include "StreamReader.h"
#include "Tools.h"

#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace nodrava::xls;
using namespace xlstest;
namespace fs = std::filesystem;

namespace {

Workbook smallBook() {
    Workbook book;
    book.addSheet("S").setText(0, 0, "value");
    return book;
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::size_t entries(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(XlsSave, ReplacesAnEarlierReportKeepingItsModeAndLink) {
    TempDir dir;
    const std::string real = dir.file("real.xls"), link = dir.file("Plan Redundant-links.xls");
    writeText(real, "an earlier report");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink("real.xls", link);

    smallBook().save(link);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link is kept, its target replaced";
    EXPECT_EQ(readContainer(real).streams, std::vector<std::string>{"Workbook"});
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(dir.path), 2u) << "no temporary file left behind";

    // A link to a file not yet there makes that file.
    const std::string dangling = dir.file("next.xls");
    fs::create_symlink("made.xls", dangling);
    smallBook().save(dangling);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(readContainer(dir.file("made.xls")).streams, std::vector<std::string>{"Workbook"});
}

TEST(XlsSave, AFailedSaveNamesTheFileAndChangesNothing) {
    TempDir dir;
    const std::string folder = dir.file("a folder");
    fs::create_directory(folder);
    const struct {
        std::string path, says;
    } cases[] = {
        {folder, "folder"},
        {dir.file("missing/report.xls"), "missing/report.xls"},
        {"", "no file name"},
    };
    for (const auto& c : cases) {
        try {
            smallBook().save(c.path);
            ADD_FAILURE() << c.path << " was written";
        } catch (const XlsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(entries(dir.path), 1u);

    Workbook empty;
    EXPECT_THROW(empty.save(dir.file("none.xls")), XlsError) << "a workbook needs a sheet";
    EXPECT_FALSE(fs::exists(dir.file("none.xls")));
}

TEST(XlsSave, AFileTheUserMayNotWriteIsRefused) {
    TempDir dir;
    const std::string path = dir.file("locked.xls");
    writeText(path, "keep me");
    ::chmod(path.c_str(), 0444);
    try {
        smallBook().save(path);
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const XlsError& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readText(path), "keep me");
}

TEST(XlsSave, ADeviceIsWrittenThroughNotReplaced) {
    if (::access("/dev/null", W_OK) != 0) GTEST_SKIP() << "/dev/null is not writable here";
    EXPECT_NO_THROW(smallBook().save("/dev/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}
