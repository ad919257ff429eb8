#pragma once
// An in-memory workbook and its saving as an Excel 97-2003 file (.xls).
//
// A report builds the sheet much as it would drive the spreadsheet program, then
// saves it. The redundant-link report, for instance:
//
//     xls::Workbook book;
//     xls::Sheet& s = book.addSheet("Redundant Links");
//     s.setText(0, 0, "From ID"); ...                 // header texts, row 0, A..G or A..H
//     s.setBorders(xls::Range::columns(0, last), xls::kAllLines);   // whole columns A..L
//     s.setFill(xls::Range(0, 0, 0, 2), 6);  s.setBold(xls::Range(0, 0, 0, 2), true);
//     s.setFill(xls::Range(0, 4, 0, last), 6); s.setBold(xls::Range(0, 4, 0, last), true);
//     s.freezePanes(1, 0);                            // rows above row 1 stay in view
//     for each link i: s.setNumber(i + 1, 0, fromId); s.setText(i + 1, 2, fromName);
//                      s.setText(i + 1, 3, " ");  s.setBoolean(i + 1, 7, removed); ...
//     s.sort(xls::Range::all(), 0, 4, true);          // by A then E, row 0 is a header
//     s.autoFitColumns();
//     s.select(1, 0);                                  // A2
//     book.save(path);                                 // throws xls::XlsError
//
// Formats are set per attribute, as the spreadsheet program does: borders, fill
// and bold each change only themselves. A format set on whole columns also holds
// for every cell written into those columns later and for the empty rows below,
// so the grid shows on every row. Rows and columns are 0-based; an .xls sheet
// has 65,536 rows and 256 columns, and going beyond them throws XlsError.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nodrava::xls {

struct XlsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;

// Border lines of a range, as the spreadsheet program names them: the four outer
// edges and the lines between its cells. All are thin, continuous, automatic colour.
enum BorderLine : unsigned {
    kEdgeLeft = 1u << 0,
    kEdgeTop = 1u << 1,
    kEdgeBottom = 1u << 2,
    kEdgeRight = 1u << 3,
    kInsideVertical = 1u << 4,
    kInsideHorizontal = 1u << 5,
    kAllLines = 0x3Fu,
};

// The format of one cell. `borders` holds the cell's own edges (kEdge* bits only);
// `fillColour` is the spreadsheet program's colour index 1..56 of a solid fill
// (6 is yellow), 0 for no fill.
struct CellFormat {
    bool bold = false;
    int fillColour = 0;
    unsigned borders = 0;
    bool operator==(const CellFormat&) const = default;
};

// A rectangle of cells, inclusive on both ends.
struct Range {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    Range() = default;
    Range(int row1, int column1, int row2, int column2)
        : firstRow(row1), firstColumn(column1), lastRow(row2), lastColumn(column2) {}
    static Range cell(int row, int column) { return {row, column, row, column}; }
    // Every row of the columns first..last.
    static Range columns(int first, int last) { return {0, first, kMaxRows - 1, last}; }
    static Range all() { return {0, 0, kMaxRows - 1, kMaxColumns - 1}; }
};

// A cell's value: empty (a blank that may carry a format), number, text (UTF-8)
// or Boolean.
using CellValue = std::variant<std::monostate, double, std::string, bool>;

struct Cell {
    CellValue value;
    CellFormat format;
};

class Sheet {
public:
    explicit Sheet(std::string name);

    const std::string& name() const { return name_; }

    // Values. A cell written for the first time takes its column's format.
    void setNumber(int row, int column, double value);         // finite numbers only
    void setText(int row, int column, std::string_view utf8);  // at most 32,767 characters
    void setBoolean(int row, int column, bool value);
    void setBlank(int row, int column);  // empties the value, keeps the format

    // Formats on a range; a range over whole columns (Range::columns) sets the
    // columns' own format as well.
    void setBorders(const Range& range, unsigned lines);  // adds the given BorderLine bits
    void setFill(const Range& range, int colourIndex);    // 0 removes the fill
    void setBold(const Range& range, bool bold);

    // Sorts the rows of the range (Range::all() means the used cells) ascending by
    // the column key1, then key2 (-1 for none), as the spreadsheet program does:
    // numbers, then text without regard to case, then Booleans, empty cells last;
    // equal rows keep their order. With `header` the range's first row stays put.
    // Whole rows of the range move, formats included.
    void sort(const Range& range, int key1, int key2 = -1, bool header = true);

    // Freezes the rows above `row` and the columns left of `column` (0, 0: none).
    void freezePanes(int row, int column = 0);
    // The active cell when the file is opened.
    void select(int row, int column);

    // Fits every column that holds a value to its widest shown text in the
    // default font (Arial 10).
    void autoFitColumns();
    // Width in 1/256 of the default font's digit width; 0 returns to the default.
    void setColumnWidth(int column, int width);

    // Read access (the writer and tests use it).
    const Cell* cell(int row, int column) const;                     // nullptr when never written or formatted
    int rowCount() const { return static_cast<int>(rows_.size()); }  // last used row + 1
    int columnCount() const;                                         // last used column + 1
    const std::optional<CellFormat>& columnFormat(int column) const;
    int columnWidth(int column) const;     // 0 = default width
    bool columnBestFit(int column) const;  // width set by autoFitColumns
    int frozenRows() const { return frozenRows_; }
    int frozenColumns() const { return frozenColumns_; }
    int selectedRow() const { return selRow_; }
    int selectedColumn() const { return selColumn_; }

private:
    struct Slot {
        bool used = false;
        Cell cell;
    };
    Cell& touch(int row, int column);
    template <class F>
    void forEachFormat(const Range& range, F&& change);

    std::string name_;
    std::vector<std::vector<Slot>> rows_;
    std::vector<std::optional<CellFormat>> columnFormats_;
    std::vector<int> widths_;
    std::vector<bool> bestFit_;
    int frozenRows_ = 0, frozenColumns_ = 0;
    int selRow_ = 0, selColumn_ = 0;
};

class Workbook {
public:
    // Sheet names: 1 to 31 characters, none of : \ / ? * [ ], unique without
    // regard to case, not starting or ending with an apostrophe. The first
    // sheet is the one shown.
    Sheet& addSheet(std::string name);
    const std::vector<std::unique_ptr<Sheet>>& sheets() const { return sheets_; }

    // Writes an Excel 97-2003 workbook (BIFF8 in an OLE2 compound file). The
    // file is written beside the target under a new name and renamed over it, so
    // a failure leaves the target as it was; a link is followed, a read-only
    // file refused. Throws XlsError naming the file and saying why.
    void save(const std::string& path) const;

private:
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

}  // namespace nodrava::xls
