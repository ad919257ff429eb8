#include "hostapp/HostWindow.h"

#include "shell/SlotGuard.h"

#include "hostapp/ColumnLayout.h"
#include "hostapp/FileDialogs.h"
#include "hostapp/GanttChart.h"
#include "hostapp/HostSettings.h"
#include "hostapp/SheetDelegate.h"
#include "hostapp/TaskSheetModel.h"
#include "schedule/DateText.h"
#include "schedule/FieldTable.h"
#include "shell/CoarseClock.h"
#include "shell/DialogFrame.h"
#include "shell/HelpWindow.h"
#include "shell/ImageList.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

// Resources of a static library are registered by hand.
static void initHostIcons() { Q_INIT_RESOURCE(hostapp); }

namespace nodrava::hostapp {

namespace {

constexpr int kMaxRecent = 8;

// The desktop theme's icon, or the one that comes with the program.
QIcon themeIcon(const char* name, const QString& bundled) {
    initHostIcons();
    shell::productIcon();  // registers the shell's pictures too
    return QIcon::fromTheme(QLatin1String(name), QIcon(bundled));
}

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

// Runs a file operation under the wait cursor; answers its error text, "" when it worked.
QString underWaitCursor(const std::function<void()>& operation) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    try {
        operation();
    } catch (const host::HostError& e) {
        error = QString::fromStdString(e.text());
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    QApplication::restoreOverrideCursor();
    return error;
}

}  // namespace

HostWindow::Question& HostWindow::question() {
    static Question q = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Save);
        shell::fitMessageBox(box);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    return q;
}

HostWindow::Notice& HostWindow::notice() {
    static Notice n = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        shell::fitMessageBox(box);
        box.exec();
    };
    return n;
}

HostWindow::Notice& HostWindow::warning() {
    static Notice n = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
        shell::fitMessageBox(box);
        box.exec();
    };
    return n;
}

HostWindow::HostWindow(host::BuiltinApplication& host, QWidget* parent) : QMainWindow(parent), host_(host) {
    setObjectName(QStringLiteral("HostWindow"));  // names its page in the guide
    model_ = new TaskSheetModel(this);
    model_->setCollapsedProbe([this](int i) { return isCollapsed(i); });
    model_->setEditHook([this](int taskIndex, const SheetColumn& column, const QString& text) {
        schedule::FieldId field = column.field;
        if (column.kind == SheetColumn::Name) field = schedule::FieldIds::Name;
        else if (column.kind == SheetColumn::Duration) field = schedule::FieldIds::Duration;
        return applyEdit(taskIndex, column.title, field, text);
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

    emptyHint_ = new QLabel(tr("No schedule is open.\nUse File > Open (%1) to open a Project XML file.")
                                .arg(QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)),
                            sheet_->viewport());
    emptyHint_->setAlignment(Qt::AlignCenter);
    emptyHint_->setStyleSheet(QStringLiteral("color: #707070;"));
    sheet_->viewport()->installEventFilter(this);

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
    statusTimer_ = new QTimer(this);
    statusTimer_->setSingleShot(true);
    statusTimer_->setInterval(static_cast<int>(kStatusIntervalMs));
    connect(statusTimer_, &QTimer::timeout, this,
            shell::guarded("showStatusText", "HostWindow", [this] { showStatusText(); }));
    infoLabel_ = new QLabel;
    infoLabel_->setContentsMargins(8, 0, 8, 0);
    statusBar()->addPermanentWidget(infoLabel_);
    statusBar()->setSizeGripEnabled(true);

    connect(delegate_, &SheetDelegate::editingChanged, this,
            shell::guarded("editingChanged", "HostWindow", [this](bool editing) {
                host_.setEditMode(editing);
                emit editingChanged(editing);
            }));
    connect(sheet_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            shell::guarded("selectionToHost", "HostWindow", [this] { selectionToHost(); }));
    rebuildTimer_ = new QTimer(this);
    rebuildTimer_->setSingleShot(true);
    rebuildTimer_->setInterval(100);
    connect(rebuildTimer_, &QTimer::timeout, this, shell::guarded("refreshRows", "HostWindow", [this] {
                // A reset would close the cell editor the planner has just opened.
                if (isEditing()) rebuildTimer_->start();
                else refreshRows();
            }));
    repaintTimer_ = new QTimer(this);
    repaintTimer_->setSingleShot(true);
    repaintTimer_->setInterval(0);
    connect(repaintTimer_, &QTimer::timeout, this,
            shell::guarded("repaintChanges", "HostWindow", [this] { repaintChanges(); }));
    listener_ = host_.addListener([this](host::HostChange change) { hostChanged(change); });
    connect(delegate_, &SheetDelegate::toggleRequested, this,
            shell::guarded("toggleRequested", "HostWindow", [this](int row) {
                const int i = model_->taskIndexAt(row);
                if (i >= 0) setCollapsed(i, !isCollapsed(i));
            }));
    connect(model_, &TaskSheetModel::editRefused, this,
            [this](const QString& reason) { warning()(this, tr("Edit refused"), reason); });
    connect(sheet_->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            shell::guarded("showHeaderMenu", "HostWindow", [this](const QPoint& pos) { showHeaderMenu(pos); }));
    connect(sheet_->horizontalHeader(), &QHeaderView::sectionMoved, this,
            shell::guarded("columnMoved", "HostWindow",
                           [this](int logical, int from, int to) { columnMoved(logical, from, to); }));
    connect(sheet_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!applyingWidths_) layoutChanged_ = true;
    });
    sheet->keyHook = [this](QKeyEvent* event) {
        const QModelIndex current = sheet_->currentIndex();
        if (!current.isValid() || current.column() != 1 || isEditing()) return false;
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
    setAcceptDrops(true);
    resize(1280, 760);
    restoreWindowState();
    setCurrentView(currentViewName());
    refreshRows();
    updateTitle();
}

