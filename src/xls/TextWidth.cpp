#include "xls/TextWidth.h"

#include <algorithm>
#include <cmath>

namespace nodrava::xls {
namespace {

// Advance widths of ASCII 32..126 in 1/2048 em, from the metrics of a font that
// matches Arial's (Liberation Sans).
constexpr unsigned short kRegular[95] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,  1139, 1139, 1139,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139, 2079, 1366, 1366, 1479, 1479, 1366,
    1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593, 1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366,
    1366, 1251, 569,  569,  569,  961,  1139, 682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024,
    455,  1706, 1139, 1139, 1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196};
constexpr unsigned short kBold[95] = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196, 569,  682,  569,  569,  1139, 1139, 1139,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 682,  682,  1196, 1196, 1196, 1251, 1997, 1479, 1479, 1479, 1479, 1366,
    1251, 1593, 1479, 569,  1139, 1479, 1251, 1706, 1479, 1593, 1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366,
    1366, 1251, 682,  569,  682,  1196, 1139, 682,  1139, 1251, 1139, 1251, 1139, 682,  1251, 1251, 569,  569,  1139,
    569,  1821, 1251, 1251, 1251, 1251, 797,  1139, 682,  1251, 1139, 1593, 1139, 1139, 1024, 797,  573,  797,  1196};

unsigned advance(char16_t u, bool bold) {
    if (u >= 32 && u <= 126) return (bold ? kBold : kRegular)[u - 32];
    if (u >= 0x0300 && u <= 0x036F) return 0;  // combining marks sit on the letter before
    if (u >= 0xDC00 && u <= 0xDFFF) return 0;  // second half of a pair: counted with the first
    // East Asian scripts and full-width forms take a whole em; other letters about a digit.
    if ((u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
        (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xD800 && u <= 0xDBFF))
        return 2048;
    return bold ? 1251 : 1139;
}

}  // namespace

double textPixels(const std::u16string& text, bool bold) {
    unsigned long units = 0;
    for (char16_t u : text) units += advance(u, bold);
    return units * (10.0 * 96.0 / 72.0) / 2048.0;
}

int columnWidthFor(double pixels) {
    // 5 px of cell padding and gridline, and 2 px of slack for hinting and bold;
    // one unit is 1/256 of the 7-pixel digit.
    const double columnPx = std::ceil(pixels) + 7.0;
    return static_cast<int>(std::min(65280.0, std::round(columnPx * 256.0 / 7.0)));
}

}  // namespace nodrava::xls
