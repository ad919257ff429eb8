#pragma once
// The host's own window: the task sheet with its Gantt chart, the File, View
// and Tools menus, and the status bar. It owns the open schedule.

#include "schedule/Model.h"

#include <QMainWindow>
#include <QMessageBox>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTableView;

namespace nodrava::hostapp {

class GanttChart;
class SheetDelegate;
class TaskSheetModel;

// A schedule read from a file, or why it could not be read.
struct LoadedSchedule {
    std::unique_ptr<schedule::Project> project;
    std::vector<std::string> warnings;  // shown once after opening
    std::string error;                  // non-empty: nothing was read
};

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString kGanttView = QStringLiteral("Gantt Chart");
    static inline const QString kSheetView = QStringLiteral("Task Sheet");

    // Replaceable so that tests can answer instead of a planner.
    using Question = std::function<QMessageBox::StandardButton(QWidget* parent, const QString& title,
                                                               const QString& text)>;
    using Notice = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    using Loader = std::function<LoadedSchedule(const std::string& path)>;
    // Returns an error text, empty on success.
    using Saver = std::function<std::string(schedule::Project& project, const std::string& path)>;
    static Question& question();
    static Notice& notice();
    static Notice& warning();

    explicit HostWindow(QWidget* parent = nullptr);
    ~HostWindow() override;

    void setFileIo(Loader loader, Saver saver);

    // Opens a schedule file. On failure the user is told why and the window keeps
    // what it showed before.
    bool openFile(const QString& path);
    // Shows a schedule already in memory (`path` may be empty for a new one).
    void setProject(std::unique_ptr<schedule::Project> project, const QString& path);
    bool save();
    bool saveAs(const QString& path);

    schedule::Project* project() const { return project_.get(); }
    QString filePath() const { return filePath_; }
    bool isModified() const { return modified_; }
    void setModified(bool modified);

    QString currentViewName() const { return viewName_; }
    void setCurrentView(const QString& name);
    // True while a cell editor of the sheet is open.
    bool isEditing() const;

    QString statusText() const { return statusText_; }
    void setStatusText(const QString& text);
    bool screenUpdating() const { return screenUpdating_; }
    void setScreenUpdating(bool on);

    // Rows of the active view: indexes into the project's tasks, outline collapse applied.
    void refreshRows();
    bool isCollapsed(int taskIndex) const;
    void setCollapsed(int taskIndex, bool collapsed);
    void expandAll();

    QTableView* sheet() const { return sheet_; }
    TaskSheetModel* sheetModel() const { return model_; }
    GanttChart* chart() const { return chart_; }
    QAction* nodravaAction() const { return nodravaAction_; }
    QStringList recentFiles() const;

signals:
    void editingChanged(bool editing);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void rebuildColumnsMenu();
    void rebuildRecentMenu();
    void addRecentFile(const QString& path);
    void updateTitle();
    // Asks about unsaved changes; false when the planner cancels.
    bool maybeSave();
    QString applyEdit(int taskIndex, int columnKind, schedule::FieldId field, const QString& text);
    void applyDefaultColumnWidths();

    std::unique_ptr<schedule::Project> project_;
    QString filePath_;
    bool modified_ = false;
    std::set<int> collapsedUids_;
    QString viewName_ = kGanttView;
    QString statusText_;
    bool screenUpdating_ = true;
    Loader loader_;
    Saver saver_;

    QSplitter* splitter_ = nullptr;
    QTableView* sheet_ = nullptr;
    TaskSheetModel* model_ = nullptr;
    SheetDelegate* delegate_ = nullptr;
    GanttChart* chart_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* columnsMenu_ = nullptr;
    QAction* ganttAction_ = nullptr;
    QAction* sheetAction_ = nullptr;
    QAction* nodravaAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    std::set<QString> hiddenColumns_;  // by column title, kept across files
};

}  // namespace nodrava::hostapp
