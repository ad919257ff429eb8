#include "hostapp/ColumnLayout.h"

#include "hostapp/HostSettings.h"
#include "profiles/Module1.h"
#include "schedule/FieldTable.h"

#include <set>

namespace nodrava::hostapp {

namespace {

constexpr std::string_view kColumnsSection = "Columns";

const QStringList& fixedColumns() {
    static const QStringList fixed{QStringLiteral("ID"),         QStringLiteral("Name"),   QStringLiteral("Duration"),
                                   QStringLiteral("Start"),      QStringLiteral("Finish"), kPredecessorsColumn,
                                   QStringLiteral("Total Slack")};
    return fixed;
}

// The host's spelling of a column name given in any letter case; "" when unknown.
QString canonical(const QString& name) {
    if (name.compare(kPredecessorsColumn, Qt::CaseInsensitive) == 0) return kPredecessorsColumn;
    const auto* info = schedule::findField(name.trimmed().toStdString());
    return info ? QString::fromStdString(info->name) : QString();
}

}  // namespace

QStringList defaultColumns(const schedule::Project* project) {
    QStringList names = fixedColumns();
    if (!project) return names;
    std::set<schedule::FieldId> used;
    for (const auto& task : project->tasks)
        for (const auto& [id, value] : task.custom)
            if (!value.empty()) used.insert(id);
    for (const schedule::FieldId id : used)
        if (const auto* info = schedule::findField(id)) names << QString::fromStdString(info->name);
    return names;
}

QStringList allColumns() {
    QStringList names;
    for (const auto& f : schedule::allTaskFields()) {
        names << QString::fromStdString(f.name);
        // Where a planner looks for it: with the other link and date columns.
        if (f.id == schedule::FieldIds::Finish) names << kPredecessorsColumn;
    }
    return names;
}

QStringList normalisedColumns(const QStringList& names) {
    QStringList out{QStringLiteral("ID"), QStringLiteral("Name")};
    for (const QString& n : names) {
        const QString c = canonical(n);
        if (!c.isEmpty() && !out.contains(c)) out << c;
    }
    return out;
}

QString columnDisplayName(const QString& name, const schedule::Project* project) {
    const auto* info = schedule::findField(name.toStdString());
    if (!info || !project) return name;
    const auto* def = project->fieldDefinition(info->id);
    return def && !def->alias.empty() ? name + QStringLiteral(" - ") + QString::fromStdString(def->alias) : name;
}

QString columnFromDisplayName(const QString& text) {
    const QString whole = canonical(text);
    if (!whole.isEmpty()) return whole;
    const int dash = text.indexOf(QStringLiteral(" - "));
    return dash < 0 ? QString() : canonical(text.left(dash));
}

void showBesideNames(QStringList& names, const QStringList& fields) {
    int at = static_cast<int>(names.indexOf(QStringLiteral("Name"))) + 1;
    for (const QString& f : fields) {
        if (f == QLatin1String("ID") || f == QLatin1String("Name")) continue;
        names.removeAll(f);
        names.insert(at++, f);
    }
}

QString layoutText(const ColumnLayout& layout) {
    QStringList parts;
    for (const QString& n : layout.names) {
        const auto it = layout.widths.find(n);
        parts << (it == layout.widths.end() ? n : n + '=' + QString::number(it->second));
    }
    return parts.join(';');
}

std::optional<ColumnLayout> layoutFromText(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    ColumnLayout layout;
    QStringList names;
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        const int eq = static_cast<int>(part.indexOf('='));
        const QString name = canonical(eq < 0 ? part : part.left(eq));
        if (name.isEmpty()) continue;  // a field this edition does not know
        names << name;
        bool ok = false;
        const int width = eq < 0 ? 0 : part.mid(eq + 1).toInt(&ok);
        if (ok && width > 0 && width < 4000) layout.widths[name] = width;
    }
    layout.names = normalisedColumns(names);
    return layout;
}

std::optional<ColumnLayout> loadColumnLayout(const QString& filePath) {
    if (filePath.isEmpty()) return std::nullopt;
    return layoutFromText(
        QString::fromStdString(profiles::ReadSetting(kHostSettingsApp, kColumnsSection, filePath.toStdString(), {})));
}

void saveColumnLayout(const QString& filePath, const ColumnLayout& layout) {
    if (filePath.isEmpty()) return;
    profiles::WriteSetting(kHostSettingsApp, kColumnsSection, filePath.toStdString(), layoutText(layout).toStdString());
}

}  // namespace nodrava::hostapp
