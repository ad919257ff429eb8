#include "WindowProbe.h"

#include "SharedData.h"
#include "host/BuiltinHost.h"
#include "shell/Desktop.h"
#include "shell/DialogFrame.h"
#include "shell/Global.h"
#include "shell/Pointer.h"
#include "shell/frmMessage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nodrava::shell {
namespace {

using testing::WindowProbe;

// The window of one ShowMessage call, as it was when it opened.
struct Shown {
    TwipsRect window, label, button;
    Qt::Alignment alignment;
    bool wordWrap;
    QString caption, text;
};

Shown showAndCapture(const std::string& text, bool wordWrap) {
    Shown s;
    ScopedPresenter probe([&](QDialog& w) {
        auto& m = static_cast<frmMessage&>(w);
        s = {twipsGeometry(m),         twipsGeometry(*m.lblInfo()), twipsGeometry(*m.bntOK()),
             m.lblInfo()->alignment(), m.lblInfo()->wordWrap(),     m.windowTitle(),
             m.lblInfo()->text()};
        w.close();
    });
    ShowMessage(text, wordWrap);
    return s;
}

double lineHeight() { return twipsFromPixels(QFontMetrics(QApplication::font()).height()); }

TEST(ShowMessage, LaysOutLabelWindowAndButtonInTwips) {
    const std::string longText(40, 'x');
    const std::string longLine = longText + " " + longText + " " + longText;
    struct Case {
        std::string text;
        bool wordWrap;
        double labelWidth;  // < 0: wider than the design width, the window follows it
        bool centred;
        bool oneLine;
    } cases[] = {
        {"Done", false, 2500, true, true},
        {"Done", true, 5160, false, true},
        {longLine, false, -1, false, true},
        {longLine, true, 5160, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + (c.wordWrap ? " / wrap" : " / no wrap"));
        const Shown s = showAndCapture(c.text, c.wordWrap);
        if (c.labelWidth > 0) EXPECT_DOUBLE_EQ(s.label.width(), c.labelWidth);
        else EXPECT_GT(s.label.width(), 5160);
        // As wide as the label needs, or as the whole title needs, the label then in the middle.
        const double titleWidth = twipsFromPixels(titleBarWidth("Trevask Nodrava"));
        EXPECT_DOUBLE_EQ(s.window.width(), std::max(s.label.width() + 400, titleWidth));
        EXPECT_DOUBLE_EQ(s.label.left(), s.label.width() + 400 < titleWidth ? (titleWidth - s.label.width()) / 2 : 120);
        EXPECT_EQ(s.label.top(), 120);
        EXPECT_DOUBLE_EQ(s.window.height(), s.label.height() + 1400);
        EXPECT_EQ(bool(s.alignment & Qt::AlignHCenter), c.centred);
        if (c.oneLine) EXPECT_DOUBLE_EQ(s.label.height(), lineHeight());
        else EXPECT_GT(s.label.height(), lineHeight());
        EXPECT_DOUBLE_EQ(s.button.width(), 1215);
        EXPECT_DOUBLE_EQ(s.button.top(), s.window.height() - 2.75 * 375);
        EXPECT_DOUBLE_EQ(s.button.left(), s.window.width() / 2 - 1215.0 / 2);
        EXPECT_EQ(s.caption, "Trevask Nodrava");
    }
}

TEST(ShowMessage, BreaksOnlyAtTheTextsLineBreaks) {
    const Shown s = showAndCapture("First line\r\n\r\nSecond line\rthird", false);
    EXPECT_DOUBLE_EQ(s.label.height(), 4 * lineHeight());
    EXPECT_EQ(s.text, "First line\n\nSecond line\nthird");
}

TEST(CenterForm, PlacesTheWindowOnTheStoredCentre) {
    setFormCenter(10, 300, 20, 400);
    EXPECT_EQ(FormCenterTop, 10 * 20 + 300 * 20 / 2);
    EXPECT_EQ(FormCenterLeft, 20 * 20 + 400 * 20 / 2);
    const Shown s = showAndCapture("Done", false);
    EXPECT_DOUBLE_EQ(s.window.top(), FormCenterTop - s.window.height() / 2);
    EXPECT_DOUBLE_EQ(s.window.left(), FormCenterLeft - s.window.width() / 2);
    // A product beyond 32 bits is an overflow, and the centre stays as it was.
    EXPECT_THROW(setFormCenter(2e8, 10, 0, 10), host::HostError);
    EXPECT_EQ(FormCenterTop, 10 * 20 + 300 * 20 / 2);
    setFormCenter(0, 0, 0, 0);
}

TEST(ShowMessage, ShowsTheArrowAndGivesTheHourglassBack) {
    setMousePointer(Qt::WaitCursor);
    WindowProbe probe;
    ShowMessage("Working", false);
    ASSERT_EQ(probe.seen().size(), 1u);
    EXPECT_EQ(probe.seen()[0].pointer, Qt::ArrowCursor);
    EXPECT_EQ(mousePointer(), Qt::WaitCursor);
    setMousePointer(Qt::ArrowCursor);
}

// What the message window asked of the desktop.
struct DesktopLog {
    std::vector<QString> opened;
    int beeps = 0;
    DesktopHooks previous;
    DesktopLog() {
        previous = setDesktopHooks({[this](const QString& t) { opened.push_back(t); }, {}, [this] { ++beeps; }});
    }
    ~DesktopLog() { setDesktopHooks(previous); }
};

TEST(frmMessage, BeepsOnActivationAndOpensTheUpdatePageOnlyThroughOk) {
    UpdateLocation = "nodrava-update.html";
    struct Case {
        bool noticeActive;
        bool byOk;
        bool opens;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "notice " << c.noticeActive << ", by OK " << c.byOk);
        DesktopLog log;
        UpdateNoticeActive = c.noticeActive;
        QString textAfterClose = "unset";
        WindowProbe probe;
        probe.on("frmMessage", [&](QDialog& w) {
            auto& m = static_cast<frmMessage&>(w);
            if (c.byOk) m.bntOK()->click();
            else m.close();
            textAfterClose = m.lblInfo()->text();
        });
        ShowMessage("Update?", false);
        UpdateNoticeActive = false;
        EXPECT_EQ(log.beeps, 1);
        EXPECT_EQ(textAfterClose, "");
        if (c.opens) EXPECT_EQ(log.opened, std::vector<QString>{"https://www.trevask.example/nodrava-update.html"});
        else EXPECT_TRUE(log.opened.empty());
    }
    UpdateLocation.clear();
}

