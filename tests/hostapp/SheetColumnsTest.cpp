// The sheet's columns: any field inserted by name, edited with the editor of
// its kind, the layout kept per file, and what a command writes brought into view.
#include "hostapp/HostWindow.h"
#include "hostapp/TaskSheetModel.h"

#include "SampleSchedule.h"
#include "schedule/DateText.h"
#include "schedule/ProjectFile.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace nodrava::hostapp {
namespace {

class SheetColumnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostWindow::notice() =
            HostWindow::warning() = [this](QWidget*, const QString&, const QString& text) { notices << text; };
        auto file = schedule::ProjectFile::createEmpty();
        file->project() = std::move(*test::sampleSchedule());
        file->project().reindex();
        window.openProject(std::move(file));
        window.show();
        QApplication::processEvents();
    }
    void TearDown() override { EXPECT_TRUE(notices.isEmpty()) << notices.join('\n').toStdString(); }

    TaskSheetModel& model() { return *window.sheetModel(); }
    std::string hostField(long id, const char* field) {
        return host.activeProject()->taskById(id)->getField(host.fieldNameToFieldConstant(field));
    }
    // Opens the cell's editor as a double click would.
    QWidget* editCell(int row, const QString& column) {
        const QModelIndex index = model().index(row, model().columnOf(column));
        window.sheet()->setCurrentIndex(index);
        window.sheet()->edit(index);
        return window.sheet()->indexWidget(index);
    }

    QStringList notices;
    host::BuiltinApplication host;
    HostWindow window{host};
};

