#include "shell/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace nodrava::shell {

namespace {
constexpr const char* kProperty = "nodravaTwips";
}

double twipsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

int pixelsFromTwips(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixel())); }

double twipsFromPixels(int pixels) { return pixels * twipsPerPixel(); }

void setTwipsGeometry(QWidget& widget, const TwipsRect& rect) {
    widget.setProperty(kProperty, rect);
    widget.setGeometry(pixelsFromTwips(rect.left()), pixelsFromTwips(rect.top()), pixelsFromTwips(rect.width()),
                       pixelsFromTwips(rect.height()));
}

void setTwipsGeometry(QWidget& widget, double left, double top, double width, double height) {
    setTwipsGeometry(widget, TwipsRect(left, top, width, height));
}

TwipsRect twipsGeometry(const QWidget& widget) {
    const QVariant stored = widget.property(kProperty);
    if (stored.isValid()) return stored.toRectF();
    const QRect g = widget.geometry();
    return TwipsRect(twipsFromPixels(g.x()), twipsFromPixels(g.y()), twipsFromPixels(g.width()),
                     twipsFromPixels(g.height()));
}

}  // namespace nodrava::shell