TEST(frmMessage, BeepsAgainWhenActivatedAnew) {
    DesktopLog log;
    WindowProbe probe;
    // A window opened over the message and closed again brings it back to the front.
    probe.on("frmMessage", [](QDialog& w) {
        QDialog over;
        over.setObjectName("over");
        present(over);
        w.close();
    });
    ShowMessage("Twice", false);
    EXPECT_EQ(log.beeps, 2);
}

TEST(frmMessage, BeepsWhenTheUserComesBackToIt) {
    DesktopLog log;
    WindowProbe probe;
    probe.on("frmMessage", [](QDialog& w) {
        w.show();
        w.activateWindow();
        QApplication::processEvents();
        QWidget other;
        other.show();
        other.activateWindow();
        QApplication::processEvents();
        w.activateWindow();
        QApplication::processEvents();
        w.close();
    });
    ShowMessage("Back", false);
    EXPECT_EQ(log.beeps, 2);
}

TEST(FieldNameFromDisplay, GivesTheNameBeforeTheFirstSeparator) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {{"Text1", "Text1"},
                 {"Text1 - Milestones", "Text1"},
                 {"Text1 - Stage - Two", "Text1"},
                 {"", ""},
                 {"Text1-Milestones", "Text1-Milestones"},
                 {"Baseline1 Finish - Target", "Baseline1 Finish"}};
    for (const auto& c : cases) EXPECT_EQ(FieldNameFromDisplay(c.text), c.name) << c.text;
}

TEST(FieldDisplayName, AddsTheCustomNameTheHostKnows) {
    SKIP_WITHOUT_SHARED_DATA();
    host::BuiltinApplication app;
    app.openFile(NODRAVA_SHARED_DIR "/data/mspdi/custom-field-aliases-msp2003.xml");
    setHostApplication(&app);
    EXPECT_EQ(FieldDisplayName("Text1"), "Text1 - Text1t");
    EXPECT_EQ(FieldNameFromDisplay(FieldDisplayName("Text1")), "Text1");
    EXPECT_EQ(FieldDisplayName("Duration"), "Duration");
    EXPECT_THROW(FieldDisplayName("No Such Field"), host::HostError);
    setHostApplication(nullptr);
    EXPECT_THROW(FieldDisplayName("Text1"), host::HostError);
}

TEST(FileExists, FilesAndFoldersButNothingElse) {
    QTemporaryDir dir;
    QFile file(dir.filePath("plan.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FileExists(file.fileName().toStdString()));
    EXPECT_TRUE(FileExists(dir.path().toStdString()));
    EXPECT_FALSE(FileExists(dir.filePath("missing.xml").toStdString()));
    EXPECT_TRUE(FileExists(dir.filePath("*.xml").toStdString()));
    EXPECT_FALSE(FileExists(dir.filePath("*.ini").toStdString()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(std::string("bad\0name", 8)));
}

}  // namespace
}  // namespace nodrava::shell
