#pragma once
// Which fields the task sheet shows, in which order and how wide, by the
// host's field names ("ID", "Name", "Text1", "Baseline1 Finish"); plus the
// one column that is no field, "Predecessors". A layout is kept per schedule
// file in the user's settings store, so a file opens as it was left.

#include "schedule/Model.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>

namespace nodrava::hostapp {

inline const QString kPredecessorsColumn = QStringLiteral("Predecessors");

struct ColumnLayout {
    QStringList names;              // ID and Name always first
    std::map<QString, int> widths;  // by name; a column without one gets its natural width
};

// ID to Total Slack, then every custom field that holds a value in some task.
QStringList defaultColumns(const schedule::Project* project);
// Every column the sheet can show, in the host's order of fields.
QStringList allColumns();
// The known names of `names` in the host's spelling, ID and Name first, each once.
QStringList normalisedColumns(const QStringList& names);
// "Text1 - Milestone Code" when the schedule names the field, else "Text1".
QString columnDisplayName(const QString& name, const schedule::Project* project);
// The column name in front of a display name, or "" when it names no column.
QString columnFromDisplayName(const QString& text);
// Inserts the fields after Name, in the order given, moving those already shown.
void showBesideNames(QStringList& names, const QStringList& fields);

// "ID=50;Name=240;Text1=80": what the store keeps.
QString layoutText(const ColumnLayout& layout);
std::optional<ColumnLayout> layoutFromText(const QString& text);

// The stored layout of a schedule file; nullopt when none was kept. Store
// failures throw host::HostError.
std::optional<ColumnLayout> loadColumnLayout(const QString& filePath);
void saveColumnLayout(const QString& filePath, const ColumnLayout& layout);

}  // namespace nodrava::hostapp
