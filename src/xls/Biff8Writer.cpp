#include "xls/Biff8Writer.h"

#include "xls/Utf16.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace nodrava::xls {
namespace {

enum : unsigned {
    kBof = 0x0809,
    kEof = 0x000A,
    kInterfaceHdr = 0x00E1,
    kMms = 0x00C1,
    kInterfaceEnd = 0x00E2,
    kWriteAccess = 0x005C,
    kCodePage = 0x0042,
    kDsf = 0x0161,
    kRrTabId = 0x013D,
    kWinProtect = 0x0019,
    kProtect = 0x0012,
    kPassword = 0x0013,
    kProt4Rev = 0x01AF,
    kProt4RevPass = 0x01BC,
    kWindow1 = 0x003D,
    kBackup = 0x0040,
    kHideObj = 0x008D,
    kDate1904 = 0x0022,
    kCalcPrecision = 0x000E,
    kRefreshAll = 0x01B7,
    kBookBool = 0x00DA,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kUsesElfs = 0x0160,
    kBoundSheet = 0x0085,
    kCountry = 0x008C,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kCalcMode = 0x000D,
    kCalcCount = 0x000C,
    kCalcRefMode = 0x000F,
    kCalcIter = 0x0011,
    kCalcDelta = 0x0010,
    kCalcSaveRecalc = 0x005F,
    kPrintRowCol = 0x002A,
    kPrintGrid = 0x002B,
    kGridSet = 0x0082,
    kGuts = 0x0080,
    kDefaultRowHeight = 0x0225,
    kWsBool = 0x0081,
    kHeader = 0x0014,
    kFooter = 0x0015,
    kHCenter = 0x0083,
    kVCenter = 0x0084,
    kSetup = 0x00A1,
    kDefColWidth = 0x0055,
    kColInfo = 0x007D,
    kDimensions = 0x0200,
    kRow = 0x0208,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kRk = 0x027E,
    kLabelSst = 0x00FD,
    kBoolErr = 0x0205,
    kWindow2 = 0x023E,
    kPane = 0x0041,
    kSelection = 0x001D,
};

constexpr unsigned kDefaultCellXf = 15;
constexpr unsigned kFirstOwnXf = 16;
constexpr unsigned kBoldFont = 5;  // font index 4 does not exist in the file format
constexpr unsigned kAutomatic = 64;
constexpr int kDefaultColumnWidth = 2340;  // 8.43 characters, the width of DEFCOLWIDTH 8

RecordData u16Data(unsigned v) { return RecordData().u16(v); }

// Every distinct cell format, in first-use order, as the XF that follows the built-ins.
class FormatTable {
public:
    unsigned xf(const CellFormat& f) {
        if (f == CellFormat{}) return kDefaultCellXf;
        const std::uint32_t key = (f.bold ? 1u : 0u) | (static_cast<unsigned>(f.fillColour) << 1) | (f.borders << 8);
        auto [it, fresh] = index_.try_emplace(key, static_cast<unsigned>(formats.size()));
        if (fresh) formats.push_back(f);
        if (kFirstOwnXf + formats.size() > 4050)
            throw XlsError("the workbook has more cell formats than a file can hold");
        return kFirstOwnXf + it->second;
    }
    std::vector<CellFormat> formats;

private:
    std::unordered_map<std::uint32_t, unsigned> index_;
};

// The shared strings, in first-use order.
class StringTable {
public:
    std::uint32_t add(const std::string& utf8) {
        ++total;
        auto [it, fresh] = index_.try_emplace(utf8, static_cast<std::uint32_t>(strings.size()));
        if (fresh) strings.push_back(toUtf16(utf8));
        return it->second;
    }
    std::vector<std::u16string> strings;
    std::uint32_t total = 0;

private:
    std::unordered_map<std::string, std::uint32_t> index_;
};

RecordData xfRecord(const CellFormat& f) {
    const unsigned b = f.borders;
    std::uint32_t lines = 0, more = 0;
    if (b & kEdgeLeft) lines |= 1u | (kAutomatic << 16);
    if (b & kEdgeRight) lines |= (1u << 4) | (kAutomatic << 23);
    if (b & kEdgeTop) lines |= 1u << 8, more |= kAutomatic;
    if (b & kEdgeBottom) lines |= 1u << 12, more |= kAutomatic << 7;
    unsigned colours = kAutomatic | (65u << 7);  // no fill: automatic pattern and background
    if (f.fillColour) {
        more |= 1u << 26;  // solid pattern
        // The colour index counts from 1 in the program; the file's palette entries start at 8.
        colours = static_cast<unsigned>(f.fillColour + 7) | (kAutomatic << 7);
    }
    const unsigned used = (f.bold ? 0x08u : 0u) | (b ? 0x20u : 0u) | (f.fillColour ? 0x40u : 0u);
    RecordData d;
    d.u16(f.bold ? kBoldFont : 0).u16(0).u16(0x0001).u8(0x20).u8(0).u8(0).u8(used);
    d.u32(lines).u32(more).u16(colours);
    return d;
}

RecordData fontRecord(bool bold) {
    RecordData d;
    d.u16(200).u16(bold ? 0x0001 : 0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(0).u8(0);
    d.u8(5).u8(0).chars(u"Arial", false);
    return d;
}

RecordData bofRecord(unsigned type) {
    RecordData d;
    d.u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0x00000001).u32(0x00000006);
    return d;
}

// The SST with its CONTINUE records, then EXTSST pointing at every bucket's first string.
void addStrings(RecordStream& out, const StringTable& table) {
    const std::size_t unique = table.strings.size();
    const std::size_t perBucket = std::max<std::size_t>(8, (unique + 127) / 128);
    struct BucketStart {
        std::size_t recordAt;  // stream offset of the record's header
        std::size_t dataOffset;
    };
    std::vector<BucketStart> buckets;
    std::vector<std::size_t> pending;  // data offsets of bucket starts in the current record
    bool first = true;
    RecordData cur;
    cur.u32(table.total).u32(static_cast<std::uint32_t>(unique));
    auto flush = [&] {
        const std::size_t at = out.add(first ? kSst : kContinue, cur);
        for (std::size_t off : pending) buckets.push_back({at, off});
        pending.clear();
        first = false;
        cur = RecordData();
    };
    for (std::size_t i = 0; i < unique; ++i) {
        const std::u16string& s = table.strings[i];
        const bool wide = needsWide(s);
        const std::size_t unit = wide ? 2 : 1;
        // The header and at least one character stay together.
        if (cur.size() + 3 + (s.empty() ? 0 : unit) > kMaxRecordData) flush();
        if (i % perBucket == 0) pending.push_back(cur.size());
        cur.u16(static_cast<unsigned>(s.size())).u8(wide ? 1 : 0);
        std::size_t pos = 0;
        while (pos < s.size()) {
            std::size_t fit = std::min((kMaxRecordData - cur.size()) / unit, s.size() - pos);
            // Both halves of a surrogate pair go in the same record.
            if (fit > 0 && pos + fit < s.size() && s[pos + fit - 1] >= 0xD800 && s[pos + fit - 1] <= 0xDBFF) --fit;
            if (fit == 0) {
                flush();
                cur.u8(wide ? 1 : 0);  // a string carried on repeats its width flag
                continue;
            }
            cur.chars(s, wide, pos, fit);
            pos += fit;
        }
    }
    flush();

    RecordData ext;
    ext.u16(static_cast<unsigned>(perBucket));
    for (const auto& b : buckets)
        ext.u32(static_cast<std::uint32_t>(b.recordAt + 4 + b.dataOffset))
            .u16(static_cast<unsigned>(4 + b.dataOffset))
            .u16(0);
    out.add(kExtSst, ext);
}

void addCell(RecordStream& out, int row, int column, const Cell& cell, FormatTable& formats, StringTable& strings) {
    const unsigned xf = formats.xf(cell.format);
    RecordData d;
    d.u16(row).u16(column).u16(xf);
    if (auto n = std::get_if<double>(&cell.value)) {
        const double v = *n;
        // Whole numbers that fit 30 bits take the short form.
        if (v == std::floor(v) && v >= -536870912.0 && v < 536870912.0 && !(v == 0 && std::signbit(v))) {
            d.u32((static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << 2) | 2u);
            out.add(kRk, d);
        } else {
            d.f64(v);
            out.add(kNumber, d);
        }
    } else if (auto t = std::get_if<std::string>(&cell.value)) {
        d.u32(strings.add(*t));
        out.add(kLabelSst, d);
    } else if (auto b = std::get_if<bool>(&cell.value)) {
        d.u8(*b ? 1 : 0).u8(0);
        out.add(kBoolErr, d);
    } else {
        out.add(kBlank, d);
    }
}

void addColumns(RecordStream& out, const Sheet& sheet, FormatTable& formats) {
    struct Info {
        int width;
        unsigned xf, flags;
        bool operator==(const Info&) const = default;
    };
    std::vector<std::optional<Info>> infos(kMaxColumns);
    for (int c = 0; c < kMaxColumns; ++c) {
        const auto& format = sheet.columnFormat(c);
        const int width = sheet.columnWidth(c);
        if (!format && width == 0) continue;
        const unsigned flags = width == 0 ? 0u : (sheet.columnBestFit(c) ? 0x0006u : 0x0002u);
        infos[c] = Info{width ? width : kDefaultColumnWidth, format ? formats.xf(*format) : kDefaultCellXf, flags};
    }
    for (int c = 0; c < kMaxColumns;) {
        if (!infos[c]) {
            ++c;
            continue;
        }
        int last = c;
        while (last + 1 < kMaxColumns && infos[last + 1] == infos[c]) ++last;
        RecordData d;
        d.u16(c).u16(last).u16(infos[c]->width).u16(infos[c]->xf).u16(infos[c]->flags).u16(0);
        out.add(kColInfo, d);
        c = last + 1;
    }
}

void addView(RecordStream& out, const Sheet& sheet, bool active) {
    const int fr = sheet.frozenRows(), fc = sheet.frozenColumns();
    const bool frozen = fr > 0 || fc > 0;
    unsigned grbit = 0x00B6;  // gridlines, headings, zeros, default gridline colour, outline symbols
    if (frozen) grbit |= 0x0108;
    if (active) grbit |= 0x0600;  // tab selected, sheet shown
    RecordData w;
    w.u16(grbit).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0);
    out.add(kWindow2, w);

