#include "xls/Workbook.h"

#include "xls/TextWidth.h"
#include "xls/Utf16.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace nodrava::xls {
namespace {

void checkCell(int row, int column) {
    if (row < 0 || row >= kMaxRows)
        throw XlsError("row " + std::to_string(row + 1) + " is outside the 65,536 rows of an Excel 97-2003 sheet");
    if (column < 0 || column >= kMaxColumns)
        throw XlsError("column " + std::to_string(column + 1) +
                       " is outside the 256 columns of an Excel 97-2003 sheet");
}

void checkRange(const Range& r) {
    checkCell(r.firstRow, r.firstColumn);
    checkCell(r.lastRow, r.lastColumn);
    if (r.firstRow > r.lastRow || r.firstColumn > r.lastColumn) throw XlsError("a range must not end before it starts");
}

bool wholeColumns(const Range& r) { return r.firstRow == 0 && r.lastRow == kMaxRows - 1; }

// The text the General format shows for a number.
std::string shownNumber(double v) {
    char buf[32];
    if (v == std::floor(v) && std::fabs(v) < 1e11) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.10G", v);
    return buf;
}

// Sort order of values: numbers, text, Booleans, then empty cells.
int rank(const CellValue& v) {
    if (std::holds_alternative<double>(v)) return 0;
    if (std::holds_alternative<std::string>(v)) return 1;
    if (std::holds_alternative<bool>(v)) return 2;
    return 3;
}

// Case is ignored for the Latin letters of ASCII and Latin-1.
char16_t fold(char16_t u) {
    if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return u + 0x20;
    return u;
}

int compareText(const std::u16string& a, const std::u16string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

Sheet::Sheet(std::string name)
    : name_(std::move(name)), columnFormats_(kMaxColumns), widths_(kMaxColumns, 0), bestFit_(kMaxColumns, false) {}

Cell& Sheet::touch(int row, int column) {
    checkCell(row, column);
    if (row >= static_cast<int>(rows_.size())) rows_.resize(row + 1);
    auto& line = rows_[row];
    if (column >= static_cast<int>(line.size())) line.resize(column + 1);
    Slot& slot = line[column];
    if (!slot.used) {
        slot.used = true;
        slot.cell = Cell{};
        if (columnFormats_[column]) slot.cell.format = *columnFormats_[column];
    }
    return slot.cell;
}

const Cell* Sheet::cell(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    const auto& line = rows_[row];
    if (column < 0 || column >= static_cast<int>(line.size()) || !line[column].used) return nullptr;
    return &line[column].cell;
}

int Sheet::columnCount() const {
    int n = 0;
    for (const auto& line : rows_) n = std::max(n, static_cast<int>(line.size()));
    return n;
}

const std::optional<CellFormat>& Sheet::columnFormat(int column) const {
    checkCell(0, column);
    return columnFormats_[column];
}

int Sheet::columnWidth(int column) const {
    checkCell(0, column);
    return widths_[column];
}

bool Sheet::columnBestFit(int column) const {
    checkCell(0, column);
    return bestFit_[column];
}

void Sheet::setNumber(int row, int column, double value) {
    if (!std::isfinite(value)) throw XlsError("a cell can hold only a finite number");
    touch(row, column).value = value;
}

void Sheet::setText(int row, int column, std::string_view utf8) {
    if (toUtf16(utf8).size() > 32767) throw XlsError("a cell holds at most 32,767 characters of text");
    touch(row, column).value = std::string(utf8);
}

void Sheet::setBoolean(int row, int column, bool value) { touch(row, column).value = value; }

void Sheet::setBlank(int row, int column) { touch(row, column).value = std::monostate{}; }

// Applies change(format, row, column) to every cell of the range. Over whole
// columns it changes the columns' own format too (as for a row between the
// first and the last), the cells already there, and row 0 where that row's
// format comes out different from the column's.
template <class F>
void Sheet::forEachFormat(const Range& range, F&& change) {
    checkRange(range);
    if (!wholeColumns(range)) {
        for (int r = range.firstRow; r <= range.lastRow; ++r)
            for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
                Cell& cell = touch(r, c);
                cell.format = change(cell.format, r, c);
            }
        return;
    }
    const int inner = kMaxRows / 2;
    for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
        const CellFormat before = columnFormats_[c].value_or(CellFormat{});
        const CellFormat after = change(before, inner, c);
        columnFormats_[c] = after;
        for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
            auto& line = rows_[r];
            if (c < static_cast<int>(line.size()) && line[c].used)
                line[c].cell.format = change(line[c].cell.format, r, c);
        }
        if (!cell(0, c)) {
            const CellFormat top = change(before, 0, c);
            if (!(top == after)) touch(0, c).format = top;
        }
    }
}

void Sheet::setBorders(const Range& range, unsigned lines) {
    forEachFormat(range, [&](CellFormat f, int r, int c) {
        if (lines & (c == range.firstColumn ? kEdgeLeft : kInsideVertical)) f.borders |= kEdgeLeft;
        if (lines & (c == range.lastColumn ? kEdgeRight : kInsideVertical)) f.borders |= kEdgeRight;
        if (lines & (r == range.firstRow ? kEdgeTop : kInsideHorizontal)) f.borders |= kEdgeTop;
        if (lines & (r == range.lastRow ? kEdgeBottom : kInsideHorizontal)) f.borders |= kEdgeBottom;
        return f;
    });
}

