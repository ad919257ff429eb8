#include "hostapp/CellText.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace nodrava::hostapp {

namespace DF = schedule::DurationFormat;

namespace {

QString number(double value) {
    // One decimal place at most, and none when the value is whole.
    const double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == std::floor(rounded)) return QString::number(static_cast<long long>(rounded));
    return QString::number(rounded, 'f', 1);
}

QString withUnit(double value, const char* singular, const char* plural) {
    const QString n = number(value);
    return n + ' ' + QString::fromLatin1(n == "1" || n == "-1" ? singular : plural);
}

}  // namespace

QString durationText(std::int64_t minutes, int minutesPerDay, int durationFormat) {
    const int unit = DF::base(durationFormat);
    const double m = static_cast<double>(minutes);
    const double day = minutesPerDay > 0 ? minutesPerDay : 480;
    switch (unit) {
    case DF::Minutes: return withUnit(m, "min", "mins");
    case DF::ElapsedMinutes: return withUnit(m, "emin", "emins");
    case DF::Hours: return withUnit(m / 60.0, "hr", "hrs");
    case DF::ElapsedHours: return withUnit(m / 60.0, "ehr", "ehrs");
    case DF::ElapsedDays: return withUnit(m / 1440.0, "eday", "edays");
    case DF::Weeks: return withUnit(m / (day * 5.0), "wk", "wks");
    case DF::ElapsedWeeks: return withUnit(m / (1440.0 * 7.0), "ewk", "ewks");
    default: return withUnit(m / day, "day", "days");
    }
}

QString slackText(std::int64_t minutes, int minutesPerDay) {
    return durationText(minutes, minutesPerDay, DF::Days);
}

QString dateText(const schedule::OptDate& date) {
    if (!date) return QStringLiteral("NA");
    const auto civil = schedule::civilFromDays(schedule::dayOf(*date));
    const QDate d(civil.year, civil.month, civil.day);
    const QLocale locale;
    return locale.toString(d, QStringLiteral("ddd ")) + locale.toString(d, QLocale::ShortFormat);
}

QString predecessorText(const schedule::Project& project, int successorUid) {
    static const char* const kTypes[] = {"FF", "FS", "SF", "SS"};
    QStringList parts;
    for (const auto& link : project.links) {
        if (link.successorUid != successorUid || link.crossProject) continue;
        const auto* pred = project.taskByUid(link.predecessorUid);
        if (!pred) continue;
        QString part = QString::number(pred->id);
        const double lag = link.lagMinutes(pred->duration);
        const int type = static_cast<int>(link.type);
        if (type != 1 || lag != 0.0) part += QString::fromLatin1(kTypes[type & 3]);
        if (lag != 0.0) {
            const QString text = DF::isPercent(link.lagFormat)
                                     ? number(static_cast<double>(link.linkLag)) + '%'
                                     : durationText(std::llround(lag), project.minutesPerDay,
                                                    link.lagFormat);
            part += (lag > 0 ? QStringLiteral("+") : QString()) + text;
        }
        parts << part;
    }
    return parts.join(',');
}

std::optional<ParsedDuration> parseDuration(const QString& text, int minutesPerDay) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*(e?)(m|mins?|minutes?|h|hrs?|hours?|d|days?|"
                       "w|wks?|weeks?)?\\s*\\??\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = re.match(text);
    if (!match.hasMatch()) return std::nullopt;
    QString digits = match.captured(1);
    digits.replace(',', '.');
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || value < 0 || value > 1e7) return std::nullopt;
    const bool elapsed = !match.captured(2).isEmpty();
    const QChar unit = match.captured(3).isEmpty() ? QChar('d') : match.captured(3).at(0).toLower();
    const double day = elapsed ? 1440.0 : (minutesPerDay > 0 ? minutesPerDay : 480);
    const double week = elapsed ? 1440.0 * 7 : day * 5;
    ParsedDuration out;
    double minutes = 0;
    if (unit == 'm') {
        minutes = value;
        out.durationFormat = elapsed ? DF::ElapsedMinutes : DF::Minutes;
    } else if (unit == 'h') {
        minutes = value * 60.0;
        out.durationFormat = elapsed ? DF::ElapsedHours : DF::Hours;
    } else if (unit == 'w') {
        minutes = value * week;
        out.durationFormat = elapsed ? DF::ElapsedWeeks : DF::Weeks;
    } else {
        minutes = value * day;
        out.durationFormat = elapsed ? DF::ElapsedDays : DF::Days;
    }
    out.minutes = std::llround(minutes);
    return out;
}

}  // namespace nodrava::hostapp