TEST_F(SheetColumnsTest, CustomFieldsInsertedByNameAreEditedWithTheEditorOfTheirKind) {
    // By display name, by bare name, in any letter case; unknown names are refused.
    EXPECT_TRUE(window.insertColumn("Text1 - Trace", 2));
    EXPECT_TRUE(window.insertColumn("date3"));
    EXPECT_TRUE(window.insertColumn("Number2"));
    EXPECT_TRUE(window.insertColumn("Flag4"));
    EXPECT_TRUE(window.insertColumn("Duration2"));
    EXPECT_FALSE(window.insertColumn("Text99"));
    const QStringList shown = window.shownColumns();
    EXPECT_EQ(shown.mid(0, 3), (QStringList{"ID", "Name", "Text1"}));
    EXPECT_EQ(shown.mid(shown.size() - 4), (QStringList{"Date3", "Number2", "Flag4", "Duration2"}));

    // Row 4 is task 5, "Foundations".
    auto* text = qobject_cast<QLineEdit*>(editCell(4, "Text1"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->maxLength(), 255);
    text->setText("M7");
    window.commitOpenEditor();
    EXPECT_EQ(hostField(5, "Text1"), "M7");

    auto* date = qobject_cast<QDateTimeEdit*>(editCell(4, "Date3"));
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->calendarPopup());
    // No date yet: the calendar opens on today, and a date left as it opened stays empty.
    EXPECT_EQ(date->date(), QDate::currentDate());
    window.commitOpenEditor();
    EXPECT_EQ(hostField(5, "Date3"), "NA");
    date = qobject_cast<QDateTimeEdit*>(editCell(4, "Date3"));
    ASSERT_NE(date, nullptr);
    date->setDateTime(QDateTime(QDate(2026, 4, 17), QTime(17, 0)));
    window.commitOpenEditor();
    EXPECT_EQ(schedule::parseDateText(hostField(5, "Date3")), schedule::makeDateTime(2026, 4, 17, 17, 0));
    // Delete empties it again.
    date = qobject_cast<QDateTimeEdit*>(editCell(4, "Date3"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), QDate(2026, 4, 17));
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_EQ(date->text(), "NA");
    window.commitOpenEditor();
    EXPECT_EQ(hostField(5, "Date3"), "NA");

    auto* number = qobject_cast<QLineEdit*>(editCell(4, "Number2"));
    ASSERT_NE(number, nullptr);
    QTest::keyClicks(number, "12x.5");  // the letter is not taken
    EXPECT_EQ(number->text(), "12.5");
    window.commitOpenEditor();
    EXPECT_EQ(hostField(5, "Number2"), "12.5");

    auto* duration = qobject_cast<QLineEdit*>(editCell(4, "Duration2"));
    ASSERT_NE(duration, nullptr);
    duration->setText("3d");
    window.commitOpenEditor();
    EXPECT_EQ(hostField(5, "Duration2"), "3 days");

    // A flag is a check box, ticked in place.
    const QModelIndex flag = model().index(4, model().columnOf("Flag4"));
    EXPECT_TRUE(model().flags(flag) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model().flags(flag) & Qt::ItemIsEditable);
    EXPECT_EQ(flag.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    ASSERT_TRUE(model().setData(flag, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(hostField(5, "Flag4"), "Yes");
    EXPECT_EQ(model().index(4, model().columnOf("Flag4")).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // What the scheduler computes is shown, not typed.
    ASSERT_TRUE(window.insertColumn("Early Start"));
    EXPECT_FALSE(model().flags(model().index(4, model().columnOf("Early Start"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(window.isModified());
}

TEST_F(SheetColumnsTest, ColumnsMenuListsEveryFieldWithItsCustomNameToShowAndHide) {
    QMenu* menu = window.columnsMenu();
    emit menu->aboutToShow();
    QMenu* textGroup = nullptr;
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == "Text") textGroup = a->menu();
    ASSERT_NE(textGroup, nullptr);
    ASSERT_EQ(textGroup->actions().size(), 30);
    QAction* text1 = textGroup->actions().at(0);
    EXPECT_EQ(text1->text(), "Text1 - Trace");
    EXPECT_TRUE(text1->isChecked());  // it holds values, so it shows
    QAction* text2 = textGroup->actions().at(1);
    EXPECT_FALSE(text2->isChecked());
    text2->trigger();
    EXPECT_EQ(window.shownColumns().last(), "Text2");

    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->text() == "Duration" && a->isCheckable()) a->trigger();  // the shown Duration column
    EXPECT_FALSE(window.shownColumns().contains("Duration"));
    // ID and Name always show.
    EXPECT_FALSE(window.hideColumn("Name"));
    EXPECT_FALSE(window.hideColumn("ID"));

    // Dragging a header section reorders the layout; ID and Name stay in front.
    QHeaderView* header = window.sheet()->horizontalHeader();
    const int text2Column = model().columnOf("Text2");
    header->moveSection(header->visualIndex(text2Column), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.shownColumns().value(2) == "Text2"; }));
    EXPECT_EQ(window.shownColumns().mid(0, 2), (QStringList{"ID", "Name"}));
    for (int c = 0; c < header->count(); ++c) EXPECT_EQ(header->visualIndex(c), c);

    // A right click on a header offers to hide that column.
    const int start = model().columnOf("Start");
    const QPoint onStart(header->sectionViewportPosition(start) + 5, 5);
    emit header->customContextMenuRequested(onStart);
    QMenu* popup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) popup = m;
    ASSERT_NE(popup, nullptr);
    QAction* hide = nullptr;
    for (QAction* a : popup->actions())
        if (a->text() == "&Hide Column") hide = a;
    ASSERT_NE(hide, nullptr);
    hide->trigger();
    popup->close();
    EXPECT_FALSE(window.shownColumns().contains("Start"));

    window.resetColumns();
    EXPECT_TRUE(window.shownColumns().contains("Duration"));
    EXPECT_FALSE(window.shownColumns().contains("Text2"));
}

TEST_F(SheetColumnsTest, LayoutIsKeptPerFile) {
    QTemporaryDir dir;
    const QString first = dir.filePath("first.xml"), second = dir.filePath("second.xml");
    ASSERT_TRUE(window.saveAs(second));
    ASSERT_TRUE(window.saveAs(first));
    window.hideColumn("Predecessors");
    window.insertColumn("Number3", 2);
    window.sheet()->setColumnWidth(model().columnOf("Number3"), 140);

    // Another file has its own layout; the first is as it was left.
    ASSERT_TRUE(window.openFile(second));
    EXPECT_TRUE(window.shownColumns().contains("Predecessors"));
    EXPECT_FALSE(window.shownColumns().contains("Number3"));
    host::BuiltinApplication otherHost;
    HostWindow other(otherHost);
    ASSERT_TRUE(other.openFile(first));
    EXPECT_EQ(other.shownColumns().value(2), "Number3");
    EXPECT_FALSE(other.shownColumns().contains("Predecessors"));
    EXPECT_EQ(other.sheet()->columnWidth(other.sheetModel()->columnOf("Number3")), 140);
}

TEST_F(SheetColumnsTest, WhatACommandWritesShowsBesideTheNamesAndScrollsIntoView) {
    window.sheet()->horizontalScrollBar()->setValue(window.sheet()->horizontalScrollBar()->maximum());
    window.insertColumn("Text7");  // shown already, far right: it moves
    // A run: screen updating off, fields written task by task, on again.
    host.setScreenUpdating(false);
    for (long id : {2L, 3L, 5L}) {
        host.activeProject()->taskById(id)->setField(host.fieldNameToFieldConstant("Text7"), "A1");
        host.activeProject()->taskById(id)->setField(host.fieldNameToFieldConstant("Number4"), "-2");
    }
    host.setScreenUpdating(true);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QStringList beside = window.shownColumns().mid(2, 2);
        return beside.contains("Number4") && beside.contains("Text7");
    })) << window.shownColumns().join(',').toStdString();
    EXPECT_EQ(window.sheet()->horizontalScrollBar()->value(), 0);
    const int last = model().columnOf("Text7");
    EXPECT_LE(window.sheet()->columnViewportPosition(last) + window.sheet()->columnWidth(last),
              window.sheet()->viewport()->width());

    // The planner's own typing moves nothing.
    window.insertColumn("Text8");
    ASSERT_TRUE(model().setData(model().index(0, model().columnOf("Text8")), "mine", Qt::EditRole));
    QTest::qWait(200);
    EXPECT_EQ(window.shownColumns().last(), "Text8");
}

}  // namespace
}  // namespace nodrava::hostapp