    // Pane numbers: 0 bottom-right, 1 top-right, 2 bottom-left, 3 top-left. The
    // active pane is the one that holds the selected cell.
    const bool below = fr > 0 && sheet.selectedRow() >= fr;
    const bool right = fc > 0 && sheet.selectedColumn() >= fc;
    const unsigned activePane = below ? (right ? 0 : 2) : (right ? 1 : 3);
    if (frozen) {
        RecordData p;
        p.u16(fc).u16(fr).u16(fr).u16(fc).u8(activePane).u8(0);
        out.add(kPane, p);
    }
    auto selection = [&](unsigned pane, int row, int column) {
        RecordData s;
        s.u8(pane).u16(row).u16(column).u16(0).u16(1).u16(row).u16(row).u8(column).u8(column);
        out.add(kSelection, s);
    };
    if (activePane != 3) selection(3, 0, 0);
    selection(activePane, sheet.selectedRow(), sheet.selectedColumn());
}

Bytes sheetStream(const Sheet& sheet, bool active, FormatTable& formats, StringTable& strings) {
    RecordStream out;
    out.add(kBof, bofRecord(0x0010));
    out.add(kCalcMode, u16Data(1));
    out.add(kCalcCount, u16Data(100));
    out.add(kCalcRefMode, u16Data(1));
    out.add(kCalcIter, u16Data(0));
    out.add(kCalcDelta, RecordData().f64(0.001));
    out.add(kCalcSaveRecalc, u16Data(1));
    out.add(kPrintRowCol, u16Data(0));
    out.add(kPrintGrid, u16Data(0));
    out.add(kGridSet, u16Data(1));
    out.add(kGuts, RecordData().u16(0).u16(0).u16(0).u16(0));
    out.add(kDefaultRowHeight, RecordData().u16(0).u16(255));
    out.add(kWsBool, u16Data(0x04C1));
    out.add(kHeader);
    out.add(kFooter);
    out.add(kHCenter, u16Data(0));
    out.add(kVCenter, u16Data(0));
    RecordData setup;
    setup.u16(9).u16(100).u16(1).u16(1).u16(1).u16(0x0006).u16(600).u16(600).f64(0.5).f64(0.5).u16(1);
    out.add(kSetup, setup);
    out.add(kDefColWidth, u16Data(8));
    addColumns(out, sheet, formats);

    const int rows = sheet.rowCount(), columns = sheet.columnCount();
    RecordData dim;
    dim.u32(0).u32(rows).u16(0).u16(columns).u16(0);
    out.add(kDimensions, dim);

    // Blocks of 32 rows: their ROW records, then their cells.
    for (int block = 0; block < rows; block += 32) {
        const int end = std::min(rows, block + 32);
        for (int r = block; r < end; ++r) {
            int lo = -1, hi = -1;
            for (int c = 0; c < columns; ++c)
                if (sheet.cell(r, c)) {
                    if (lo < 0) lo = c;
                    hi = c;
                }
            if (lo < 0) continue;
            RecordData row;
            row.u16(r).u16(lo).u16(hi + 1).u16(255).u16(0).u16(0).u32(0x000F0100);
            out.add(kRow, row);
        }
        for (int r = block; r < end; ++r)
            for (int c = 0; c < columns; ++c)
                if (const Cell* cell = sheet.cell(r, c)) addCell(out, r, c, *cell, formats, strings);
    }
    addView(out, sheet, active);
    out.add(kEof);
    return std::move(out.bytes);
}

}  // namespace