HostWindow::~HostWindow() { host_.removeListener(listener_); }

void HostWindow::selectionToHost() {
    if (syncingSelection_ || !host_.view()) return;
    std::vector<int> rows;
    std::set<int> seen;
    for (const QModelIndex& index : sheet_->selectionModel()->selectedIndexes()) {
        const int i = model_->taskIndexAt(index.row());
        if (i >= 0 && seen.insert(i).second) rows.push_back(i);
    }
    host_.view()->select(rows);
}

void HostWindow::selectionFromHost() {
    if (!host_.view()) return;
    const std::vector<int> selected = host_.view()->selectedRows();
    QItemSelection selection;
    for (int i : selected) {
        const int row = model_->rowOfTaskIndex(i);
        if (row >= 0) selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    }
    syncingSelection_ = true;
    sheet_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    syncingSelection_ = false;
}

void HostWindow::setLauncher(Launcher launcher) {
    launcher_ = std::move(launcher);
    nodravaAction_->setEnabled(launcher_ && !launched_);
}

void HostWindow::startNodrava() {
    if (!launcher_ || launched_) return;
    // Its windows are modal and nest; a second start from here would only stack them.
    launched_ = true;
    nodravaAction_->setEnabled(false);
    // The system's windows centre on the host window, so it must know where that is.
    reportGeometry();
    try {
        launcher_(host_);
    } catch (const std::exception& e) {
        notice()(this, tr("Nodrava"), tr("Nodrava stopped with an error:\n\n%1").arg(QString::fromUtf8(e.what())));
    }
    launched_ = false;
    nodravaAction_->setEnabled(true);
    refreshRows();
}

void HostWindow::hostChanged(host::HostChange change) {
    // Screen updating is read at every notice: a command turns it off silently.
    const bool wasOff = !sheet_->viewport()->updatesEnabled();
    applyScreenUpdating();
    // Any other notice ends a run of status texts: the label catches up first.
    if (change != host::HostChange::StatusBar && statusTimer_->isActive()) showStatusText();
    switch (change) {
        case host::HostChange::StatusBar:
            // Shown at once, even in the middle of a long command; but a command may
            // set it once per task, and laying out and painting each of those would
            // cost more than the command: a text soon after the last one shown waits
            // for the status timer, which shows whatever text is current then.
            if (statusShownMs_ < 0 || shell::CoarseClock::nowMs() - statusShownMs_ >= kStatusIntervalMs)
                showStatusText();
            else if (!statusTimer_->isActive()) statusTimer_->start();
            return;
        case host::HostChange::View:
            setCurrentView(currentViewName());
            applyScreenUpdating();
            refreshRows();
            break;
        case host::HostChange::Data:
            // The host counts the changes, which mark the schedule: turning screen
            // updating back on only asks for a repaint.
            model_->scheduleChanged();
            if (!host_.screenUpdating()) {
                pendingRefresh_ = true;
            } else if (wasOff) {
                repaintChanges();
            } else if (!repaintTimer_->isActive()) {
                repaintTimer_->start();
            }
            break;
        case host::HostChange::Project:
            setCurrentView(currentViewName());
            setModified(false);
            refreshRows();
            updateTitle();
            break;
    }
}

void HostWindow::repaintChanges() {
    repaintTimer_->stop();
    showModified();
    // Changed and changed back since the last picture (a trial link): nothing to show.
    if (host_.changeCount() == shownCount_ && !pendingRefresh_) return;
    if (host_.view() && host_.model() == model_->project() && host_.view()->rows() == model_->rows()) {
        // Values changed in place: repaint now, look for new columns soon.
        shownCount_ = host_.changeCount();
        model_->refresh();
        if (!rebuildTimer_->isActive()) rebuildTimer_->start();
    } else {
        refreshRows();
    }
}

