#pragma once
// Outside readers of the saved workbook (xlrd, LibreOffice) and the scratch
// folders the tests write into.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xlstest {

struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

struct RunResult {
    int status = -1;  // exit code, -1 when it did not exit normally
    std::string output;
};
RunResult runCommand(const std::string& command);
std::string quoted(const std::string& text);

// What xlrd says about a cell's format.
struct XfFacts {
    int bold = 0, weight = 0, pattern = 0, patternColour = 0;
    std::string rgb;
    int left = 0, top = 0, bottom = 0, right = 0;
    int leftColour = 0, topColour = 0, bottomColour = 0, rightColour = 0;
};
struct XlrdCell {
    int type = 0;       // 1 text, 2 number, 4 Boolean, 6 blank
    std::string value;  // text as UTF-8, numbers and Booleans as Python prints them
    XfFacts xf;
};
struct XlrdSheet {
    std::string name;
    int nrows = 0, ncols = 0, frozen = 0, horzSplit = 0, horzFirstVisible = 0, vertSplit = 0, activePane = 0,
        selected = 0, visible = 0;
    std::map<int, std::pair<int, XfFacts>> columns;  // width and format of each COLINFO column
    std::map<std::pair<int, int>, XlrdCell> cells;
};
struct XlrdBook {
    int biffVersion = 0, codepage = 0;
    std::vector<XlrdSheet> sheets;
};
// Reads the file with xlrd; nullopt with the reason when xlrd is not at hand.
std::optional<XlrdBook> readWithXlrd(const std::string& path, std::string& whyNot);

// Converts the file with LibreOffice headless into `format` (csv, xlsx) in
// outDir; returns the new file, or nullopt with the reason when it is missing
// or the conversion failed.
std::optional<std::string> convertWithLibreOffice(const std::string& file, const std::string& format,
                                                  const std::string& outDir, std::string& whyNot);
bool haveLibreOffice();

std::vector<std::vector<std::string>> parseCsv(const std::string& text);
std::string readText(const std::string& path);

}  // namespace xlstest
