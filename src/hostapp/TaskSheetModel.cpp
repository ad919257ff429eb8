#include "hostapp/TaskSheetModel.h"

#include "hostapp/ColumnLayout.h"

#include "schedule/DateText.h"
#include "schedule/FieldTable.h"
#include "schedule/FieldValues.h"
#include "schedule/PredecessorText.h"

#include <QBrush>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QLocale>

#include <algorithm>
#include <set>

namespace nodrava::hostapp {

namespace {

// "Mon 03/02/2026": the host's short date with the weekday a planner looks for.
QString sheetDate(const schedule::OptDate& date) {
    if (!date) return QString::fromLatin1(schedule::kNoDate.data(), schedule::kNoDate.size());
    const auto c = schedule::civilFromDays(schedule::dayOf(*date));
    return QLocale().toString(QDate(c.year, c.month, c.day), QStringLiteral("ddd ")) +
           QString::fromStdString(schedule::formatShortDate(*date));
}

QString predecessorList(const schedule::Project& project, const std::vector<int>& links) {
    std::vector<schedule::PredecessorEntry> entries;
    for (const int i : links) {
        const auto& link = project.links[static_cast<size_t>(i)];
        if (link.crossProject) continue;
        const auto* pred = project.taskByUid(link.predecessorUid);
        if (!pred) continue;
        entries.push_back({pred->id, link.type, schedule::linkLagValue(link, project)});
    }
    return QString::fromStdString(schedule::formatPredecessorList(entries));
}

}  // namespace

TaskSheetModel::TaskSheetModel(QObject* parent) : QAbstractTableModel(parent) { buildColumns(); }

std::vector<int> TaskSheetModel::linksInto(int successorUid) const {
    std::vector<int> out;
    if (!project_) return out;
    const auto& links = project_->links;
    if (!linksIndexed_) {
        int maxUid = -1;
        for (const auto& l : links) maxUid = std::max(maxUid, l.successorUid);
        // UIDs far beyond the schedule's size: no table that large, scan instead.
        if (static_cast<size_t>(maxUid) > 16 * (links.size() + project_->tasks.size()) + 1024) {
            for (size_t i = 0; i < links.size(); ++i)
                if (links[i].successorUid == successorUid) out.push_back(static_cast<int>(i));
            return out;
        }
        firstLinkInto_.assign(static_cast<size_t>(maxUid + 1), -1);
        nextLinkInto_.assign(links.size(), -1);
        for (size_t i = links.size(); i-- > 0;) {
            const int s = links[i].successorUid;
            if (s < 0) continue;
            nextLinkInto_[i] = firstLinkInto_[static_cast<size_t>(s)];
            firstLinkInto_[static_cast<size_t>(s)] = static_cast<int>(i);
        }
        linksIndexed_ = true;
    }
    if (successorUid < 0 || successorUid >= static_cast<int>(firstLinkInto_.size())) return out;
    for (int i = firstLinkInto_[static_cast<size_t>(successorUid)]; i >= 0; i = nextLinkInto_[static_cast<size_t>(i)])
        out.push_back(i);
    return out;
}

void TaskSheetModel::setRows(const schedule::Project* project, std::vector<int> rows) {
    beginResetModel();
    linksIndexed_ = false;
    project_ = project;
    rows_ = project ? std::move(rows) : std::vector<int>{};
    calendar_.reset();
    if (project)
        calendar_ = std::make_unique<schedule::WorkCalendar>(*project, project->calendarByUid(project->calendarUid));
    buildColumns();
    endResetModel();
}

void TaskSheetModel::buildColumns() {
    namespace F = schedule::FieldIds;
    columns_.clear();
    const QStringList names = normalisedColumns(columnNames_.isEmpty() ? defaultColumns(project_) : columnNames_);
    for (const QString& name : names) {
        SheetColumn column;
        column.name = name;
        if (name == kPredecessorsColumn) {
            column.kind = SheetColumn::Predecessors;
            column.title = tr("Predecessors");
            columns_.push_back(column);
            continue;
        }
        const auto* info = schedule::findField(name.toStdString());
        if (!info) continue;
        column.field = info->id;
        column.fieldKind = info->kind;
        switch (info->id) {
            case F::ID:
                column.kind = SheetColumn::Id;
                column.title = tr("ID");
                break;
            case F::Name:
                column.kind = SheetColumn::Name;
                column.title = tr("Task Name");
                column.editable = true;
                break;
            case F::Duration:
                column.kind = SheetColumn::Duration;
                column.title = tr("Duration");
                column.editable = true;
                break;
            case F::Start:
                column.kind = SheetColumn::Start;
                column.title = tr("Start");
                break;
            case F::Finish:
                column.kind = SheetColumn::Finish;
                column.title = tr("Finish");
                break;
            case F::TotalSlack:
                column.kind = SheetColumn::TotalSlack;
                column.title = tr("Total Slack");
                break;
            default: {
                column.kind = SheetColumn::Custom;
                const auto* def = project_ ? project_->fieldDefinition(info->id) : nullptr;
                column.title =
                    def && !def->alias.empty() ? QString::fromStdString(def->alias) + " (" + name + ')' : name;
                // The planner's own fields; the rest the scheduler computes or the file brings.
                using K = schedule::FieldKind;
                column.editable =
                    info->custom && (info->kind == K::Text || info->kind == K::Date || info->kind == K::Number ||
                                     info->kind == K::Flag || info->kind == K::Duration);
                break;
            }
        }
        columns_.push_back(column);
    }
}

int TaskSheetModel::columnOf(const QString& name) const {
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(c);
    return -1;
}

void TaskSheetModel::refresh() {
    linksIndexed_ = false;
    if (rows_.empty()) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

const schedule::Task* TaskSheetModel::taskAt(int row) const {
    const int i = taskIndexAt(row);
    if (i < 0) return nullptr;
    const auto& task = project_->tasks[static_cast<size_t>(i)];
    return task.isNull ? nullptr : &task;
}

int TaskSheetModel::taskIndexAt(int row) const {
    if (!project_ || row < 0 || row >= static_cast<int>(rows_.size())) return -1;
    const int i = rows_[static_cast<size_t>(row)];
    return (i >= 0 && i < static_cast<int>(project_->tasks.size())) ? i : -1;
}

int TaskSheetModel::rowOfTaskIndex(int taskIndex) const {
    const auto it = std::find(rows_.begin(), rows_.end(), taskIndex);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int TaskSheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TaskSheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString TaskSheetModel::cellText(const schedule::Task& task, const SheetColumn& column) const {
    namespace F = schedule::FieldIds;
    const auto text = [&](schedule::FieldId field) {
        try {
            return QString::fromStdString(schedule::fieldText(*project_, task, field));
        } catch (const std::exception&) {
            return QString();
        }
    };
    switch (column.kind) {
        case SheetColumn::Id: return QString::number(task.id);
        case SheetColumn::Name: return QString::fromStdString(task.name);
        case SheetColumn::Duration:
            // A summary lasts as long as the working time its subtasks span.
            if (task.summary && task.start && task.finish && calendar_) {
                try {
                    const double minutes = double(calendar_->workBetween(*task.start, *task.finish));
                    return QString::fromStdString(schedule::formatDurationValue(
                        schedule::durationInUnit(minutes, task.durationFormat, *project_)));
                } catch (const std::exception&) {
                }
            }
            return text(F::Duration);
        case SheetColumn::Start: return sheetDate(task.start);
        case SheetColumn::Finish: return sheetDate(task.finish);
        case SheetColumn::Predecessors: return predecessorList(*project_, linksInto(task.uid));
        case SheetColumn::TotalSlack: return task.totalSlack ? text(F::TotalSlack) : QString();
        case SheetColumn::Custom: return text(column.field);
    }
    return {};
}

QVariant TaskSheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnCount()) return {};
    const int taskIndex = taskIndexAt(index.row());
    if (taskIndex < 0) return {};
    const auto& task = project_->tasks[static_cast<size_t>(taskIndex)];
    const auto& column = columns_[static_cast<size_t>(index.column())];
    if (task.isNull) {
        // A blank row keeps its ID so the planner sees the gap in the numbering.
        if (role == BlankRole) return true;
        if (role == Qt::DisplayRole && column.kind == SheetColumn::Id) return task.id;
        return {};
    }
    const bool flag = column.kind == SheetColumn::Custom && column.fieldKind == schedule::FieldKind::Flag;
    switch (role) {
        case Qt::DisplayRole:
            // A flag shows as its check box alone.
            if (flag) return {};
            return cellText(task, column);
        case Qt::EditRole: return cellText(task, column);
        case Qt::CheckStateRole:
            if (!flag) return {};
            return cellText(task, column) == QLatin1String("Yes") ? Qt::Checked : Qt::Unchecked;
        case FieldKindRole: return column.kind == SheetColumn::Custom ? int(column.fieldKind) : -1;
        case Qt::ToolTipRole: return column.kind == SheetColumn::Name ? QString::fromStdString(task.name) : QVariant();
        case Qt::FontRole:
            if (task.summary) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        case Qt::ForegroundRole:
            if (!task.active) return QBrush(QColor(150, 150, 150));
            return {};
        case Qt::TextAlignmentRole:
            switch (column.kind) {
                case SheetColumn::Id:
                case SheetColumn::Duration:
                case SheetColumn::TotalSlack: return int(Qt::AlignRight | Qt::AlignVCenter);
                default: return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
        case OutlineLevelRole: return task.outlineLevel;
        case SummaryRole: return task.summary;
        case CollapsedRole: return task.summary && collapsed_ && collapsed_(taskIndex);
        case BlankRole: return false;
        default: return {};
    }
}

QVariant TaskSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return columns_[static_cast<size_t>(section)].title;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TaskSheetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto* task = taskAt(index.row());
    const auto& column = columns_[static_cast<size_t>(index.column())];
    // Summary durations roll up from their subtasks, so only the name of a summary is typed.
    if (task && column.editable && editHook_ && !(task->summary && column.kind == SheetColumn::Duration)) {
        // A flag is ticked in place rather than typed.
        if (column.kind == SheetColumn::Custom && column.fieldKind == schedule::FieldKind::Flag)
            f |= Qt::ItemIsUserCheckable;
        else f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TaskSheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const auto& column = columns_[static_cast<size_t>(index.column())];
    QString text;
    if (role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable))
        text = value.toInt() == Qt::Checked ? QStringLiteral("Yes") : QStringLiteral("No");
    else if (role == Qt::EditRole && (flags(index) & Qt::ItemIsEditable)) text = value.toString();
    else return false;
    if (text == data(index, Qt::EditRole).toString()) return false;
    const QString error = editHook_(taskIndexAt(index.row()), column, text);
    if (!error.isEmpty()) {
        emit editRefused(error);
        return false;
    }
    // A duration or name change can move dates anywhere in the network.
    refresh();
    return true;
}

}  // namespace nodrava::hostapp