void HostWindow::updateInfo() {
    const auto* project = host_.model();
    emptyHint_->setVisible(!project);
    if (!project) {
        infoLabel_->setText(tr("No schedule open"));
        return;
    }
    int tasks = 0;
    for (const auto& t : project->tasks)
        if (!t.isNull && !(t.uid == 0 && t.id == 0)) ++tasks;
    const QString filter = QString::fromStdString(host_.view() ? host_.view()->appliedFilter() : std::string());
    infoLabel_->setText(tr("%1 tasks, %2 shown  |  Filter: %3")
                            .arg(tasks)
                            .arg(model_->rowCount())
                            .arg(filter.isEmpty() ? tr("All Tasks") : filter));
}

void HostWindow::applyScreenUpdating() {
    const bool on = host_.screenUpdating();
    if (sheet_->viewport()->updatesEnabled() == on) return;
    sheet_->viewport()->setUpdatesEnabled(on);
    chart_->viewport()->setUpdatesEnabled(on);
    if (on && pendingRefresh_) refreshRows();
}

QString HostWindow::statusText() const { return QString::fromStdString(host_.statusBar()); }

void HostWindow::showStatusText() {
    statusTimer_->stop();
    statusLabel_->setText(statusText());
    statusLabel_->repaint();
    statusShownMs_ = shell::CoarseClock::nowMs();
}

QString HostWindow::currentViewName() const { return QString::fromStdString(host_.activeViewName()); }

QString HostWindow::filePath() const {
    const auto* p = host_.model();
    return p ? QString::fromStdString(p->filePath) : QString();
}

namespace {

QString droppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
    const QUrl url = mime->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void HostWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!launched_ && !droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void HostWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty() || launched_) return;
    event->acceptProposedAction();
    if (maybeSave()) openFile(path);
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sheet_->viewport() && event->type() == QEvent::Resize)
        emptyHint_->setGeometry(0, 0, sheet_->viewport()->width(), std::min(160, sheet_->viewport()->height()));
    return QMainWindow::eventFilter(watched, event);
}

void HostWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    reportGeometry();
}

void HostWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    reportGeometry();
}

void HostWindow::reportGeometry() {
    // The host reports its window in points.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    const double k = 72.0 / (dpi > 0 ? dpi : 96.0);
    const QRect g = frameGeometry();
    host_.setWindowGeometry(g.top() * k, g.left() * k, g.width() * k, g.height() * k);
}

void HostWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(
        themeIcon("document-open", QStringLiteral(":/nodrava/host/open.png")), tr("&Open..."), this, [this] {
            if (!maybeSave()) return;
            const QString dir = filePath().isEmpty() ? QString() : QFileInfo(filePath()).absolutePath();
            const QString path = askOpenPath(this, tr("Open Schedule"), dir, tr("Project XML (*.xml);;All files (*)"));
            if (!path.isEmpty()) openFile(path);
        });
    open->setShortcut(QKeySequence::Open);
    saveAction_ = file->addAction(themeIcon("document-save", QStringLiteral(":/nodrava/icons/save.png")), tr("&Save"),
                                  this, [this] { save(); });
    saveAction_->setShortcut(QKeySequence::Save);
    saveAsAction_ = file->addAction(
        themeIcon("document-save-as", QStringLiteral(":/nodrava/icons/saveas.png")), tr("Save &As..."), this, [this] {
            const QString path = askSavePath(this, tr("Save Schedule As"), filePath(), tr("Project XML (*.xml)"));
            if (!path.isEmpty()) saveAs(path);
        });
    saveAsAction_->setShortcut(QKeySequence::SaveAs);
    file->addSeparator();
    recentMenu_ = file->addMenu(tr("Recent &Files"));
    file->addSeparator();
    QAction* exit = file->addAction(themeIcon("application-exit", QStringLiteral(":/nodrava/icons/exit.png")),
                                    tr("E&xit"), this, &QWidget::close);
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
    // Some two hundred fields: the menu is built when it opens, not at every re-read of the rows.
    connect(columnsMenu_, &QMenu::aboutToShow, this, &HostWindow::rebuildColumnsMenu);
    colourMenu_ = view->addMenu(tr("Colour &by"));
    connect(colourMenu_, &QMenu::aboutToShow, this, &HostWindow::rebuildColourMenu);
    view->addSeparator();
    QAction* zoomIn = view->addAction(themeIcon("zoom-in", QStringLiteral(":/nodrava/host/zoom-in.png")),
                                      tr("Zoom &In"), this, [this] { chart_->zoomIn(); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction* zoomOut = view->addAction(themeIcon("zoom-out", QStringLiteral(":/nodrava/host/zoom-out.png")),
                                       tr("Zoom &Out"), this, [this] { chart_->zoomOut(); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    QAction* scroll = view->addAction(tr("&Scroll to Task"), this, [this] { chart_->scrollToCurrentTask(); });
    scroll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
    view->addAction(tr("&Expand All"), this, [this] { expandAll(); });

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    recalculateAction_ = tools->addAction(themeIcon("view-refresh", QStringLiteral(":/nodrava/host/recalculate.png")),
                                          tr("&Recalculate"), this, &HostWindow::recalculate);
    recalculateAction_->setShortcut(QKeySequence(Qt::Key_F9));
    recalculateAction_->setEnabled(false);
    tools->addSeparator();
    nodravaAction_ = tools->addAction(shell::productIcon(), tr("&Nodrava"), this, &HostWindow::startNodrava);
    nodravaAction_->setEnabled(false);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(themeIcon("help-contents", QStringLiteral(":/nodrava/icons/help.png")), tr("&Documentation"), this,
                    [] { shell::showHelp(); });
    QAction* onWindow = help->addAction(tr("Help on this &Window"), this, [] { shell::showHelpOnWindow(); });
    onWindow->setShortcut(QKeySequence::HelpContents);

    QToolBar* bar = addToolBar(tr("Standard"));
    bar->setObjectName(QStringLiteral("standardToolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(22, 22));
    bar->addAction(open);
    bar->addAction(saveAction_);
    bar->addSeparator();
    bar->addAction(recalculateAction_);
    bar->addAction(nodravaAction_);
    bar->addSeparator();
    bar->addAction(zoomIn);
    bar->addAction(zoomOut);
    toolBar_ = bar;
}

void HostWindow::recalculate() {
    if (!host_.model()) return;
    commitOpenEditor();
    const QString error = underWaitCursor([&] { host_.calculateAll(); });
    if (!error.isEmpty())
        notice()(this, tr("Recalculate"), tr("The schedule could not be recalculated.\n\n%1").arg(error));
}

void HostWindow::rebuildColumnsMenu() {
    columnsMenu_->clear();
    const auto* project = host_.model();
    columnsMenu_->addAction(tr("&Insert Column..."), this, [this] { insertColumnDialog(-1); })->setEnabled(project);
    columnsMenu_->addAction(tr("&Reset Columns"), this, &HostWindow::resetColumns)->setEnabled(project);
    columnsMenu_->addSeparator();
    const QStringList shown = shownColumns();
    // What shows, in order: unticking hides a column.
    for (const QString& name : shown) {
        const int c = model_->columnOf(name);
        // Fields by their display name, as in the lists below; the fixed columns by their titles.
        const bool field = c >= 0 && model_->columns()[static_cast<size_t>(c)].kind == SheetColumn::Custom;
        QAction* a = columnsMenu_->addAction(field || c < 0 ? columnDisplayName(name, project)
                                                            : model_->columns()[static_cast<size_t>(c)].title);
        a->setCheckable(true);
        a->setChecked(true);
        // ID and the name stay: without them the rows cannot be told apart.
        a->setEnabled(name != QLatin1String("ID") && name != QLatin1String("Name"));
        connect(a, &QAction::toggled, this, [this, name](bool on) {
            if (!on) hideColumn(name);
        });
    }
    columnsMenu_->addSeparator();
    // Every field the host knows, by group: ticking one shows it after the last column.
    std::map<QString, QMenu*> groups;
    for (const QString& name : allColumns()) {
        const auto* info = schedule::findField(name.toStdString());
        QString group = tr("Task Fields");
        if (info && info->custom) {
            group = name;
            while (!group.isEmpty() && group.back().isDigit()) group.chop(1);
        } else if (name.startsWith(QLatin1String("Baseline"))) {
            group = tr("Baseline");
        }
        QMenu*& menu = groups[group];
        if (!menu) menu = columnsMenu_->addMenu(group);
        QAction* a = menu->addAction(columnDisplayName(name, project));
        a->setCheckable(true);
        a->setChecked(shown.contains(name));
        a->setEnabled(project && name != QLatin1String("ID") && name != QLatin1String("Name"));
        connect(a, &QAction::toggled, this, [this, name](bool on) {
            if (on) insertColumn(name);
            else hideColumn(name);
        });
    }
}

void HostWindow::rebuildColourMenu() {
    colourMenu_->clear();
    const auto* project = host_.model();
    const BarColouring now = chart_->colouring();
    auto* group = new QActionGroup(colourMenu_);
    auto add = [&](QMenu* menu, const QString& text, BarColouring c) {
        QAction* a = menu->addAction(text, this, [this, c] { chart_->setColouring(c); });
        a->setCheckable(true);
        a->setChecked(now.mode == c.mode && (c.mode == BarColouring::Critical || now.field == c.field));
        group->addAction(a);
    };
    add(colourMenu_, tr("&Critical Path"), {});
    QMenu* codes = colourMenu_->addMenu(tr("&Trace Codes in"));
    QMenu* slack = colourMenu_->addMenu(tr("Total &Slack in"));
    // The fields that hold something; a colouring by an empty field would show nothing.
    for (const QString& name : defaultColumns(project)) {
        const auto* info = schedule::findField(name.toStdString());
        if (!info || !info->custom) continue;
        const QString shown = columnDisplayName(name, project);
        if (info->kind == schedule::FieldKind::Text) add(codes, shown, {BarColouring::ByCode, info->id});
        if (info->kind == schedule::FieldKind::Text || info->kind == schedule::FieldKind::Number ||
            info->kind == schedule::FieldKind::Duration)
            add(slack, shown, {BarColouring::BySlack, info->id});
    }
    slack->addSeparator();
    add(slack, tr("Total Slack"), {BarColouring::BySlack, schedule::FieldIds::TotalSlack});
    codes->setEnabled(!codes->isEmpty());
}

void HostWindow::showHeaderMenu(const QPoint& pos) {
    QHeaderView* header = sheet_->horizontalHeader();
    const int section = header->logicalIndexAt(pos);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("&Insert Column..."), this, [this, section] { insertColumnDialog(section); })
        ->setEnabled(host_.model());
    const QString name = section >= 0 && section < model_->columnCount()
                             ? model_->columns()[static_cast<size_t>(section)].name
                             : QString();
    QAction* hide = menu->addAction(tr("&Hide Column"), this, [this, name] { hideColumn(name); });
    hide->setEnabled(!name.isEmpty() && name != QLatin1String("ID") && name != QLatin1String("Name"));
    menu->addSeparator();
    menu->addMenu(columnsMenu_);
    menu->popup(header->mapToGlobal(pos));
}

void HostWindow::insertColumnDialog(int before) {
    if (!host_.model()) return;
    QStringList items;
    for (const QString& name : allColumns())
        if (name != QLatin1String("ID") && name != QLatin1String("Name"))
            items << columnDisplayName(name, host_.model());
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, tr("Insert Column"), tr("Field name:"), items, 0, true, &ok);
    if (!ok || chosen.isEmpty()) return;
    if (!insertColumn(chosen, before))
        warning()(this, tr("Insert Column"), tr("There is no field named \"%1\".").arg(chosen));
}

QStringList HostWindow::shownColumns() const {
    QStringList names;
    for (const auto& c : model_->columns()) names << c.name;
    return names;
}

bool HostWindow::insertColumn(const QString& field, int before) {
    const QString name = columnFromDisplayName(field);
    if (name.isEmpty()) return false;
    QStringList names = shownColumns();
    const int was = static_cast<int>(names.indexOf(name));
    if (name == QLatin1String("ID") || name == QLatin1String("Name")) return was >= 0;
    if (was >= 0) {
        names.removeAt(was);
        if (before > was) --before;
    }
    // Nothing goes before the ID and the name.
    if (before < 0 || before > names.size()) before = static_cast<int>(names.size());
    names.insert(std::max(before, 2), name);
    setColumns(names);
    return true;
}

bool HostWindow::hideColumn(const QString& field) {
    const QString name = columnFromDisplayName(field);
    QStringList names = shownColumns();
    if (name == QLatin1String("ID") || name == QLatin1String("Name") || !names.removeOne(name)) return false;
    setColumns(names);
    return true;
}

void HostWindow::resetColumns() {
    model_->setColumnNames({});
    layoutChanged_ = true;
    refreshRows();
    storeLayout();
}

void HostWindow::setColumns(const QStringList& names) {
    model_->setColumnNames(normalisedColumns(names));
    layoutChanged_ = true;
    refreshRows();
    storeLayout();
}

void HostWindow::columnMoved(int, int, int) {
    QHeaderView* header = sheet_->horizontalHeader();
    QStringList names;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        names << model_->columns()[static_cast<size_t>(logical)].name;
    }
    // The header keeps its sections in the model's order; the model takes the new one.
    const QSignalBlocker block(header);
    for (int logical = 0; logical < header->count(); ++logical)
        header->moveSection(header->visualIndex(logical), logical);
    names.removeAll(QStringLiteral("ID"));
    names.removeAll(QStringLiteral("Name"));
    // Re-reading the rows inside the header's own signal would pull the sections from under it.
    QTimer::singleShot(0, this, [this, names] { setColumns(names); });
}

void HostWindow::loadLayout() {
    storedWidths_.clear();
    layoutChanged_ = false;
    std::optional<ColumnLayout> layout;
    try {
        layout = loadColumnLayout(filePath());
    } catch (const host::HostError& e) {
        statusBar()->showMessage(tr("The column layout could not be read: %1").arg(QString::fromStdString(e.text())),
                                 8000);
    }
    model_->setColumnNames(layout ? layout->names : QStringList());
    if (layout) storedWidths_ = layout->widths;
}

void HostWindow::storeLayout() {
    if (!layoutChanged_ || filePath().isEmpty() || !host_.model()) return;
    ColumnLayout layout;
    layout.names = shownColumns();
    for (int c = 0; c < model_->columnCount(); ++c)
        layout.widths[model_->columns()[static_cast<size_t>(c)].name] = sheet_->columnWidth(c);
    try {
        saveColumnLayout(filePath(), layout);
        layoutChanged_ = false;
    } catch (const host::HostError& e) {
        // Said once: the layout is a convenience, the schedule itself is unaffected.
        if (!layoutStoreWarned_)
            warning()(this, tr("Columns"),
                      tr("The column layout could not be kept for the next time.\n\n%1")
                          .arg(QString::fromStdString(e.text())));
        layoutStoreWarned_ = true;
    }
}

QStringList HostWindow::takeWrittenColumns() {
    QStringList written;
    for (const schedule::FieldId id : host_.takeWrittenFields())
        if (const auto* info = schedule::findField(id); info && info->custom)
            written << QString::fromStdString(info->name);
    return written;
}

void HostWindow::scrollToColumns(const QStringList& names) {
    int last = -1;
    for (const QString& n : names) last = std::max(last, model_->columnOf(n));
    if (last < 0 || model_->rowCount() == 0) return;
    // The names and the codes beside them, on the rows in sight.
    sheet_->horizontalScrollBar()->setValue(0);
    sheet_->scrollTo(model_->index(std::max(0, sheet_->rowAt(0)), last), QAbstractItemView::EnsureVisible);
}

void HostWindow::applyColumnWidths(const std::map<QString, int>& kept, bool newSchedule) {
    const QScopedValueRollback<bool> applying(applyingWidths_, true);
    // Bold, because summary rows are.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const auto& columns = model_->columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        // A width the planner (or an earlier pass) gave a column stays with it.
        if (const auto it = kept.find(columns[static_cast<size_t>(c)].name); it != kept.end()) {
            sheet_->setColumnWidth(c, it->second);
            continue;
        }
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
                w = std::clamp(longest, 180, 270);
                break;
            }
            case SheetColumn::Duration: w = fm.horizontalAdvance("000.5 days") + 14; break;
            case SheetColumn::Start:
            case SheetColumn::Finish:
                w = fm.horizontalAdvance("Wed " + QString::fromStdString(schedule::formatShortDate(
                                                      schedule::makeDateTime(2026, 12, 30)))) +
                    24;
                break;
            case SheetColumn::Predecessors: w = fm.horizontalAdvance("12SS+2 days,14") + 16; break;
            case SheetColumn::TotalSlack: w = fm.horizontalAdvance("Total Slack") + 16; break;
            case SheetColumn::Custom:
                w = std::max(80, fm.horizontalAdvance(columns[static_cast<size_t>(c)].title) + 16);
                break;
        }
        sheet_->setColumnWidth(c, w);
    }
    if (!newSchedule) return;
    // Where the planner left the splitter, else the sheet shows ID to Finish and the chart takes the rest.
    if (!splitterState_.isEmpty() && splitter_->restoreState(splitterState_)) return;
    int sheetWidth = 2;
    for (int c = 0; c < static_cast<int>(columns.size()) && c <= 4; ++c) sheetWidth += sheet_->columnWidth(c);
    const int total = std::max({splitter_->width(), width() - 12, 900});
    sheetWidth = std::min(sheetWidth, total * 3 / 5);
    splitter_->setSizes({sheetWidth, total - sheetWidth});
}

