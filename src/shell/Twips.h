#pragma once
// Lengths of the system's windows are given in twips (1/1440 inch). A window
// keeps the twips geometry it was given, so a layout can be read back without
// the rounding of the pixel grid; the pixel geometry follows from it.

#include <QRectF>

class QWidget;

namespace nodrava::shell {

// 15 at 96 dpi; scales with the screen's logical dpi.
double twipsPerPixel();
int pixelsFromTwips(double twips);
double twipsFromPixels(int pixels);

// left, top, width, height in twips
using TwipsRect = QRectF;

// Places a widget (a window: its client area on the screen; a control: within
// its parent) and remembers the twips it was given.
void setTwipsGeometry(QWidget& widget, const TwipsRect& rect);
void setTwipsGeometry(QWidget& widget, double left, double top, double width, double height);
// What setTwipsGeometry last gave it, or its pixel geometry in twips.
TwipsRect twipsGeometry(const QWidget& widget);

}  // namespace nodrava::shell
