#include "hostapp/GanttChart.h"
#include "hostapp/HostWindow.h"
#include "hostapp/TaskSheetModel.h"

#include "SampleSchedule.h"
#include "SharedData.h"
#include "schedule/ProjectFile.h"
#include "shell/QtUi.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nodrava::hostapp {
namespace {

using schedule::FieldIds::Text1;

// Replaces the window's questions and notices for one test and records them.
struct Answers {
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QStringList questions, notices;
    HostWindow::Question savedQuestion = HostWindow::question();
    HostWindow::Notice savedNotice = HostWindow::notice(), savedWarning = HostWindow::warning();

    Answers() {
        HostWindow::question() = [this](QWidget*, const QString&, const QString& text) {
            questions << text;
            return answer;
        };
        HostWindow::notice() =
            HostWindow::warning() = [this](QWidget*, const QString&, const QString& text) { notices << text; };
    }
    ~Answers() {
        HostWindow::question() = savedQuestion;
        HostWindow::notice() = savedNotice;
        HostWindow::warning() = savedWarning;
    }
};

QStringList column(const TaskSheetModel& model, int c) {
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) out << model.index(r, c).data().toString();
    return out;
}

int columnOf(const TaskSheetModel& model, SheetColumn::Kind kind) {
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.columns()[static_cast<size_t>(c)].kind == kind) return c;
    return -1;
}

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto file = schedule::ProjectFile::createEmpty();
        file->project() = std::move(*test::sampleSchedule());
        file->project().reindex();
        window.openProject(std::move(file));
        window.show();
        QApplication::processEvents();
    }
    TaskSheetModel& model() { return *window.sheetModel(); }

    Answers answers;
    host::BuiltinApplication host;
    HostWindow window{host};
};

