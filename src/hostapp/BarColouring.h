#pragma once
// How the Gantt chart colours its bars: critical work in red (the default),
// by the value of a text field (one colour per trace code; a task that holds
// several codes, as an Append run writes them, shows one stripe per code), or
// by the days of total slack a field holds (a diverging scale: negative red,
// zero amber, positive blue).

#include "schedule/Model.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace nodrava::hostapp {

struct BarColouring {
    enum Mode { Critical, ByCode, BySlack };
    Mode mode = Critical;
    schedule::FieldId field = 0;  // the field read, for ByCode and BySlack
};

// The codes in a field's text: "A1" alone, or each code of ",A1,B2,".
QStringList codesOf(const QString& text);
// Working days in a slack text: "-3", "2.5", "4 days"; nullopt for anything else.
std::optional<double> slackDaysOf(const QString& text);

// Days at which the slack scale reaches its full colour either side of zero.
inline constexpr double kSlackScaleDays = 20;
QColor slackColour(double days);

// One colour per code, told apart even for many codes; the same code keeps
// its colour while the set of codes stays the same.
class CodePalette {
public:
    void setCodes(QStringList codes);  // sorted and made unique here
    const QStringList& codes() const { return codes_; }
    QColor colour(const QString& code) const;

private:
    QStringList codes_;
    std::map<QString, QColor> colours_;
};

}  // namespace nodrava::hostapp
