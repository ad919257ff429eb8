#include "WindowProbe.h"

#include "host/BuiltinHost.h"
#include "host/ErrorDescription.h"
#include "shell/Global.h"
#include "shell/Pointer.h"
#include "shell/SupportService.h"
#include "shell/diaError.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace nodrava::shell {
namespace {

using testing::WindowProbe;

// A support service that reaches the maker, keeping what it was sent.
struct ReachableSupport : SupportService {
    std::vector<std::string> submitted;
    bool fail = false;
    std::string CheckForUpdate(std::string_view, int, int, int) override { return "update-2.html"; }
    void SubmitError(std::string_view report) override {
        if (fail) throw std::runtime_error("offline");
        submitted.emplace_back(report);
    }
};

struct Details {
    QString line, desc, proc, mod, status;
    bool sendEnabled = false, inviteEnabled = false;
    Qt::CursorShape pointer = Qt::BlankCursor;
    bool closedBySend = false;
};

class ErrorReport : public ::testing::Test {
protected:
    void SetUp() override {
        app.newProject();
        setHostApplication(&app);
    }
    void TearDown() override {
        setHostApplication(nullptr);
        setSupportService(nullptr);
        SupportConnected = false;
        setMousePointer(Qt::ArrowCursor);
    }
    // Reports one error; `answer` acts on the dialog, then it is closed if still open.
    Details report(const std::function<void(diaError&)>& answer = {}) {
        Details d;
        WindowProbe probe;
        probe.on("diaError", [&](QDialog& w) {
            auto& e = static_cast<diaError&>(w);
            d = {e.lblLineNumber()->text(),
                 e.lblDesc()->text(),
                 e.lblProc()->text(),
                 e.lblMod()->text(),
                 e.lblStatusText()->text(),
                 e.btnSend()->isEnabled(),
                 e.lblReportError()->isEnabled(),
                 mousePointer()};
            if (answer) answer(e);
            d.closedBySend = e.result() == QDialog::Accepted;
        });
        ReportError("0", host::errorDescription(5, "Invalid procedure call"), "btnTraceOneWay_Click", "frmMain");
        return d;
    }
    host::BuiltinApplication app;
};

TEST_F(ErrorReport, ShowsWhereItFailedAndTheStatusText) {
    app.setStatusBar("Tracing 12 of 40");
    setMousePointer(Qt::WaitCursor);
    const Details d = report();
    EXPECT_EQ(d.line, "0");
    EXPECT_EQ(d.desc, "5-Invalid procedure call");
    EXPECT_EQ(d.proc, "btnTraceOneWay_Click");
    EXPECT_EQ(d.mod, "frmMain");
    EXPECT_EQ(d.status, "Tracing 12 of 40");
    EXPECT_EQ(d.pointer, Qt::ArrowCursor);
    EXPECT_EQ(mousePointer(), Qt::WaitCursor);
    // Not connected: the invitation is greyed and nothing can be sent.
    EXPECT_FALSE(d.sendEnabled);
    EXPECT_FALSE(d.inviteEnabled);
}

TEST_F(ErrorReport, SendBuildsTheReportTextAndCloses) {
    auto support = std::make_shared<ReachableSupport>();
    setSupportService(support);
    checkForUpdate();
    ASSERT_TRUE(SupportConnected);
    const Details d = report([](diaError& e) { e.btnSend()->click(); });
    EXPECT_TRUE(d.sendEnabled);
    EXPECT_TRUE(d.inviteEnabled);
    EXPECT_TRUE(d.closedBySend);
    ASSERT_EQ(support->submitted.size(), 1u);
    EXPECT_EQ(support->submitted[0],
              "Line: 0^Error: 5-Invalid procedure call^Procedure: btnTraceOneWay_Click^Module/Form: frmMain^Status: ^");
}

TEST_F(ErrorReport, AFailedSubmissionLeavesTheDialogOpen) {
    auto support = std::make_shared<ReachableSupport>();
    support->fail = true;
    setSupportService(support);
    SupportConnected = true;
    bool openAfterSend = false;
    report([&](diaError& e) {
        e.show();
        e.btnSend()->click();
        openAfterSend = e.isVisible();
        e.btnClose()->click();
    });
    EXPECT_TRUE(openAfterSend);
}

TEST_F(ErrorReport, ASecondReportShowsOnlyItsOwnDetails) {
    app.setStatusBar("first");
    report();
    app.setStatusBar("");
    Details second;
    WindowProbe probe;
    probe.on("diaError", [&](QDialog& w) {
        auto& e = static_cast<diaError&>(w);
        second.line = e.lblLineNumber()->text();
        second.status = e.lblStatusText()->text();
        second.proc = e.lblProc()->text();
        w.close();
    });
    ReportError("NA", "0-Link count changed. Close this project file without saving.", "RemoveLink", "frmMain");
    EXPECT_EQ(second.line, "NA");
    EXPECT_EQ(second.status, "");
    EXPECT_EQ(second.proc, "RemoveLink");
}

TEST_F(ErrorReport, DialogLayoutInTwips) {
    diaError e;
    EXPECT_EQ(e.windowTitle(), "Ostrivel Error");
    EXPECT_EQ(twipsGeometry(e).size(), QSizeF(5070, 3855));
    EXPECT_EQ(twipsGeometry(*e.btnSend()), TwipsRect(1080, 3360, 1215, 375));
    EXPECT_EQ(twipsGeometry(*e.btnClose()), TwipsRect(2760, 3360, 1215, 375));
    EXPECT_EQ(twipsGeometry(*e.lblDesc()), TwipsRect(1200, 480, 3495, 375));
    EXPECT_EQ(twipsGeometry(*e.lblLineNumber()), TwipsRect(1200, 240, 1095, 255));
    EXPECT_EQ(e.btnSend()->text(), "&Send Error");
}

TEST(LocalSupportService, IsNotConnectedAndKeepsReportsInItsFile) {
    LocalSupportService local;
    EXPECT_EQ(local.CheckForUpdate("Trevask Nodrava", 1, 0, 0), "Not Connected");
    setSupportService(nullptr);
    checkForUpdate();
    EXPECT_FALSE(SupportConnected);
    EXPECT_EQ(UpdateLocation, "");

    const auto file = LocalSupportService::reportFile();
    EXPECT_NE(file.string().find("trevask"), std::string::npos);
    std::filesystem::remove(file);
    local.SubmitError("Line: 1^Error: 6-Overflow^");
    local.SubmitError("Line: 2^");
    QFile kept(QString::fromStdString(file.string()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "Line: 1^Error: 6-Overflow^\nLine: 2^\n");
}

}  // namespace
}  // namespace nodrava::shell