void HostWindow::restoreWindowState() {
    try {
        const QByteArray geometry = storedWindowState("Geometry");
        if (!geometry.isEmpty()) restoreGeometry(geometry);
        splitterState_ = storedWindowState("Splitter");
    } catch (const host::HostError&) {
        // Without the store the window opens at its usual size.
    }
}

void HostWindow::keepWindowState() {
    try {
        storeWindowState("Geometry", saveGeometry());
        storeWindowState("Splitter", splitter_->saveState());
    } catch (const host::HostError& e) {
        std::fprintf(stderr, "nodrava: the window's size could not be kept: %s\n", e.text().c_str());
    }
}

void HostWindow::refreshRows() {
    if (!host_.screenUpdating()) {
        // The sheet keeps its picture until screen updating is back on.
        pendingRefresh_ = true;
        return;
    }
    pendingRefresh_ = false;
    rebuildTimer_->stop();
    repaintTimer_->stop();
    shownCount_ = host_.changeCount();
    schedule::Project* project = host_.model();
    std::vector<int> rows;
    if (project && host_.view()) rows = host_.view()->rows();
    const QModelIndex current = sheet_->currentIndex();
    const bool sameProject = model_->project() == project && project;
    // After another file was opened the model still points at the schedule
    // that was closed: nothing of it may be read any more.
    const int currentTask = sameProject ? model_->taskIndexAt(current.row()) : -1;
    const int currentColumn = current.column();
    const int scroll = sheet_->verticalScrollBar()->value();
    std::map<QString, int> widths;
    if (sameProject) {
        for (int c = 0; c < static_cast<int>(model_->columns().size()); ++c)
            widths[model_->columns()[static_cast<size_t>(c)].name] = sheet_->columnWidth(c);
    } else {
        loadLayout();
        widths = storedWidths_;
    }
    // What a command has just filled in shows beside the task names.
    const QStringList written = sameProject ? takeWrittenColumns() : QStringList();
    if (!written.isEmpty()) {
        QStringList names = shownColumns();
        showBesideNames(names, written);
        model_->setColumnNames(names);
        layoutChanged_ = true;
    }
    syncingSelection_ = true;  // a reset clears the sheet's selection, not the host's
    model_->setRows(project, std::move(rows));
    syncingSelection_ = false;
    applyColumnWidths(widths, !sameProject);
    if (!sameProject) chart_->fitToSchedule();
    updateInfo();
    if (sameProject) {
        sheet_->verticalScrollBar()->setValue(scroll);
        const int row = model_->rowOfTaskIndex(currentTask);
        if (row >= 0) {
            syncingSelection_ = true;
            sheet_->selectionModel()->setCurrentIndex(model_->index(row, std::max(0, currentColumn)),
                                                      QItemSelectionModel::NoUpdate);
            syncingSelection_ = false;
        }
    }
    selectionFromHost();
    if (!written.isEmpty()) {
        scrollToColumns(written);
        storeLayout();
    }
}

