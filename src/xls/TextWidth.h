#pragma once
// The width a text takes in the sheet's default font (Arial 10 at 96 dpi), so
// columns can be fitted without the spreadsheet program at hand.

#include <string>

namespace nodrava::xls {

// Width of the text in pixels, before rounding.
double textPixels(const std::u16string& text, bool bold);
// The column width (in 1/256 of the default font's digit width) that shows a
// text of that many pixels with the cell's padding.
int columnWidthFor(double pixels);

}  // namespace nodrava::xls