Bytes biff8Stream(const Workbook& book) {
    if (book.sheets().empty()) throw XlsError("a workbook needs at least one sheet");
    FormatTable formats;
    StringTable strings;
    std::vector<Bytes> sheets;
    for (std::size_t i = 0; i < book.sheets().size(); ++i)
        sheets.push_back(sheetStream(*book.sheets()[i], i == 0, formats, strings));

    RecordStream g;
    g.add(kBof, bofRecord(0x0005));
    g.add(kInterfaceHdr, u16Data(0x04B0));
    g.add(kMms, u16Data(0));
    g.add(kInterfaceEnd);
    RecordData access;
    access.u16(0).u8(0);
    while (access.size() < 112) access.u8(0x20);
    g.add(kWriteAccess, access);
    g.add(kCodePage, u16Data(0x04B0));
    g.add(kDsf, u16Data(0));
    RecordData tabs;
    for (std::size_t i = 0; i < sheets.size(); ++i) tabs.u16(static_cast<unsigned>(i + 1));
    g.add(kRrTabId, tabs);
    for (unsigned id : {kWinProtect, kProtect, kPassword, kProt4Rev, kProt4RevPass}) g.add(id, u16Data(0));
    RecordData window;
    window.u16(0x0168).u16(0x010E).u16(0x3A5C).u16(0x23BE).u16(0x0038).u16(0).u16(0).u16(1).u16(600);
    g.add(kWindow1, window);
    g.add(kBackup, u16Data(0));
    g.add(kHideObj, u16Data(0));
    g.add(kDate1904, u16Data(0));
    g.add(kCalcPrecision, u16Data(1));
    g.add(kRefreshAll, u16Data(0));
    g.add(kBookBool, u16Data(0));
    for (int i = 0; i < 4; ++i) g.add(kFont, fontRecord(false));
    g.add(kFont, fontRecord(true));

    RecordData styleXf;
    styleXf.u16(0).u16(0).u16(0xFFF5).u8(0x20).u8(0).u8(0).u8(0).u32(0).u32(0).u16(0x20C0);
    g.add(kXf, styleXf);
    for (int i = 1; i < 15; ++i) {
        RecordData d = styleXf;
        d.bytes[9] = 0xF4;
        g.add(kXf, d);
    }
    g.add(kXf, xfRecord(CellFormat{}));
    for (const CellFormat& f : formats.formats) g.add(kXf, xfRecord(f));
    g.add(kStyle, RecordData().u16(0x8000).u8(0).u8(0xFF));
    g.add(kUsesElfs, u16Data(0));

    std::vector<std::size_t> sheetOffsetAt;
    for (const auto& sheet : book.sheets()) {
        const std::u16string name = toUtf16(sheet->name());
        const bool wide = needsWide(name);
        RecordData d;
        d.u32(0).u8(0).u8(0).u8(static_cast<unsigned>(name.size())).u8(wide ? 1 : 0).chars(name, wide);
        sheetOffsetAt.push_back(g.add(kBoundSheet, d) + 4);
    }
    g.add(kCountry, RecordData().u16(1).u16(1));
    addStrings(g, strings);
    g.add(kEof);

    std::size_t offset = g.size();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        g.patch32(sheetOffsetAt[i], static_cast<std::uint32_t>(offset));
        offset += sheets[i].size();
    }
    Bytes stream = std::move(g.bytes);
    for (const auto& s : sheets) stream.insert(stream.end(), s.begin(), s.end());
    // A stream below 4096 bytes would sit in the compound file's mini stream,
    // which some readers handle badly; readers stop at the last EOF.
    if (stream.size() < 4096) stream.resize(4096, 0);
    return stream;
}

}  // namespace nodrava::xls
