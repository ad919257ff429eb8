#include "GraphHost.h"
#include "command/ConsoleUi.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

TEST(ConsoleUi, ProgressFromTheStatusText) {
    const struct {
        const char* status;
        double progress;
    } cases[] = {{"Trace backward item 1 of 4 (1:2)", 0.125},
                 {"Trace forward item 2 of 5 (3:17)", (1 + 3.0 / 17) / 5},
                 {"Trace backward item 4 of 4 (9:9)", 1.0},
                 {"Trace back Item 2 of 4", -1},
                 {"Releasing Major Events", -1},
                 {"", -1},
                 {"Trace backward item 0 of 4 (1:1)", -1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(command::ConsoleUi::progressOf(c.status), c.progress) << c.status;
}

TEST(ConsoleUi, LinesOnAStreamAndABarOnlyOnATerminal) {
    GraphHost host(1);
    host.setStatusBar("Trace backward item 1 of 2 (1:1)");
    for (bool terminal : {false, true}) {
        std::ostringstream err;
        {
            command::ConsoleUi ui(host, err, terminal);
            ui.doEvents();
            ui.showMessage("Process Complete", false);
            ui.reportError("4", "6-Overflow", "btnTraceOneWay_Click", "frmMain");
            EXPECT_EQ(ui.errorCount(), 1);
        }
        const std::string out = err.str();
        EXPECT_NE(out.find("Process Complete\n"), std::string::npos);
        EXPECT_NE(out.find("error in btnTraceOneWay_Click (frmMain, line 4): 6-Overflow\n"), std::string::npos);
        EXPECT_EQ(
            out.find("[###############...............]  50% Trace backward item 1 of 2 (1:1)") != std::string::npos,
            terminal);
        EXPECT_EQ(out.find('\r') != std::string::npos, terminal);
    }
}

}  // namespace