void Sheet::setFill(const Range& range, int colourIndex) {
    if (colourIndex < 0 || colourIndex > 56)
        throw XlsError("a fill colour is a colour index from 1 to 56 (0 for none), not " + std::to_string(colourIndex));
    forEachFormat(range, [&](CellFormat f, int, int) {
        f.fillColour = colourIndex;
        return f;
    });
}

void Sheet::setBold(const Range& range, bool bold) {
    forEachFormat(range, [&](CellFormat f, int, int) {
        f.bold = bold;
        return f;
    });
}

void Sheet::sort(const Range& range, int key1, int key2, bool header) {
    checkRange(range);
    checkCell(0, key1);
    if (key2 != -1) checkCell(0, key2);
    const int lastRow = std::min(range.lastRow, rowCount() - 1);
    const int lastColumn = std::min(range.lastColumn, columnCount() - 1);
    const int first = range.firstRow + (header ? 1 : 0);
    if (first >= lastRow || range.firstColumn > lastColumn) return;
    for (int key : {key1, key2})
        if (key != -1 && (key < range.firstColumn || key > range.lastColumn))
            throw XlsError("a sort key must be a column of the sorted range");

    const int count = lastRow - first + 1;
    const int width = lastColumn - range.firstColumn + 1;
    // The part of each row inside the range, and its keys in comparable form.
    std::vector<std::vector<Slot>> parts(count);
    struct Key {
        int rank = 3;
        double number = 0;
        std::u16string text;
        bool flag = false;
    };
    std::vector<Key> keys1(count), keys2(key2 != -1 ? count : 0);
    auto keyOf = [](const Slot& s) {
        Key k;
        if (!s.used) return k;
        const CellValue& v = s.cell.value;
        k.rank = rank(v);
        if (auto d = std::get_if<double>(&v)) k.number = *d;
        else if (auto t = std::get_if<std::string>(&v)) k.text = toUtf16(*t);
        else if (auto b = std::get_if<bool>(&v)) k.flag = *b;
        return k;
    };
    for (int i = 0; i < count; ++i) {
        auto& line = rows_[first + i];
        parts[i].resize(width);
        for (int c = 0; c < width; ++c) {
            const int col = range.firstColumn + c;
            if (col < static_cast<int>(line.size())) parts[i][c] = std::move(line[col]);
        }
        keys1[i] = keyOf(parts[i][key1 - range.firstColumn]);
        if (key2 != -1) keys2[i] = keyOf(parts[i][key2 - range.firstColumn]);
    }
    auto compare = [](const Key& a, const Key& b) {
        if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
        switch (a.rank) {
            case 0: return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
            case 1: return compareText(a.text, b.text);
            case 2: return a.flag == b.flag ? 0 : (a.flag ? 1 : -1);
            default: return 0;
        }
    };
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c1 = compare(keys1[a], keys1[b]);
        if (c1 != 0 || key2 == -1) return c1 < 0;
        return compare(keys2[a], keys2[b]) < 0;
    });
    for (int i = 0; i < count; ++i) {
        auto& line = rows_[first + i];
        auto& part = parts[order[i]];
        for (int c = 0; c < width; ++c) {
            const int col = range.firstColumn + c;
            if (col >= static_cast<int>(line.size())) {
                if (!part[c].used) continue;
                line.resize(col + 1);
            }
            line[col] = std::move(part[c]);
        }
    }
}

void Sheet::freezePanes(int row, int column) {
    checkCell(row, column);
    frozenRows_ = row;
    frozenColumns_ = column;
}

void Sheet::select(int row, int column) {
    checkCell(row, column);
    selRow_ = row;
    selColumn_ = column;
}

void Sheet::setColumnWidth(int column, int width) {
    checkCell(0, column);
    if (width < 0 || width > 65280) throw XlsError("a column width is at most 255 characters");
    widths_[column] = width;
    bestFit_[column] = false;
}

void Sheet::autoFitColumns() {
    std::vector<double> widest(kMaxColumns, -1.0);
    for (const auto& line : rows_)
        for (int c = 0; c < static_cast<int>(line.size()); ++c) {
            if (!line[c].used) continue;
            const Cell& cell = line[c].cell;
            std::string shown;
            if (auto d = std::get_if<double>(&cell.value)) shown = shownNumber(*d);
            else if (auto t = std::get_if<std::string>(&cell.value)) shown = *t;
            else if (auto b = std::get_if<bool>(&cell.value)) shown = *b ? "TRUE" : "FALSE";
            else continue;
            widest[c] = std::max(widest[c], textPixels(toUtf16(shown), cell.format.bold));
        }
    for (int c = 0; c < kMaxColumns; ++c) {
        if (widest[c] < 0) continue;  // nothing shown: the width stays
        widths_[c] = columnWidthFor(widest[c]);
        bestFit_[c] = true;
    }
}

}  // namespace nodrava::xls
