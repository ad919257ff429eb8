#pragma once
// The host's own window: the task sheet with its Gantt chart, the File, View
// and Tools menus, and the status bar, all over the built-in host, which owns
// the open schedule and its view. The window follows the host's change
// notices, so commands that work through the host interface show at once.

#include "host/BuiltinHost.h"

#include <QMainWindow>
#include <QMessageBox>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTableView;
class QToolBar;
class QTimer;

namespace nodrava::hostapp {

class GanttChart;
class SheetDelegate;
class TaskSheetModel;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString kGanttView = QStringLiteral("Gantt Chart");
    static inline const QString kSheetView = QStringLiteral("Task Sheet");

    // Replaceable so that tests can answer instead of a planner.
    using Question =
        std::function<QMessageBox::StandardButton(QWidget* parent, const QString& title, const QString& text)>;
    using Notice = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    static Question& question();
    static Notice& notice();
    static Notice& warning();

    // Starts the system on the host, as the host's macro does; returns when it has ended.
    using Launcher = std::function<void(host::BuiltinApplication& host)>;

    explicit HostWindow(host::BuiltinApplication& host, QWidget* parent = nullptr);
    ~HostWindow() override;

    host::BuiltinApplication& host() const { return host_; }

    // Tools > Nodrava runs the launcher; without one the command is disabled.
    void setLauncher(Launcher launcher);
    // Runs the launcher unless it is running already.
    void startNodrava();

    // Opens a schedule file. On failure the user is told why and the window keeps
    // what it showed before.
    bool openFile(const QString& path);
    // Shows a schedule built in memory.
    void openProject(std::unique_ptr<schedule::ProjectFile> file);
    bool save();
    bool saveAs(const QString& path);

    schedule::Project* project() const { return host_.model(); }
    QString filePath() const;
    // Whether the schedule changed since it was opened or saved: a change the
    // host has undone (a trial link deleted again) leaves no mark.
    bool isModified() const { return modified_ || host_.changeCount() != cleanCount_; }
    void setModified(bool modified);

    QString currentViewName() const;
    void setCurrentView(const QString& name);
    // True while a cell editor of the sheet is open.
    bool isEditing() const;
    // Writes what the open cell editor holds and closes it (before a save or a close).
    void commitOpenEditor();

    // What the status bar shows: the host's status-bar text.
    QString statusText() const;

    // Re-reads the rows of the host's view (filter, sort and outline applied).
    void refreshRows();
    bool isCollapsed(int taskIndex) const;
    void setCollapsed(int taskIndex, bool collapsed);
    void expandAll();

    QTableView* sheet() const { return sheet_; }
    TaskSheetModel* sheetModel() const { return model_; }
    GanttChart* chart() const { return chart_; }
    QAction* nodravaAction() const { return nodravaAction_; }
    QStringList recentFiles() const;
    QToolBar* toolBar() const { return toolBar_; }
    QAction* recalculateAction() const { return recalculateAction_; }
    // Tools > Recalculate (F9): every date from the links, durations and constraints.
    void recalculate();

    // The sheet's columns by the host's field names, in order (ID and Name first).
    QStringList shownColumns() const;
    // Shows a field's column, by its name or its display name ("Text1 - Code"),
    // before the column at `before` (-1: after the last); a column shown
    // already moves there. False for a name the host does not know.
    bool insertColumn(const QString& field, int before = -1);
    // False for ID and Name, which always show, and for a column not shown.
    bool hideColumn(const QString& field);
    // The schedule's default columns again.
    void resetColumns();
    QMenu* columnsMenu() const { return columnsMenu_; }
    QMenu* colourMenu() const { return colourMenu_; }

signals:
    void editingChanged(bool editing);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A schedule file dropped on the window opens as File > Open would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void rebuildColumnsMenu();
    void rebuildColourMenu();
    void showHeaderMenu(const QPoint& pos);
    // Asks for a field by name and inserts its column before `before`.
    void insertColumnDialog(int before);
    void setColumns(const QStringList& names);
    // A column dragged to another place: the layout follows.
    void columnMoved(int logical, int oldVisual, int newVisual);
    // Reads the stored layout of the open file (on opening it) and keeps the
    // current one (when the planner changed it).
    void loadLayout();
    void storeLayout();
    // The window's size and the splitter, from the last session and for the next.
    void restoreWindowState();
    void keepWindowState();
    // Fields a command has just written move beside the task names.
    QStringList takeWrittenColumns();
    void scrollToColumns(const QStringList& names);
    void rebuildRecentMenu();
    void addRecentFile(const QString& path);
    void updateTitle();
    // The title's modified mark brought up to date, when it is not.
    void showModified();
    void hostChanged(host::HostChange change);
    // What the host changed since the sheet was last painted, painted once.
    void repaintChanges();
    void applyScreenUpdating();
    // Puts the host's current status text on the label and paints it now.
    void showStatusText();
    void updateInfo();
    // The sheet's selection and the host view's selection, kept equal both ways.
    void selectionToHost();
    void selectionFromHost();
    void reportGeometry();
    // Asks about unsaved changes; false when the planner cancels.
    bool maybeSave();
    QString applyEdit(int taskIndex, const QString& fieldName, schedule::FieldId field, const QString& text);
    // Widths by column name survive a re-read of the rows; the rest get their natural width.
    void applyColumnWidths(const std::map<QString, int>& kept, bool newSchedule);

    host::BuiltinApplication& host_;
    int listener_ = 0;
    Launcher launcher_;
    bool launched_ = false;
    bool syncingSelection_ = false;
    // Many field writes in a row (a trace run) rebuild the sheet once, shortly after.
    QTimer* rebuildTimer_ = nullptr;
    bool modified_ = false;
    std::uint64_t cleanCount_ = 0;  // the host's change count when opened or saved
    std::uint64_t shownCount_ = 0;  // the same when the sheet was last painted
    // Changes of values repaint the sheet at the next event pass, once for all of
    // them: a command may change a value per task, or try a link per pair of tasks.
    QTimer* repaintTimer_ = nullptr;
    // The sheet was not repainted while screen updating was off.
    bool pendingRefresh_ = false;

    QSplitter* splitter_ = nullptr;
    QTableView* sheet_ = nullptr;
    TaskSheetModel* model_ = nullptr;
    SheetDelegate* delegate_ = nullptr;
    GanttChart* chart_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    // The status label shows a new text at most this often (the latest one).
    static constexpr qint64 kStatusIntervalMs = 40;
    std::int64_t statusShownMs_ = -1;  // on the coarse clock: checked for every status text
    QTimer* statusTimer_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    QLabel* emptyHint_ = nullptr;  // over the empty sheet: how to open a schedule
    QMenu* recentMenu_ = nullptr;
    QMenu* columnsMenu_ = nullptr;
    QMenu* colourMenu_ = nullptr;
    QAction* ganttAction_ = nullptr;
    QAction* sheetAction_ = nullptr;
    QAction* nodravaAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* recalculateAction_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QByteArray splitterState_;
    // The layout differs from the schedule's default or from what the store holds.
    bool layoutChanged_ = false;
    bool applyingWidths_ = false;
    bool layoutStoreWarned_ = false;
    std::map<QString, int> storedWidths_;  // from the store, for the first rows of a file
};

}  // namespace nodrava::hostapp
