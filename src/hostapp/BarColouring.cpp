#include "hostapp/BarColouring.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace nodrava::hostapp {

QStringList codesOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (!t.startsWith(',')) return {t};
    QStringList codes;
    for (const QString& c : t.split(',', Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty() && !codes.contains(c.trimmed())) codes << c.trimmed();
    return codes;
}

std::optional<double> slackDaysOf(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?\\d+(?:[.,]\\d+)?)\\s*(?:d|days?|ed|edays?)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = number.match(text);
    if (!m.hasMatch()) return std::nullopt;
    QString n = m.captured(1);
    n.replace(',', '.');
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QColor slackColour(double days) {
    // Zero is amber; either side the colour stays in its own family (reds below,
    // blues above) and darkens with the distance, so it never passes through grey.
    if (days == 0) return QColor(236, 164, 32);
    const double t = std::clamp(std::abs(days) / kSlackScaleDays, 0.0, 1.0);
    const QColor near = days < 0 ? QColor(240, 112, 64) : QColor(120, 172, 232);
    const QColor far = days < 0 ? QColor(160, 20, 24) : QColor(24, 60, 160);
    auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(near.red(), far.red()), mix(near.green(), far.green()), mix(near.blue(), far.blue()));
}

void CodePalette::setCodes(QStringList codes) {
    codes.sort(Qt::CaseInsensitive);
    codes.removeDuplicates();
    codes_ = codes;
    colours_.clear();
    // Hues spread by the golden angle, so neighbours in the list differ most;
    // two lightness bands double the number that can be told apart.
    const int n = static_cast<int>(codes_.size());
    for (int i = 0; i < n; ++i) {
        const double hue = std::fmod(0.08 + i * 0.618033988749895, 1.0);
        const double value = (i / 12) % 2 == 0 ? 0.82 : 0.62;
        // In 8-bit RGB, as the chart paints it.
        colours_[codes_[i]] = QColor(QColor::fromHsvF(static_cast<float>(hue), 0.62f, static_cast<float>(value)).rgb());
    }
}

QColor CodePalette::colour(const QString& code) const {
    const auto it = colours_.find(code);
    return it == colours_.end() ? QColor(170, 170, 170) : it->second;
}

}  // namespace nodrava::hostapp
