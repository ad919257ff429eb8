// The saved file at the level of its container and records: what a reader
// relies on that xlrd does not check (record sizes, sheet offsets, the string
// table's index, numbers kept exactly).

#include "ReportSheet.h"
#include "StreamReader.h"
#include "Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

using namespace nodrava::xls;
using namespace xlstest;

namespace {

struct SstString {
    std::size_t at;  // stream offset of its character count
    std::u16string text;
};

// Decodes the SST and its CONTINUE records independently of the writer.
std::vector<SstString> decodeSst(const std::vector<Record>& recs, std::size_t sstIndex) {
    std::vector<SstString> out;
    std::size_t rec = sstIndex, pos = 8;
    const std::uint32_t unique = u32At(recs[rec].data, 4);
    auto next = [&] {
        ++rec;
        pos = 0;
        EXPECT_EQ(recs[rec].id, 0x003Cu) << "the table goes on in CONTINUE";
    };
    for (std::uint32_t i = 0; i < unique; ++i) {
        if (pos == recs[rec].data.size()) next();
        SstString s;
        s.at = recs[rec].offset + 4 + pos;
        const Bytes* d = &recs[rec].data;
        EXPECT_LE(pos + 3, d->size()) << "a string's header is never split";
        const unsigned cch = u16At(*d, pos);
        bool wide = (*d)[pos + 2] & 1;
        pos += 3;
        while (s.text.size() < cch) {
            if (pos == d->size()) {
                next();
                d = &recs[rec].data;
                wide = (*d)[pos++] & 1;
            }
            s.text += wide ? char16_t(u16At(*d, pos)) : char16_t((*d)[pos]);
            pos += wide ? 2 : 1;
        }
        out.push_back(std::move(s));
    }
    return out;
}

double rkValue(std::uint32_t rk) {
    double v;
    if (rk & 2) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 1 ? v / 100 : v;
}

}  // namespace

