#include "profilewindows/DesignScale.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nodrava::profiles {
namespace {

constexpr double kMaxScale = 1.6;  // beyond this the design is better left cut than huge

double needed(QWidget* w) {
    const int width = std::max(1, w->width());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty()) return 1;
        return double(l->sizeHint().width()) / width;
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // The caption and a little room, not the style's minimum button width.
        const int text = QFontMetrics(b->font()).horizontalAdvance(QString(b->text()).remove('&')) + 12;
        return double(text) / width;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        const int title = QFontMetrics(g->font()).horizontalAdvance(g->title()) + 24;
        return double(title) / width;
    }
    return 1;
}

bool isPlaced(QWidget* w) {
    return !w->objectName().isEmpty() && !w->objectName().startsWith("qt_") &&
           (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w) ||
            w->inherits("QLineEdit") || w->inherits("QComboBox"));
}

}  // namespace

double scaleToFitCaptions(QWidget& container) {
    std::vector<QWidget*> placed;
    for (QWidget* w : container.findChildren<QWidget*>())
        if (isPlaced(w)) placed.push_back(w);
    double scale = 1;
    for (QWidget* w : placed) scale = std::max(scale, needed(w));
    scale = std::min(scale, kMaxScale);
    if (scale <= 1) return 1;
    auto px = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    for (QWidget* w : placed) {
        const QRect g = w->geometry();
        w->setGeometry(px(g.x()), px(g.y()), px(g.width()), px(g.height()));
    }
    container.resize(px(container.width()), px(container.height()));
    return scale;
}

}  // namespace nodrava::profiles
