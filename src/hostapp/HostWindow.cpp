#include "hostapp/HostWindow.h"

#include "hostapp/CellText.h"
#include "hostapp/GanttChart.h"
#include "hostapp/SheetDelegate.h"
#include "hostapp/TaskSheetModel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>

namespace nodrava::hostapp {

namespace {

constexpr int kMaxRecent = 8;
const char* const kRecentKey = "host/recentFiles";

// The sheet: Enter and F2 edit, arrows move, and Left/Right on the Name
// column of a summary collapse and expand it.
class SheetView : public QTableView {
public:
    using QTableView::QTableView;
    std::function<bool(QKeyEvent*)> keyHook;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (keyHook && keyHook(event)) return;
        QTableView::keyPressEvent(event);
    }
};

}  // namespace

HostWindow::Question& HostWindow::question() {
    static Question q = [](QWidget* parent, const QString& title, const QString& text) {
        return QMessageBox::question(parent, title, text,
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Save);
    };
    return q;
}

HostWindow::Notice& HostWindow::notice() {
    static Notice n = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::critical(parent, title, text);
    };
    return n;
}

HostWindow::Notice& HostWindow::warning() {
    static Notice n = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    };
    return n;
}

HostWindow::HostWindow(QWidget* parent) : QMainWindow(parent) {
    model_ = new TaskSheetModel(this);
    model_->setCollapsedProbe([this](int i) { return isCollapsed(i); });
    model_->setEditHook([this](int taskIndex, const SheetColumn& column, const QString& text) {
        return applyEdit(taskIndex, column.kind, column.field, text);
    });

    auto* sheet = new SheetView;
    sheet_ = sheet;
    sheet_->setModel(model_);
    delegate_ = new SheetDelegate(1, sheet_);
    sheet_->setItemDelegate(delegate_);
    sheet_->setSelectionBehavior(QAbstractItemView::SelectItems);
    sheet_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sheet_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    sheet_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    sheet_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    sheet_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sheet_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet_->setWordWrap(false);
    sheet_->setTextElideMode(Qt::ElideRight);
    sheet_->setAlternatingRowColors(false);
    sheet_->setStyleSheet(QStringLiteral("QTableView { gridline-color: #e2e5ea; }"));
    sheet_->verticalHeader()->hide();
    sheet_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sheet_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    sheet_->horizontalHeader()->setHighlightSections(false);
    sheet_->horizontalHeader()->setStretchLastSection(false);
    sheet_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sheet_->horizontalHeader()->setSectionsMovable(true);
    sheet_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    sheet_->setFrameShape(QFrame::NoFrame);

    chart_ = new GanttChart(sheet_, model_);
    // Both halves start their rows at the same height.
    sheet_->horizontalHeader()->setFixedHeight(chart_->headerHeight());

    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->addWidget(sheet_);
    splitter_->addWidget(chart_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(5);
    setCentralWidget(splitter_);

    statusLabel_ = new QLabel;
    statusBar()->addWidget(statusLabel_, 1);
    statusBar()->setSizeGripEnabled(true);

    connect(delegate_, &SheetDelegate::editingChanged, this, &HostWindow::editingChanged);
    connect(delegate_, &SheetDelegate::toggleRequested, this, [this](int row) {
        const int i = model_->taskIndexAt(row);
        if (i >= 0) setCollapsed(i, !isCollapsed(i));
    });
    connect(model_, &TaskSheetModel::editRefused, this,
            [this](const QString& reason) { warning()(this, tr("Edit refused"), reason); });
    connect(sheet_->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& pos) { columnsMenu_->popup(sheet_->horizontalHeader()->mapToGlobal(pos)); });
    sheet->keyHook = [this](QKeyEvent* event) {
        const QModelIndex current = sheet_->currentIndex();
        if (!current.isValid() || current.column() != 1 || isEditing())
            return false;
        if (!(event->modifiers() & Qt::AltModifier)) return false;
        const int i = model_->taskIndexAt(current.row());
        if (i < 0 || !current.data(TaskSheetModel::SummaryRole).toBool()) return false;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Minus) {
            setCollapsed(i, true);
            return true;
        }
        if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Plus) {
            setCollapsed(i, false);
            return true;
        }
        return false;
    };

    buildMenus();
    resize(1280, 760);
    splitter_->setSizes({620, 660});
    refreshRows();
    updateTitle();
}

HostWindow::~HostWindow() = default;

void HostWindow::setFileIo(Loader loader, Saver saver) {
    loader_ = std::move(loader);
    saver_ = std::move(saver);
}

void HostWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open..."), this, [this] {
        if (!maybeSave()) return;
        const QString dir = filePath_.isEmpty() ? QString() : QFileInfo(filePath_).absolutePath();
        const QString path = QFileDialog::getOpenFileName(this, tr("Open Schedule"), dir,
                                                          tr("Project XML (*.xml);;All files (*)"));
        if (!path.isEmpty()) openFile(path);
    });
    open->setShortcut(QKeySequence::Open);
    saveAction_ = file->addAction(tr("&Save"), this, [this] { save(); });
    saveAction_->setShortcut(QKeySequence::Save);
    saveAsAction_ = file->addAction(tr("Save &As..."), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, tr("Save Schedule As"), filePath_,
                                                          tr("Project XML (*.xml)"));
        if (!path.isEmpty()) saveAs(path);
    });
    saveAsAction_->setShortcut(QKeySequence::SaveAs);
    file->addSeparator();
    recentMenu_ = file->addMenu(tr("Recent &Files"));
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setShortcut(QKeySequence::Quit);
    rebuildRecentMenu();

    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto* views = new QActionGroup(this);
    ganttAction_ = view->addAction(kGanttView, this, [this] { setCurrentView(kGanttView); });
    sheetAction_ = view->addAction(kSheetView, this, [this] { setCurrentView(kSheetView); });
    for (QAction* a : {ganttAction_, sheetAction_}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    ganttAction_->setChecked(true);
    view->addSeparator();
    columnsMenu_ = view->addMenu(tr("&Columns"));
    view->addSeparator();
    QAction* zoomIn = view->addAction(tr("Zoom &In"), this, [this] { chart_->zoomIn(); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction* zoomOut = view->addAction(tr("Zoom &Out"), this, [this] { chart_->zoomOut(); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    view->addAction(tr("&Expand All"), this, [this] { expandAll(); });
    connect(model_, &QAbstractItemModel::modelReset, this, &HostWindow::rebuildColumnsMenu);

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    nodravaAction_ = tools->addAction(tr("&Nodrava"));
    nodravaAction_->setEnabled(false);
}

void HostWindow::rebuildColumnsMenu() {
    columnsMenu_->clear();
    const auto& columns = model_->columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const QString title = columns[static_cast<size_t>(c)].title;
        QAction* a = columnsMenu_->addAction(title);
        a->setCheckable(true);
        const bool hidden = hiddenColumns_.count(title) > 0;
        a->setChecked(!hidden);
        sheet_->setColumnHidden(c, hidden);
        // The name stays: without it the rows cannot be told apart.
        if (columns[static_cast<size_t>(c)].kind == SheetColumn::Name) a->setEnabled(false);
        connect(a, &QAction::toggled, this, [this, c, title](bool shown) {
            if (shown) hiddenColumns_.erase(title);
            else hiddenColumns_.insert(title);
            sheet_->setColumnHidden(c, !shown);
        });
    }
}

void HostWindow::applyDefaultColumnWidths() {
    const QFontMetrics fm = fontMetrics();
    const auto& columns = model_->columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        int w = 90;
        switch (columns[static_cast<size_t>(c)].kind) {
        case SheetColumn::Id: w = fm.horizontalAdvance("00000") + 12; break;
        case SheetColumn::Name: {
            // Wide enough for most names, never so wide that the chart disappears.
            int longest = fm.horizontalAdvance("Task Name") + 40;
            for (int r = 0; r < model_->rowCount() && r < 400; ++r) {
                const auto* t = model_->taskAt(r);
                if (t)
                    longest = std::max(longest, fm.horizontalAdvance(QString::fromStdString(t->name)) +
                                                    t->outlineLevel * SheetDelegate::kIndent + 16);
            }
            w = std::clamp(longest, 180, 300);
            break;
        }
        case SheetColumn::Duration: w = fm.horizontalAdvance("000.5 days") + 14; break;
        case SheetColumn::Start:
        case SheetColumn::Finish: w = fm.horizontalAdvance(dateText(schedule::makeDateTime(2026, 12, 30))) + 16; break;
        case SheetColumn::Predecessors: w = fm.horizontalAdvance("Predecessors") + 16; break;
        case SheetColumn::TotalSlack: w = fm.horizontalAdvance("Total Slack") + 16; break;
        case SheetColumn::Custom: w = std::max(80, fm.horizontalAdvance(columns[static_cast<size_t>(c)].title) + 16); break;
        }
        sheet_->setColumnWidth(c, w);
    }
}

void HostWindow::refreshRows() {
    std::vector<int> rows;
    if (project_) {
        // A collapsed summary hides every deeper row below it.
        int hideBelow = 0;  // 0: nothing hidden
        const auto& tasks = project_->tasks;
        for (int i = 0; i < static_cast<int>(tasks.size()); ++i) {
            const auto& t = tasks[static_cast<size_t>(i)];
            if (!t.isNull && t.uid == 0 && t.id == 0) continue;  // the project summary row
            if (hideBelow > 0) {
                if (!t.isNull && t.outlineLevel <= hideBelow) hideBelow = 0;
                else continue;
            }
            rows.push_back(i);
            if (!t.isNull && t.summary && collapsedUids_.count(t.uid)) hideBelow = t.outlineLevel;
        }
    }
    const QModelIndex current = sheet_->currentIndex();
    const int currentTask = model_->taskIndexAt(current.row());
    const int currentColumn = current.column();
    const int scroll = sheet_->verticalScrollBar()->value();
    const bool sameProject = model_->project() == project_.get();
    const int columnCount = model_->columnCount();
    model_->setRows(project_.get(), std::move(rows));
    if (!sameProject || columnCount != model_->columnCount()) applyDefaultColumnWidths();
    rebuildColumnsMenu();
    if (sameProject) {
        sheet_->verticalScrollBar()->setValue(scroll);
        const int row = model_->rowOfTaskIndex(currentTask);
        if (row >= 0) sheet_->setCurrentIndex(model_->index(row, std::max(0, currentColumn)));
    }
}

bool HostWindow::isCollapsed(int taskIndex) const {
    if (!project_ || taskIndex < 0 || taskIndex >= static_cast<int>(project_->tasks.size())) return false;
    return collapsedUids_.count(project_->tasks[static_cast<size_t>(taskIndex)].uid) > 0;
}

void HostWindow::setCollapsed(int taskIndex, bool collapsed) {
    if (!project_ || taskIndex < 0 || taskIndex >= static_cast<int>(project_->tasks.size())) return;
    const auto& task = project_->tasks[static_cast<size_t>(taskIndex)];
    if (!task.summary) return;
    if (collapsed == (collapsedUids_.count(task.uid) > 0)) return;
    if (collapsed) collapsedUids_.insert(task.uid);
    else collapsedUids_.erase(task.uid);
    refreshRows();
}

void HostWindow::expandAll() {
    if (collapsedUids_.empty()) return;
    collapsedUids_.clear();
    refreshRows();
}

bool HostWindow::isEditing() const { return delegate_->openEditors() > 0; }

void HostWindow::setCurrentView(const QString& name) {
    if (name != kGanttView && name != kSheetView) return;
    viewName_ = name;
    const bool gantt = name == kGanttView;
    chart_->setVisible(gantt);
    sheet_->setVerticalScrollBarPolicy(gantt ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    sheet_->setHorizontalScrollBarPolicy(gantt ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    (gantt ? ganttAction_ : sheetAction_)->setChecked(true);
}

void HostWindow::setStatusText(const QString& text) {
    statusText_ = text;
    statusLabel_->setText(text);
    // Shown at once, even in the middle of a long command.
    statusLabel_->repaint();
}

void HostWindow::setScreenUpdating(bool on) {
    if (on == screenUpdating_) return;
    screenUpdating_ = on;
    sheet_->viewport()->setUpdatesEnabled(on);
    chart_->viewport()->setUpdatesEnabled(on);
    if (on) {
        model_->refresh();
        sheet_->viewport()->update();
        chart_->viewport()->update();
    }
}

void HostWindow::setModified(bool modified) {
    modified_ = modified;
    updateTitle();
}

void HostWindow::updateTitle() {
    const QString name = filePath_.isEmpty()
                             ? (project_ ? QString::fromStdString(project_->name.empty() ? "Untitled" : project_->name)
                                         : QString())
                             : QFileInfo(filePath_).fileName();
    setWindowTitle(name.isEmpty() ? tr("Nodrava Host") : name + QStringLiteral("[*] - ") + tr("Nodrava Host"));
    setWindowModified(modified_);
    saveAction_->setEnabled(project_ != nullptr);
    saveAsAction_->setEnabled(project_ != nullptr);
}

void HostWindow::setProject(std::unique_ptr<schedule::Project> project, const QString& path) {
    project_ = std::move(project);
    if (project_) project_->reindex();
    filePath_ = path;
    modified_ = false;
    collapsedUids_.clear();
    refreshRows();
    updateTitle();
}

bool HostWindow::openFile(const QString& path) {
    const QString shown = QFileInfo(path).fileName();
    if (!loader_) {
        notice()(this, tr("Open"), tr("This build cannot read schedule files."));
        return false;
    }
    LoadedSchedule loaded;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        loaded = loader_(path.toStdString());
    } catch (const std::exception& e) {
        loaded.project.reset();
        loaded.error = e.what();
    }
    QApplication::restoreOverrideCursor();
    if (!loaded.project || !loaded.error.empty()) {
        notice()(this, tr("Open"),
                 tr("The schedule \"%1\" could not be opened.\n\n%2")
                     .arg(shown, QString::fromStdString(loaded.error.empty() ? "Unknown error." : loaded.error)));
        return false;
    }
    setProject(std::move(loaded.project), QFileInfo(path).absoluteFilePath());
    addRecentFile(filePath_);
    setStatusText(QString());
    if (!loaded.warnings.empty()) {
        QStringList lines;
        for (const auto& w : loaded.warnings) lines << QString::fromStdString(w);
        warning()(this, tr("Opened with warnings"),
                  tr("\"%1\" was opened, with these remarks:\n\n%2").arg(shown, lines.join('\n')));
    }
    return true;
}

bool HostWindow::save() {
    if (!project_) return false;
    if (filePath_.isEmpty()) {
        const QString path = QFileDialog::getSaveFileName(this, tr("Save Schedule As"), QString(),
                                                          tr("Project XML (*.xml)"));
        return !path.isEmpty() && saveAs(path);
    }
    return saveAs(filePath_);
}

bool HostWindow::saveAs(const QString& path) {
    if (!project_) return false;
    if (!saver_) {
        notice()(this, tr("Save"), tr("This build cannot write schedule files."));
        return false;
    }
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        error = saver_(*project_, path.toStdString());
    } catch (const std::exception& e) {
        error = e.what();
    }
    QApplication::restoreOverrideCursor();
    if (!error.empty()) {
        notice()(this, tr("Save"),
                 tr("The schedule could not be saved to \"%1\".\n\n%2")
                     .arg(QFileInfo(path).fileName(), QString::fromStdString(error)));
        return false;
    }
    filePath_ = QFileInfo(path).absoluteFilePath();
    project_->name = QFileInfo(path).fileName().toStdString();
    addRecentFile(filePath_);
    setModified(false);
    return true;
}

bool HostWindow::maybeSave() {
    if (!project_ || !modified_) return true;
    const QString name = filePath_.isEmpty() ? QString::fromStdString(project_->name) : QFileInfo(filePath_).fileName();
    switch (question()(this, tr("Unsaved changes"),
                       tr("Do you want to save the changes to \"%1\"?").arg(name))) {
    case QMessageBox::Save:
    case QMessageBox::Yes: return save();
    case QMessageBox::Discard:
    case QMessageBox::No: return true;
    default: return false;
    }
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // A cell still being edited is committed first, so its change is not lost.
    if (isEditing()) sheet_->setFocus();
    if (maybeSave()) event->accept();
    else event->ignore();
}

QString HostWindow::applyEdit(int taskIndex, int columnKind, schedule::FieldId field, const QString& text) {
    if (!project_ || taskIndex < 0) return tr("No task in this row.");
    auto& task = project_->tasks[static_cast<size_t>(taskIndex)];
    switch (columnKind) {
    case SheetColumn::Name: {
        const QString name = text.trimmed();
        if (name.isEmpty()) return tr("A task needs a name.");
        task.name = name.toStdString();
        break;
    }
    case SheetColumn::Duration: {
        const auto parsed = parseDuration(text, project_->minutesPerDay);
        if (!parsed) return tr("\"%1\" is not a duration. Type a number of days, or add a unit: 5d, 4h, 2w.").arg(text);
        task.duration = parsed->minutes;
        task.durationFormat = parsed->durationFormat;
        task.milestone = parsed->minutes == 0;
        break;
    }
    case SheetColumn::Custom: {
        const std::string value = text.toStdString();
        if (value.size() > 255) return tr("A text field holds at most 255 characters.");
        task.setCustomValue(field, value);
        break;
    }
    default: return tr("This column cannot be edited.");
    }
    setModified(true);
    return {};
}

QStringList HostWindow::recentFiles() const {
    return QSettings().value(kRecentKey).toStringList();
}

void HostWindow::addRecentFile(const QString& path) {
    QStringList list = recentFiles();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kMaxRecent) list.removeLast();
    QSettings().setValue(kRecentKey, list);
    rebuildRecentMenu();
}

void HostWindow::rebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList list = recentFiles();
    int n = 0;
    for (const QString& path : list) {
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(QFileInfo(path).fileName()));
        a->setToolTip(path);
        a->setStatusTip(path);
        connect(a, &QAction::triggered, this, [this, path] {
            if (maybeSave()) openFile(path);
        });
    }
    recentMenu_->setEnabled(!list.isEmpty());
}

}  // namespace nodrava::hostapp