TEST(XlsStream, ContainerHoldsOnePaddedWorkbookStreamOfAnExcelWorksheet) {
    TempDir dir;
    Workbook book;
    book.addSheet("Small").setNumber(0, 0, 1);
    const std::string path = dir.file("small.xls");
    book.save(path);
    const Container c = readContainer(path);
    EXPECT_EQ(c.streams, std::vector<std::string>{"Workbook"});
    EXPECT_GE(c.workbook.size(), 4096u) << "kept out of the mini stream";
    const Bytes clsid = {0x20, 0x08, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    EXPECT_EQ(c.classId, clsid);
    const auto recs = readRecords(c.workbook);
    ASSERT_FALSE(recs.empty());
    EXPECT_EQ(recs.front().id, 0x0809u);
    EXPECT_EQ(recs.back().id, 0x000Au);
}

TEST(XlsStream, RecordsSheetOffsetsAndStringIndexAgree) {
    TempDir dir;
    Workbook book;
    buildReport(book, threeLinks(), true);
    Sheet& names = book.addSheet("Namen Übersicht");
    std::vector<std::string> texts;
    for (int i = 0; i < 2500; ++i) {
        texts.push_back((i % 2 ? "Prüfung " : "检查 ") + std::to_string(i) + std::string(i % 150, i % 2 ? 'p' : 'q'));
        names.setText(i, 0, texts.back());
    }
    const double numbers[] = {0,   -3,   536870911,          536870912, -536870912, -536870913,
                              0.1, 1e15, 9007199254740993.0, -2.5,      1e-300};
    for (int i = 0; i < static_cast<int>(std::size(numbers)); ++i) names.setNumber(i, 1, numbers[i]);
    const std::string path = dir.file("two.xls");
    book.save(path);
    const auto recs = readRecords(readContainer(path).workbook);

    std::vector<std::size_t> bofs, boundSheets;
    std::size_t sst = 0, extSst = 0;
    std::vector<double> numbersRead;
    for (std::size_t i = 0; i < recs.size(); ++i) {
        const Record& r = recs[i];
        EXPECT_LE(r.data.size(), 8224u) << "record " << std::hex << r.id;
        if (r.id == 0x0809) bofs.push_back(r.offset);
        if (r.id == 0x0085) boundSheets.push_back(i);
        if (r.id == 0x00FC) sst = i;
        if (r.id == 0x00FF) extSst = i;
        const bool second = bofs.size() == 3;
        if (second && r.id == 0x027E && u16At(r.data, 2) == 1) numbersRead.push_back(rkValue(u32At(r.data, 6)));
        if (second && r.id == 0x0203 && u16At(r.data, 2) == 1) {
            double v;
            std::memcpy(&v, r.data.data() + 6, 8);
            numbersRead.push_back(v);
        }
    }
    ASSERT_EQ(bofs.size(), 3u);
    ASSERT_EQ(boundSheets.size(), 2u);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(u32At(recs[boundSheets[k]].data, 0), bofs[k + 1]) << "sheet " << k;
    EXPECT_EQ(numbersRead, std::vector<double>(std::begin(numbers), std::end(numbers))) << "numbers kept exactly";

    ASSERT_GT(sst, 0u);
    ASSERT_EQ(extSst, sst +
                          static_cast<std::size_t>(std::count_if(recs.begin() + sst + 1, recs.begin() + extSst,
                                                                 [](const Record& r) { return r.id == 0x003C; })) +
                          1)
        << "EXTSST follows the table and its CONTINUE records";
    EXPECT_GT(extSst - sst, 10u) << "the table needed CONTINUE records";
    const auto strings = decodeSst(recs, sst);
    std::set<std::u16string> decoded;
    for (const auto& s : strings) decoded.insert(s.text);
    EXPECT_EQ(decoded.size(), strings.size()) << "each text stored once";
    EXPECT_TRUE(decoded.count(u"Ärger – Phase"));
    EXPECT_TRUE(decoded.count(u"检查 2498" + std::u16string(2498 % 150, u'q')));
    EXPECT_EQ(u32At(recs[sst].data, 0), 7u + 3 * 3 + 2500) << "every text cell counted";

    // Each index entry points at the first string of its bucket.
    const Bytes& ext = recs[extSst].data;
    const unsigned perBucket = u16At(ext, 0);
    EXPECT_GE(perBucket, 8u);
    const std::size_t buckets = (ext.size() - 2) / 8;
    EXPECT_EQ(buckets, (strings.size() + perBucket - 1) / perBucket);
    EXPECT_LE(buckets, 128u);
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::uint32_t at = u32At(ext, 2 + 8 * b);
        EXPECT_EQ(at, strings[b * perBucket].at) << "bucket " << b;
        const std::size_t back = u16At(ext, 6 + 8 * b);
        const auto holder = std::find_if(recs.begin(), recs.end(), [&](const Record& r) {
            return r.offset < at && at < r.offset + 4 + r.data.size();
        });
        ASSERT_NE(holder, recs.end());
        EXPECT_EQ(at - holder->offset, back) << "bucket " << b;
    }
}

TEST(XlsStream, FrozenPanesAndSelectionAsTheViewRecordsHoldThem) {
    struct Case {
        int frozenRows, frozenColumns, row, column;
        std::vector<Bytes> expected;  // PANE (if any), then each SELECTION
        unsigned window2;
    } cases[] = {
        // The report: row 1 frozen, A2 selected in the lower pane.
        {1,
         0,
         1,
         0,
         {{0, 0, 1, 0, 1, 0, 0, 0, 2, 0},
          {3, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
          {2, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0}},
         0x07BE},
        {0, 0, 4, 2, {{3, 4, 0, 2, 0, 0, 0, 1, 0, 4, 0, 4, 0, 2, 2}}, 0x06B6},
        {1, 0, 0, 1, {{0, 0, 1, 0, 1, 0, 0, 0, 3, 0}, {3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1}}, 0x07BE},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Workbook book;
        Sheet& s = book.addSheet("View");
        s.setNumber(0, 0, 1);
        s.freezePanes(c.frozenRows, c.frozenColumns);
        s.select(c.row, c.column);
        book.save(dir.file("view.xls"));
        std::vector<Bytes> got;
        unsigned window2 = 0;
        bool inSheet = false;
        for (const Record& r : readRecords(readContainer(dir.file("view.xls")).workbook)) {
            if (r.id == 0x0809) inSheet = u16At(r.data, 2) == 0x0010;
            if (!inSheet) continue;
            if (r.id == 0x023E) window2 = u16At(r.data, 0);
            if (r.id == 0x0041 || r.id == 0x001D) got.push_back(r.data);
        }
        EXPECT_EQ(got, c.expected) << c.frozenRows << "," << c.row << "," << c.column;
        EXPECT_EQ(window2, c.window2);
    }
}
