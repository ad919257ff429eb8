// The trace frame of the main window, offscreen with its real widgets and the
// built-in host on the example schedule.

#include "WindowProbe.h"

#include "app/frmMain.h"
#include "host/BuiltinHost.h"
#include "profiles/ProfileData.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace nodrava {
namespace {

using testing::WindowProbe;

class TraceFrame : public ::testing::Test {
protected:
    void SetUp() override {
        app.openFile(NODRAVA_SOURCE_DIR "/examples/office-building.xml");
        auto& p = profiles::CurrentProfile();
        p.cbEndingField("Text1");
        p.cbTraceField("Text2");
        p.cbDurationField("Text4");
        p.cbTargetDate("Date1");
        p.cbSecondaryField("Text3");
        p.Save();  // the main window loads its profile from the store
    }
    // Runs `body` while the main window is shown; messages are recorded and closed.
    void withMainWindow(const std::function<void(app::frmMain&)>& body) {
        probe.on("frmMain", [&](QDialog& w) {
            body(static_cast<app::frmMain&>(w));
            w.close();
        });
        app::frmMain main(app);
        shell::present(main);
    }
    std::vector<std::string> rows(app::frmMain& m, int column = 0) {
        std::vector<std::string> out;
        for (int i = 0; i < m.lstView()->topLevelItemCount(); ++i)
            out.push_back(m.lstView()->topLevelItem(i)->text(column).toStdString());
        return out;
    }
    void add(app::frmMain& m, const char* id, const char* code) {
        m.fldID()->setText(id);
        m.fldMilestone()->setText(code);
        m.btnAdd()->click();
    }
    std::string text(long id, const char* field) {
        return app.activeProject()->taskById(id)->getField(app.fieldNameToFieldConstant(field));
    }

    host::BuiltinApplication app;
    WindowProbe probe;
};

TEST_F(TraceFrame, AddAndDeleteKeepTheListInFinishOrder) {
    withMainWindow([&](app::frmMain& m) {
        EXPECT_EQ(m.tbCount()->text(), "0 items to trace backward");
        add(m, "94", "Z");
        add(m, "12", "B");
        add(m, "45", "C");
        EXPECT_EQ(rows(m), (std::vector<std::string>{"12", "45", "94"}));
        EXPECT_EQ(rows(m, 1), (std::vector<std::string>{"B", "C", "Z"}));
        EXPECT_EQ(m.tbCount()->text(), "3 items to trace backward");
        EXPECT_TRUE(m.fldID()->text().isEmpty());

        add(m, "999", "X");
        EXPECT_EQ(m.fldID()->text(), "999");
        EXPECT_EQ(m.fldMilestone()->text(), "X");

        EXPECT_FALSE(m.btnDelete()->isEnabled());
        QTreeWidget* list = m.lstView();
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(2)->setSelected(true);
        emit list->itemClicked(list->topLevelItem(2), 0);
        ASSERT_TRUE(m.btnDelete()->isEnabled());
        m.btnDelete()->click();
        EXPECT_EQ(rows(m), std::vector<std::string>{"45"});
        EXPECT_FALSE(m.btnDelete()->isEnabled());
        EXPECT_EQ(m.tbCount()->text(), "1 items to trace backward");
    });
    EXPECT_EQ(probe.messages(), std::vector<QString>{"ID not found"});
}

TEST_F(TraceFrame, DirectionOptionsAndTheTwoExclusiveBoxes) {
    withMainWindow([&](app::frmMain& m) {
        m.optTraceForward()->click();
        EXPECT_EQ(m.btnTraceOneWay()->text(), "Run Trace Forward");
        EXPECT_EQ(m.tbCount()->text(), "0 items to trace forward");
        EXPECT_EQ(m.fldID()->toolTip(), "ID of the field that you want to trace forward.");
        EXPECT_FALSE(m.chkTotalSlackTrace()->isEnabled());
        m.optTraceBackward()->click();
        EXPECT_TRUE(m.chkTotalSlackTrace()->isEnabled());

        m.chkAppend()->click();
        EXPECT_FALSE(m.chkTotalSlackTrace()->isEnabled());
        m.optTraceForward()->click();
        m.optTraceBackward()->click();
        EXPECT_FALSE(m.chkTotalSlackTrace()->isEnabled());
        m.chkAppend()->click();
        EXPECT_TRUE(m.chkTotalSlackTrace()->isEnabled());

        m.chkTotalSlackTrace()->click();
        EXPECT_TRUE(m.chkTotalSlackTrace()->isChecked());
        EXPECT_FALSE(m.chkAppend()->isEnabled());
        EXPECT_FALSE(m.chkAppend()->isChecked());
        m.chkTotalSlackTrace()->click();
        EXPECT_TRUE(m.chkAppend()->isEnabled());
    });
}

TEST_F(TraceFrame, RetrieveThenRunWritesTheCodesAndLocksTraceBetween) {
    withMainWindow([&](app::frmMain& m) {
        m.btnRetrieve()->click();
        ASSERT_EQ(rows(m).size(), 8u);
        EXPECT_EQ(rows(m, 1).front(), "M01");
        EXPECT_EQ(m.tbCount()->text(), "8 items to trace backward");
        m.chkTotalSlackTrace()->click();
        m.btnTraceOneWay()->click();
        EXPECT_TRUE(m.isEnabled());
        EXPECT_FALSE(m.startID()->isEnabled());
        EXPECT_FALSE(m.endID()->isEnabled());
    });
    EXPECT_EQ(probe.messages(), std::vector<QString>{"Process Complete"});
    EXPECT_EQ(text(94, "Text3"), "M08");  // the last event reaches itself
    EXPECT_FALSE(text(93, "Text4").empty());
    EXPECT_EQ(app.calculation(), -1);
}

TEST_F(TraceFrame, UnknownEndingFieldIsReportedNotFatal) {
    profiles::CurrentProfile().cbEndingField("Text77");
    profiles::CurrentProfile().Save();
    withMainWindow([&](app::frmMain& m) {
        m.btnRetrieve()->click();
        EXPECT_EQ(m.lstView()->topLevelItemCount(), 0);
    });
    const auto names = probe.names();
    EXPECT_NE(std::find(names.begin(), names.end(), "diaError"), names.end());
}

}  // namespace
}  // namespace nodrava