TEST_F(HostWindowTest, SheetShowsEveryRowWithBlankRowsAndSummariesMarked) {
    // The project summary row stays out of the sheet; the blank row keeps its place and ID.
    EXPECT_EQ(column(model(), 0), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(column(model(), 1),
              (QStringList{"Design", "Survey site", "Draw plans", "Build", "Foundations", "Walls", "", "Handover"}));
    EXPECT_TRUE(model().index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model().index(1, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model().index(6, 0).data(TaskSheetModel::BlankRole).toBool());
    EXPECT_EQ(model().index(2, 1).data(TaskSheetModel::OutlineLevelRole).toInt(), 2);

    const int pred = columnOf(model(), SheetColumn::Predecessors);
    EXPECT_EQ(model().index(4, pred).data().toString(), "3FS+2 days");
    EXPECT_EQ(model().index(5, pred).data().toString(), "5SS");
    // Only the custom fields holding values get a column, under their custom name.
    const int custom = columnOf(model(), SheetColumn::Custom);
    ASSERT_GE(custom, 0);
    EXPECT_EQ(model().headerData(custom, Qt::Horizontal, Qt::DisplayRole).toString(), "Trace (Text1)");
    EXPECT_EQ(model().index(1, custom).data().toString(), "A1");
    EXPECT_EQ(model().columnCount(), custom + 1);
}

TEST_F(HostWindowTest, CollapsingASummaryHidesItsRowsInSheetAndChart) {
    window.setCollapsed(3, true);  // "Draw plans" is no summary: nothing happens
    EXPECT_EQ(model().rowCount(), 8);
    // A blank row belongs to the group above it, as when it was typed there.
    window.setCollapsed(4, true);
    EXPECT_EQ(column(model(), 0), (QStringList{"1", "2", "3", "4", "8"}));
    EXPECT_TRUE(model().index(3, 1).data(TaskSheetModel::CollapsedRole).toBool());
    window.setCollapsed(1, true);
    EXPECT_EQ(column(model(), 0), (QStringList{"1", "4", "8"}));
    window.expandAll();
    EXPECT_EQ(model().rowCount(), 8);

    // From the keyboard: Alt+Left and Alt+Right on a summary's name.
    window.sheet()->setFocus();
    window.sheet()->setCurrentIndex(model().index(0, 1));
    QTest::keyClick(window.sheet(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(column(model(), 0), (QStringList{"1", "4", "5", "6", "7", "8"}));
    QTest::keyClick(window.sheet(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(model().rowCount(), 8);
}

TEST_F(HostWindowTest, ACellEditorPutsTheHostInEditModeUntilItCloses) {
    QSignalSpy spy(&window, &HostWindow::editingChanged);
    const QModelIndex name = model().index(1, 1);
    window.sheet()->setCurrentIndex(name);
    window.sheet()->edit(name);
    QApplication::processEvents();
    EXPECT_TRUE(window.isEditing());
    EXPECT_TRUE(host.editMode());
    EXPECT_THROW(host.editModeProbe(0), host::HostError);
    auto* editor = window.sheet()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Survey the site");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(window.isEditing());
    EXPECT_NO_THROW(host.editModeProbe(0));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());
    EXPECT_EQ(window.project()->tasks[2].name, "Survey the site");
    EXPECT_TRUE(window.isModified());
    EXPECT_TRUE(window.isWindowModified());

    // The next cell opened at once survives the sheet's delayed rebuild after that edit.
    const QModelIndex next = model().index(2, 1);
    window.sheet()->setCurrentIndex(next);
    window.sheet()->edit(next);
    QTest::qWait(250);
    EXPECT_TRUE(window.isEditing());
    auto* nextEditor = qobject_cast<QLineEdit*>(window.sheet()->indexWidget(next));
    ASSERT_NE(nextEditor, nullptr);
    nextEditor->setText("Draw the plans");
    QTest::keyClick(nextEditor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(window.project()->tasks[3].name, "Draw the plans");
}

TEST_F(HostWindowTest, PredecessorCellsFollowLinksAddedAndRemovedThroughTheHost) {
    const int pred = columnOf(model(), SheetColumn::Predecessors);
    host::HostTask& walls = *host.activeProject()->taskById(6);
    const host::DependencyPtr added = walls.addDependency(*host.activeProject()->taskById(2));
    EXPECT_EQ(model().index(5, pred).data().toString(), "5SS,2");
    EXPECT_EQ(model().index(1, pred).data().toString(), "");
    added->Delete();
    EXPECT_EQ(model().index(5, pred).data().toString(), "5SS");
    EXPECT_EQ(model().index(4, pred).data().toString(), "3FS+2 days");
}

TEST_F(HostWindowTest, TrialLinksAddedAndDeletedAgainLeaveNoMarkAndNoRepaint) {
    // What the reachability question does once per pair, with a full event pass
    // between pairs: accepted trials taken out again and refused ones.
    host.setCalculation(0);
    host::HostProject& project = *host.activeProject();
    QSignalSpy repaints(&model(), &TaskSheetModel::dataChanged);
    const int predecessors = columnOf(model(), SheetColumn::Predecessors);
    for (int i = 0; i < 200; ++i) {
        project.taskById(8)->addDependency(*project.taskById(2))->Delete();
        EXPECT_THROW(project.taskById(2)->addDependency(*project.taskById(6)), host::HostError);
        QApplication::processEvents();
    }
    EXPECT_EQ(repaints.count(), 0);
    EXPECT_FALSE(window.isModified());
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(model().index(7, predecessors).data().toString(), "6");

    // A trial with another change before its delete, and a link that stays: both
    // mark the schedule and are painted.
    QSignalSpy resets(&model(), &TaskSheetModel::modelReset);
    const host::DependencyPtr trial = project.taskById(8)->addDependency(*project.taskById(2));
    project.taskById(5)->setField(Text1, "T9");
    trial->Delete();
    QApplication::processEvents();
    EXPECT_TRUE(window.isModified());
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_GE(repaints.count() + resets.count(), 1);
    window.setModified(false);
    EXPECT_FALSE(window.isWindowModified());
    project.taskById(8)->addDependency(*project.taskById(2));
    EXPECT_TRUE(window.isModified());
    QApplication::processEvents();
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(model().index(7, predecessors).data().toString(), "6,2");
}

TEST_F(HostWindowTest, EditsReachTheScheduleOrAreRefusedWithAReason) {
    const int duration = columnOf(model(), SheetColumn::Duration);
    const int custom = columnOf(model(), SheetColumn::Custom);
    struct Case {
        int row, column;
        std::string text;
        bool accepted;
    } cases[] = {
        {1, duration, "2.5d", true}, {1, duration, "soon", false},
        {1, 1, "   ", false},        {3, duration, "9d", false},  // a summary's duration rolls up
        {5, custom, "C3", true},     {5, custom, std::string(256, 'x'), false},
        {6, 1, "Blank", false},  // a blank row has nothing to edit
    };
    const auto drawPlansStart = window.project()->tasks[3].start;
    for (const auto& c : cases) {
        const QModelIndex index = model().index(c.row, c.column);
        const QString before = index.data().toString();
        const bool accepted = model().setData(index, QString::fromStdString(c.text), Qt::EditRole);
        EXPECT_EQ(accepted, c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(index.data().toString(), before) << c.text;
        }
    }
    EXPECT_EQ(window.project()->tasks[2].duration, 1200);
    // The host recalculated: the successor moved up by half a day.
    EXPECT_LT(*window.project()->tasks[3].start, *drawPlansStart);
    EXPECT_EQ(*window.project()->tasks[6].customValue(Text1), "C3");
    EXPECT_EQ(answers.notices.size(), 3);  // the refused edits the user typed were explained
}

TEST_F(HostWindowTest, ClosingWithChangesAsksAndHonoursTheAnswer) {
    // No change, no question.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(answers.questions.isEmpty());

    window.show();
    model().setData(model().index(1, 1), QStringLiteral("Changed"), Qt::EditRole);
    answers.answer = QMessageBox::Cancel;
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_TRUE(answers.questions[0].contains("Sample.xml"));

    answers.answer = QMessageBox::Discard;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(answers.questions.size(), 2);
}

TEST_F(HostWindowTest, ClosingWhileACellIsEditedKeepsTheTypedText) {
    const QModelIndex name = model().index(2, 1);
    window.sheet()->setCurrentIndex(name);
    window.sheet()->edit(name);
    auto* editor = window.sheet()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Typed, not yet entered");
    answers.answer = QMessageBox::Cancel;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(answers.questions.size(), 1);
    EXPECT_EQ(window.project()->tasks[3].name, "Typed, not yet entered");
    EXPECT_FALSE(window.isEditing());
    EXPECT_FALSE(host.editMode());
}

TEST_F(HostWindowTest, AFileThatCannotBeOpenedLeavesTheWindowAsItWas) {
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.xml");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks><Task>");
    }
    const auto* before = window.project();
    const QString title = window.windowTitle();
    for (const QString& path : {dir.filePath("missing.xml"), broken}) {
        EXPECT_FALSE(window.openFile(path));
        EXPECT_EQ(window.project(), before);
        EXPECT_EQ(window.windowTitle(), title);
        EXPECT_EQ(model().rowCount(), 8);
    }
    ASSERT_EQ(answers.notices.size(), 2);
    EXPECT_TRUE(answers.notices[0].contains("missing.xml"));
    EXPECT_TRUE(answers.notices[1].contains("broken.xml"));
}

TEST_F(HostWindowTest, ViewsStatusTextAndScreenUpdatingFollowTheHost) {
    EXPECT_EQ(window.currentViewName(), HostWindow::kGanttView);
    EXPECT_TRUE(window.chart()->isVisible());
    host.setActiveView("Task Sheet");
    EXPECT_FALSE(window.chart()->isVisible());
    EXPECT_THROW(host.selectAll(), host::HostError);  // not a Gantt view
    window.setCurrentView(HostWindow::kGanttView);
    EXPECT_EQ(host.activeViewName(), "Gantt Chart");
    EXPECT_TRUE(window.chart()->isVisible());

    host.setStatusBar("Tracing task 3");
    EXPECT_EQ(window.statusBar()->findChild<QLabel*>()->text(), "Tracing task 3");

    // While screen updating is off the sheet keeps its picture, rows and all.
    host.setScreenUpdating(false);
    host.filterEdit("Only B2", {"Text1", "equals", "B2", "And"});
    host.filterApply("Only B2");
    EXPECT_FALSE(window.sheet()->viewport()->updatesEnabled());
    EXPECT_FALSE(window.chart()->viewport()->updatesEnabled());
    EXPECT_EQ(model().rowCount(), 8);
    host.setScreenUpdating(true);
    EXPECT_TRUE(window.sheet()->viewport()->updatesEnabled());
    EXPECT_EQ(column(model(), 1), (QStringList{"Walls"}));
    EXPECT_FALSE(window.isModified());
}

TEST_F(HostWindowTest, StatusTextKeepsUpWithARunAndIsCurrentAfterIt) {
    QLabel* label = window.statusBar()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // A run as a walk makes it: screen updating off, a status text, a field
    // write and one pass of the event loop per task.
    host.setScreenUpdating(false);
    host::HostTask* task = host.activeProject()->taskById(5);
    QElapsedTimer clock;
    clock.start();
    QStringList shown;
    int i = 0;
    while (clock.elapsed() < 300) {
        const QString text = QString("Trace backward item 1 of 1 (%1:9999)").arg(++i);
        host.setStatusBar(text.toStdString());
        task->setField(Text1, "A" + std::to_string(i));
        QApplication::processEvents();
        if (shown.isEmpty() || shown.back() != label->text()) shown << label->text();
    }
    // Progress showed while it ran, not only at its end.
    EXPECT_GE(shown.size(), 3) << shown.join(" | ").toStdString();
    // Two texts in quick succession: the label has the later one once the event loop has run.
    host.setStatusBar("Trace back Item 2 of 2");
    host.setStatusBar("Trace back in progress");
    QTest::qWait(100);
    EXPECT_EQ(label->text(), "Trace back in progress");
    // The end of a run brings the label up to date at once, and the writes made
    // meanwhile are shown and mark the schedule.
    host.setStatusBar("Trace back Item 1 of 1");
    host.setStatusBar("");
    host.setScreenUpdating(true);
    EXPECT_EQ(label->text(), "");
    EXPECT_TRUE(window.isModified());
    int text1Column = -1;
    for (int c = 0; c < model().columnCount(); ++c)
        if (model().columns()[static_cast<size_t>(c)].field == Text1) text1Column = c;
    ASSERT_GE(text1Column, 0);
    EXPECT_EQ(model().index(4, text1Column).data().toString().toStdString(), "A" + std::to_string(i));
}

TEST_F(HostWindowTest, EveryEventPassOfACommandRunsPostedEventsAndTimersStillFire) {
    shell::QtUi ui;
    int posted = 0;
    for (int i = 1; i <= 200; ++i) {
        QMetaObject::invokeMethod(
            &window, [&] { ++posted; }, Qt::QueuedConnection);
        ui.doEvents();
        ASSERT_EQ(posted, i);
    }
    bool fired = false;
    QTimer::singleShot(0, &window, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    while (!fired && clock.elapsed() < 1000) ui.doEvents();
    EXPECT_TRUE(fired);
    EXPECT_LT(clock.elapsed(), 200);
}

TEST_F(HostWindowTest, SortAndFilterOfTheHostViewAreShown) {
    host.sort("Duration", false);
    EXPECT_EQ(column(model(), 1).mid(0, 3), (QStringList{"Design", "Draw plans", "Survey site"}));
    host.sort("ID", true);
    host.filterEdit("Long", {"Duration", "is greater than", "4d", "And"});
    host.filterApply("Long");
    EXPECT_EQ(column(model(), 1), (QStringList{"Draw plans", "Walls"}));
    host.filterApply("All Tasks");
    EXPECT_EQ(model().rowCount(), 8);
}

TEST_F(HostWindowTest, FieldsWrittenThroughTheHostShowAndWidthsStay) {
    // A command writes a trace code into a field no task used before: its column appears.
    const schedule::FieldId text2 = host.fieldNameToFieldConstant("Text2");
    host.activeProject()->taskById(5)->setField(text2, "T1");
    EXPECT_TRUE(window.isModified());
    int text2Column = -1;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (int c = 0; c < model().columnCount(); ++c)
            if (model().columns()[static_cast<size_t>(c)].field == text2) text2Column = c;
        return text2Column >= 0;
    }));
    ASSERT_GE(text2Column, 0);
    EXPECT_EQ(model().index(4, text2Column).data().toString(), "T1");

    // A width the planner set survives collapsing and new columns.
    window.sheet()->setColumnWidth(1, 333);
    window.setCollapsed(1, true);
    host.activeProject()->taskById(2)->setField(host.fieldNameToFieldConstant("Text3"), "X");
    window.refreshRows();
    EXPECT_EQ(window.sheet()->columnWidth(1), 333);
}

TEST_F(HostWindowTest, SelectionIsSharedWithTheHost) {
    // Rows picked in the sheet (or by a click on their bars) are the host's selection.
    window.sheet()->selectRow(1);
    QTest::mouseClick(window.chart()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(20, window.sheet()->rowViewportPosition(4) + 3));
    std::vector<long> ids;
    for (auto* t : host.activeSelectionTasks()) ids.push_back(t->id());
    EXPECT_EQ(ids, (std::vector<long>{5}));  // a click on the chart picks its row alone

    window.sheet()->selectionModel()->select(QItemSelection(model().index(1, 0), model().index(2, 0)),
                                             QItemSelectionModel::ClearAndSelect);
    ids.clear();
    for (auto* t : host.activeSelectionTasks()) ids.push_back(t->id());
    EXPECT_EQ(ids, (std::vector<long>{2, 3}));

    // And the host's select-all shows in the sheet, across a refresh of the rows.
    host.selectAll();
    window.refreshRows();
    EXPECT_EQ(window.sheet()->selectionModel()->selectedRows().size(), model().rowCount());
    window.sheet()->clearSelection();
    EXPECT_THROW(host.activeSelectionTasks(), host::HostError);
}

TEST_F(HostWindowTest, ToolsNodravaRunsTheLauncherOnTheHostOnceAtATime) {
    EXPECT_FALSE(window.nodravaAction()->isEnabled());
    int runs = 0;
    window.setLauncher([&](host::BuiltinApplication& h) {
        ++runs;
        EXPECT_EQ(&h, &host);
        EXPECT_FALSE(window.nodravaAction()->isEnabled());
        window.startNodrava();  // already running: ignored
        h.setStatusBar("Process Complete");
    });
    ASSERT_TRUE(window.nodravaAction()->isEnabled());
    window.nodravaAction()->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(window.nodravaAction()->isEnabled());
    EXPECT_EQ(window.statusText(), "Process Complete");
    // The system's dialogs centre on the window, which the host reports in points.
    EXPECT_GT(host.windowWidth(), 0);
}

TEST(HostWindowEmpty, TheEmptyHostOpensAndEveryCommandIsSafe) {
    SKIP_WITHOUT_SHARED_DATA();
    Answers answers;
    host::BuiltinApplication host;
    HostWindow window(host);
    window.show();
    EXPECT_EQ(window.sheetModel()->rowCount(), 0);
    EXPECT_EQ(window.windowTitle(), "Nodrava Host");
    window.setCurrentView(HostWindow::kSheetView);
    EXPECT_FALSE(window.chart()->isVisible());
    window.expandAll();
    window.chart()->zoomIn();
    EXPECT_FALSE(window.save());
    EXPECT_TRUE(window.close());  // nothing to save, nothing asked
    EXPECT_TRUE(answers.questions.isEmpty());
    EXPECT_TRUE(answers.notices.isEmpty());

    // The schedule opened next comes up in the host's own view.
    window.show();
    ASSERT_TRUE(window.openFile(QStringLiteral(NODRAVA_SHARED_DIR "/data/mspdi/relations-4types-msp2007.xml")));
    EXPECT_EQ(window.currentViewName(), HostWindow::kGanttView);
    EXPECT_TRUE(window.chart()->isVisible());
    EXPECT_EQ(window.sheetModel()->rowCount(), 5);
}

// A real file from a planning tool, with blank rows between its tasks.
TEST(HostWindowFiles, OpeningARealFileShowsItsRowsAndSavingKeepsEdits) {
    SKIP_WITHOUT_SHARED_DATA();
    Answers answers;
    host::BuiltinApplication host;
    HostWindow window(host);
    window.show();
    const QString path = QStringLiteral(NODRAVA_SHARED_DIR "/data/mspdi/null-tasks-450min-day-msp2007.xml");
    ASSERT_TRUE(window.openFile(path)) << answers.notices.join('\n').toStdString();
    TaskSheetModel& model = *window.sheetModel();
    EXPECT_EQ(column(model, 0), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(column(model, 1), (QStringList{"Task 1", "", "Task 2", "Task 3", "", "Task 4", "", "Task 5"}));
    EXPECT_TRUE(model.index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model.index(1, 0).data(TaskSheetModel::BlankRole).toBool());
    EXPECT_TRUE(window.windowTitle().startsWith("null-tasks-450min-day-msp2007.xml"));
    EXPECT_FALSE(window.isModified());
    EXPECT_EQ(window.recentFiles().value(0), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(answers.notices.isEmpty());

    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Task 2 renamed"), Qt::EditRole));
    EXPECT_TRUE(window.isModified());
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.xml");
    ASSERT_TRUE(window.saveAs(copy)) << answers.notices.join('\n').toStdString();
    EXPECT_FALSE(window.isModified());
    EXPECT_TRUE(window.windowTitle().startsWith("copy.xml"));

    host::BuiltinApplication other;
    HostWindow reopened(other);
    ASSERT_TRUE(reopened.openFile(copy));
    EXPECT_EQ(column(*reopened.sheetModel(), 1).value(2), "Task 2 renamed");
    EXPECT_EQ(reopened.sheetModel()->rowCount(), 8);
}

// The example schedule drawn: critical work red, other work in the bar colour,
// each on its own row of the sheet.
TEST(HostWindowFiles, TheChartDrawsEachBarOnItsRowInItsColour) {
    Answers answers;
    host::BuiltinApplication host;
    HostWindow window(host);
    window.show();
    ASSERT_TRUE(window.openFile(QStringLiteral(NODRAVA_SOURCE_DIR "/examples/office-building.xml")));
    QApplication::processEvents();
    const TaskSheetModel& model = *window.sheetModel();
    int criticalRow = -1, otherRow = -1, summaryRow = -1;
    for (int r = 0; r < model.rowCount() && window.sheet()->rowViewportPosition(r) < 600; ++r) {
        const auto* t = model.taskAt(r);
        if (!t || t->milestone || t->duration == 0) continue;
        if (t->summary) summaryRow = summaryRow < 0 ? r : summaryRow;
        else if (t->critical) criticalRow = criticalRow < 0 ? r : criticalRow;
        else otherRow = otherRow < 0 ? r : otherRow;
    }
    ASSERT_GE(criticalRow, 0);
    ASSERT_GE(otherRow, 0);
    ASSERT_GE(summaryRow, 0);

    const QImage image = window.chart()->viewport()->grab().toImage();
    const int rowH = window.sheet()->verticalHeader()->defaultSectionSize();
    auto countInRow = [&](int row, const QColor& colour) {
        int n = 0;
        const int top = window.sheet()->rowViewportPosition(row);
        for (int y = top; y < top + rowH && y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
        return n;
    };
    EXPECT_GT(countInRow(criticalRow, GanttChart::criticalColor()), 20);
    EXPECT_EQ(countInRow(criticalRow, GanttChart::barColor()), 0);
    EXPECT_GT(countInRow(otherRow, GanttChart::barColor()), 20);
    EXPECT_EQ(countInRow(otherRow, GanttChart::criticalColor()), 0);
    // A summary is a bracket, not a bar.
    EXPECT_EQ(countInRow(summaryRow, GanttChart::barColor()) + countInRow(summaryRow, GanttChart::criticalColor()), 0);
}

TEST(HostWindowFiles, LoadWarningsAreShownOnceAfterOpening) {
    Answers answers;
    host::BuiltinApplication host;
    HostWindow window(host);
    QTemporaryDir dir;
    const QString path = dir.filePath("self-link.xml");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Project xmlns="http://schemas.microsoft.com/project"><Name>self-link.xml</Name>
<StartDate>2026-03-02T08:00:00</StartDate>
<Tasks><Task><UID>1</UID><ID>1</ID><Name>Loop</Name><Duration>PT8H0M0S</Duration>
<Start>2026-03-02T08:00:00</Start><Finish>2026-03-02T17:00:00</Finish>
<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink></Task></Tasks></Project>)");
    }
    ASSERT_TRUE(window.openFile(path));
    ASSERT_EQ(answers.notices.size(), 1);
    EXPECT_TRUE(answers.notices[0].contains("linked to itself"));
    window.refreshRows();
    window.setCurrentView(HostWindow::kSheetView);
    EXPECT_EQ(answers.notices.size(), 1);
    EXPECT_EQ(column(*window.sheetModel(), 1), (QStringList{"Loop"}));
}

}  // namespace
}  // namespace nodrava::hostapp