bool HostWindow::isCollapsed(int taskIndex) const {
    const auto* project = host_.model();
    if (!project || !host_.view() || taskIndex < 0 || taskIndex >= static_cast<int>(project->tasks.size()))
        return false;
    return host_.view()->isCollapsed(project->tasks[static_cast<size_t>(taskIndex)].uid);
}

void HostWindow::setCollapsed(int taskIndex, bool collapsed) {
    const auto* project = host_.model();
    if (!project || !host_.view() || taskIndex < 0 || taskIndex >= static_cast<int>(project->tasks.size())) return;
    const auto& task = project->tasks[static_cast<size_t>(taskIndex)];
    if (!task.summary || collapsed == isCollapsed(taskIndex)) return;
    host_.view()->setCollapsed(task.uid, collapsed);
    refreshRows();
}

void HostWindow::expandAll() {
    if (!host_.model()) return;
    host_.outlineShowAllTasks();
    refreshRows();
}

bool HostWindow::isEditing() const { return delegate_->openEditors() > 0; }

void HostWindow::commitOpenEditor() {
    if (!isEditing()) return;
    if (QWidget* editor = sheet_->indexWidget(sheet_->currentIndex())) {
        emit delegate_->commitData(editor);
        emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void HostWindow::setCurrentView(const QString& name) {
    const bool gantt = name.compare(kGanttView, Qt::CaseInsensitive) == 0;
    if (!gantt && name.compare(kSheetView, Qt::CaseInsensitive) != 0) return;
    // Without a schedule there is no host view to switch; the layout follows anyway
    // and the next schedule opens in the host's own view.
    if (host_.model() && currentViewName().compare(name, Qt::CaseInsensitive) != 0) {
        host_.setActiveView(name.toStdString());  // notifies, which lands here again
        return;
    }
    chart_->setVisible(gantt);
    sheet_->setVerticalScrollBarPolicy(gantt ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    sheet_->setHorizontalScrollBarPolicy(gantt ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    (gantt ? ganttAction_ : sheetAction_)->setChecked(true);
}

void HostWindow::setModified(bool modified) {
    modified_ = modified;
    if (!modified) cleanCount_ = host_.changeCount();
    updateTitle();
}

void HostWindow::showModified() {
    if (isWindowModified() != isModified()) updateTitle();
}

void HostWindow::updateTitle() {
    const auto* project = host_.model();
    QString name;
    if (project) {
        name = filePath().isEmpty() ? QString::fromStdString(project->name) : QFileInfo(filePath()).fileName();
        if (name.isEmpty()) name = tr("Untitled");
    }
    setWindowTitle(name.isEmpty() ? tr("Nodrava Host") : name + QStringLiteral("[*] - ") + tr("Nodrava Host"));
    setWindowModified(isModified());
    saveAction_->setEnabled(project != nullptr);
    saveAsAction_->setEnabled(project != nullptr);
    recalculateAction_->setEnabled(project != nullptr);
}

void HostWindow::openProject(std::unique_ptr<schedule::ProjectFile> file) {
    host_.openProject(std::move(file));
    modified_ = false;
    cleanCount_ = host_.changeCount();
    refreshRows();
    updateTitle();
}

bool HostWindow::openFile(const QString& path) {
    const QString shown = QFileInfo(path).fileName();
    storeLayout();
    const QString error = underWaitCursor([&] { host_.openFile(QFileInfo(path).absoluteFilePath().toStdString()); });
    if (!error.isEmpty()) {
        notice()(this, tr("Open"), tr("The schedule \"%1\" could not be opened.\n\n%2").arg(shown, error));
        return false;
    }
    modified_ = false;
    cleanCount_ = host_.changeCount();
    refreshRows();
    updateTitle();
    addRecentFile(filePath());
    if (const auto& warnings = host_.openWarnings(); !warnings.empty()) {
        QStringList lines;
        for (const auto& w : warnings) lines << QString::fromStdString(w);
        warning()(this, tr("Opened with warnings"),
                  tr("\"%1\" was opened, with these remarks:\n\n%2").arg(shown, lines.join('\n')));
    }
    return true;
}

bool HostWindow::save() {
    if (!host_.model()) return false;
    commitOpenEditor();
    if (filePath().isEmpty()) {
        const QString path = askSavePath(this, tr("Save Schedule As"), QString(), tr("Project XML (*.xml)"));
        return !path.isEmpty() && saveAs(path);
    }
    return saveAs(filePath());
}

bool HostWindow::saveAs(const QString& path) {
    if (!host_.model()) return false;
    commitOpenEditor();
    const QString error = underWaitCursor([&] { host_.saveFile(QFileInfo(path).absoluteFilePath().toStdString()); });
    if (!error.isEmpty()) {
        notice()(this, tr("Save"),
                 tr("The schedule could not be saved to \"%1\".\n\n%2").arg(QFileInfo(path).fileName(), error));
        return false;
    }
    addRecentFile(filePath());
    setModified(false);
    // The layout goes with the file under its new name.
    if (model_->hasColumnNames()) {
        layoutChanged_ = true;
        storeLayout();
    }
    return true;
}

bool HostWindow::maybeSave() {
    commitOpenEditor();
    if (!host_.model() || !isModified()) return true;
    const QString name =
        filePath().isEmpty() ? QString::fromStdString(host_.model()->name) : QFileInfo(filePath()).fileName();
    switch (question()(this, tr("Unsaved changes"), tr("Do you want to save the changes to \"%1\"?").arg(name))) {
        case QMessageBox::Save:
        case QMessageBox::Yes: return save();
        case QMessageBox::Discard:
        case QMessageBox::No: return true;
        default: return false;
    }
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // A cell still being edited is committed first, so its change is not lost.
    commitOpenEditor();
    if (maybeSave()) {
        storeLayout();
        keepWindowState();
        event->accept();
    } else {
        event->ignore();
    }
}

QString HostWindow::applyEdit(int taskIndex, const QString& fieldName, schedule::FieldId field, const QString& text) {
    auto* project = host_.model();
    auto* hostProject = host_.activeProject();
    if (!project || !hostProject || taskIndex < 0) return tr("No task in this row.");
    const QString value = field == schedule::FieldIds::Name ? text.trimmed() : text;
    if (field == schedule::FieldIds::Name && value.isEmpty()) return tr("A task needs a name.");
    try {
        host::HostTask* task = hostProject->taskById(project->tasks[static_cast<size_t>(taskIndex)].id);
        if (!task) return tr("No task in this row.");
        // Through the host, so that the schedule is recalculated as any change would be.
        task->setField(field, value.toStdString());
        // The planner's own typing is no command's output to bring into view.
        host_.takeWrittenFields();
    } catch (const std::exception& e) {
        return tr("%1: %2").arg(fieldName, QString::fromStdString(e.what()));
    }
    setModified(true);
    return {};
}

QStringList HostWindow::recentFiles() const {
    try {
        return storedRecentFiles();
    } catch (const host::HostError&) {
        return {};  // a store that cannot be read has no list to offer
    }
}

void HostWindow::addRecentFile(const QString& path) {
    QStringList list = recentFiles();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kMaxRecent) list.removeLast();
    try {
        storeRecentFiles(list);
    } catch (const host::HostError& e) {
        statusBar()->showMessage(tr("The recent files could not be kept: %1").arg(QString::fromStdString(e.text())),
                                 8000);
    }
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
        connect(a, &QAction::triggered, this, shell::guarded("openRecent", "HostWindow", [this, path] {
                    if (maybeSave()) openFile(path);
                }));
    }
    recentMenu_->setEnabled(!list.isEmpty());
}

}  // namespace nodrava::hostapp
