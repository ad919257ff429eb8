#pragma once
// The task sheet as Qt sees it: one row per row of the active view (filter,
// sort and outline collapse already applied by whoever supplies the rows), one
// column per shown field. Edits are handed to a hook so that the owner decides
// how a change reaches the schedule.

#include "schedule/Calendar.h"
#include "schedule/FieldTable.h"
#include "schedule/Model.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace nodrava::hostapp {

struct SheetColumn {
    enum Kind { Id, Name, Duration, Start, Finish, Predecessors, TotalSlack, Custom };
    Kind kind = Id;
    schedule::FieldId field = 0;  // the field, for Kind::Custom
    QString title;
    bool editable = false;
    QString name;  // the host's name of the field, as layouts keep it
    schedule::FieldKind fieldKind = schedule::FieldKind::Text;
};

class TaskSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Extra roles the delegate and the chart read.
    enum Role {
        OutlineLevelRole = Qt::UserRole + 1,
        SummaryRole,
        CollapsedRole,
        BlankRole,
        // The kind of an editable field's value (schedule::FieldKind), -1 for the fixed columns.
        FieldKindRole
    };

    // Applies an edit; returns an error text for the user, empty on success.
    using EditHook = std::function<QString(int taskIndex, const SheetColumn&, const QString&)>;
    using CollapsedProbe = std::function<bool(int taskIndex)>;

    explicit TaskSheetModel(QObject* parent = nullptr);

    // Shows `rows` (indexes into project->tasks); nullptr shows nothing.
    void setRows(const schedule::Project* project, std::vector<int> rows);
    // The columns by field name (ColumnLayout), taken at the next setRows; an
    // empty list shows the default columns of the schedule.
    void setColumnNames(QStringList names) { columnNames_ = std::move(names); }
    bool hasColumnNames() const { return !columnNames_.isEmpty(); }
    int columnOf(const QString& name) const;
    void setEditHook(EditHook hook) { editHook_ = std::move(hook); }
    void setCollapsedProbe(CollapsedProbe probe) { collapsed_ = std::move(probe); }

    const schedule::Project* project() const { return project_; }
    const std::vector<int>& rows() const { return rows_; }
    const std::vector<SheetColumn>& columns() const { return columns_; }
    // The task shown in a row; nullptr for a blank row or a row out of range.
    const schedule::Task* taskAt(int row) const;
    int taskIndexAt(int row) const;
    int rowOfTaskIndex(int taskIndex) const;

    // Re-reads every cell after the schedule changed in place.
    void refresh();
    // The schedule changed: cells read from now on show it, before any repaint.
    void scheduleChanged() { linksIndexed_ = false; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // An edit the hook refused, with its reason.
    void editRefused(const QString& reason);

private:
    QString cellText(const schedule::Task& task, const SheetColumn& column) const;
    void buildColumns();

    const schedule::Project* project_ = nullptr;
    std::vector<int> rows_;
    std::vector<SheetColumn> columns_;
    QStringList columnNames_;
    EditHook editHook_;
    CollapsedProbe collapsed_;
    // The project calendar, for the working time a summary spans.
    std::unique_ptr<schedule::WorkCalendar> calendar_;
    // Link indexes by successor UID, built when a predecessor cell is first
    // shown after the rows or values were read again: a cell must not scan
    // every link of a large schedule.
    std::vector<int> linksInto(int successorUid) const;
    // A chain per successor: the first link into it, and after each link the
    // next one into the same task (-1 ends a chain), in file order.
    mutable std::vector<int> firstLinkInto_, nextLinkInto_;
    mutable bool linksIndexed_ = false;
};

}  // namespace nodrava::hostapp
