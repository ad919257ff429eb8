// Gantt bars coloured by a field: one colour per trace code with a legend,
// stripes for several codes, and the diverging slack scale.
#include "hostapp/BarColouring.h"
#include "hostapp/GanttChart.h"
#include "hostapp/HostWindow.h"
#include "hostapp/TaskSheetModel.h"

#include "SampleSchedule.h"
#include "schedule/ProjectFile.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace nodrava::hostapp {
namespace {

TEST(BarColouring, ReadsCodesAndSlackDaysFromFieldTexts) {
    EXPECT_EQ(codesOf("A1"), QStringList{"A1"});
    EXPECT_EQ(codesOf(",A1,B2,"), (QStringList{"A1", "B2"}));
    EXPECT_EQ(codesOf(",A1,,A1,"), QStringList{"A1"});
    EXPECT_TRUE(codesOf("  ").isEmpty());
    struct Case {
        const char* text;
        std::optional<double> days;
    } cases[] = {
        {"-3", -3.0}, {"2.5", 2.5},         {"4 days", 4.0},    {"0 days", 0.0},
        {"+1", 1.0},  {"A1", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(slackDaysOf(c.text), c.days) << c.text;

    // Negative red, zero amber, positive blue, stronger further from zero.
    const QColor late = slackColour(-5), zero = slackColour(0), early = slackColour(5);
    EXPECT_GT(late.red(), late.blue());
    EXPECT_GT(early.blue(), early.red());
    EXPECT_GT(zero.red(), zero.blue());
    EXPECT_GT(zero.green(), late.green());
    EXPECT_LT(slackColour(-40).lightness(), late.lightness());
    EXPECT_LT(slackColour(40).lightness(), early.lightness());
}

class ChartColouring : public ::testing::Test {
protected:
    void SetUp() override {
        auto file = schedule::ProjectFile::createEmpty();
        file->project() = std::move(*test::sampleSchedule());
        file->project().reindex();
        window.openProject(std::move(file));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        text3 = host.fieldNameToFieldConstant("Text3");
        // Survey site (row 1) A1, Draw plans (row 2) B2, Foundations (row 4) both, as Append writes them.
        host.activeProject()->taskById(2)->setField(text3, "A1");
        host.activeProject()->taskById(3)->setField(text3, "B2");
        host.activeProject()->taskById(5)->setField(text3, ",A1,B2,");
        host.activeProject()->taskById(6)->setField(host.fieldNameToFieldConstant("Number1"), "-4");
        QTest::qWait(150);
    }
    // Whether the chart paints the colour somewhere on the row's centre line.
    bool rowShows(int row, const QColor& colour) {
        const QImage image = window.chart()->viewport()->grab().toImage();
        const int y = window.sheet()->rowViewportPosition(row) + window.sheet()->rowHeight(row) / 2;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
        return false;
    }

    host::BuiltinApplication host;
    HostWindow window{host};
    schedule::FieldId text3 = 0;
};

TEST_F(ChartColouring, EachTraceCodeHasItsColourAndTheLegendListsThem) {
    // The View menu offers the fields that hold values, by display name.
    emit window.colourMenu()->aboutToShow();
    QAction* byText3 = nullptr;
    for (QAction* a : window.colourMenu()->actions())
        if (a->menu() && a->text() == "&Trace Codes in")
            for (QAction* f : a->menu()->actions())
                if (f->text() == "Text3") byText3 = f;
    ASSERT_NE(byText3, nullptr);
    byText3->trigger();
    GanttChart* chart = window.chart();
    EXPECT_EQ(chart->colouring().mode, BarColouring::ByCode);
    EXPECT_EQ(chart->legendCodes(), (QStringList{"A1", "B2"}));

    const auto a1 = chart->barColours(1), b2 = chart->barColours(2), both = chart->barColours(4);
    ASSERT_EQ(a1.size(), 1u);
    ASSERT_EQ(b2.size(), 1u);
    EXPECT_NE(a1[0], b2[0]);
    EXPECT_EQ(both, (std::vector<QColor>{a1[0], b2[0]}));  // one stripe per code
    // And on screen: the painted bars carry those colours.
    QApplication::processEvents();
    EXPECT_TRUE(rowShows(1, a1[0]));
    EXPECT_FALSE(rowShows(1, b2[0]));
    EXPECT_TRUE(rowShows(2, b2[0]));
    // A task without a code is drawn neutral, unlike either code.
    EXPECT_NE(chart->barColours(5)[0], a1[0]);

    // A new code written by a later run joins the legend.
    host.activeProject()->taskById(6)->setField(text3, "C3");
    QTest::qWait(150);
    EXPECT_EQ(chart->legendCodes(), (QStringList{"A1", "B2", "C3"}));
}

TEST_F(ChartColouring, SlackColoursFollowTheDivergingScale) {
    window.chart()->setColouring({BarColouring::BySlack, host.fieldNameToFieldConstant("Number1")});
    EXPECT_EQ(window.chart()->barColours(5)[0], slackColour(-4));
    window.chart()->setColouring({});
    const QColor plain = window.chart()->barColours(1)[0];
    EXPECT_TRUE(plain == GanttChart::barColor() || plain == GanttChart::criticalColor());
}

}  // namespace
}  // namespace nodrava::hostapp
