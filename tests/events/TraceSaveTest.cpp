// A trace saved into a file of a recent version, whose tasks keep their custom
// values after the commitment type: the new trace codes join those values.

#include "EventsFixture.h"
#include "SharedData.h"
#include "tracerun/TraceRun.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <cstdio>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

TEST(TraceSave, NewCustomValuesJoinTheTasksOwnRun) {
    SKIP_WITHOUT_SHARED_DATA();
    EventsFixture f(sharedSchedule("custom-date1-10-msp2019.xml"));
    f.state.TraceFieldName = "Text2";
    f.state.optTraceForward = true;
    for (int id = 1; id <= 10; ++id)
        f.state.lstView.push_back({std::to_string(id), "T" + std::to_string(id), "1/1/2026"});
    tracerun::btnTraceOneWay_Click(f.ctx);
    ASSERT_TRUE(f.ui.errors.empty());
    const std::string out = ::testing::TempDir() + "/trace-save-" + std::to_string(::getpid()) + ".xml";
    f.app.saveFile(out);

    pugi::xml_document d;
    ASSERT_TRUE(d.load_file(out.c_str()));
    std::remove(out.c_str());
    const std::string text2 = std::to_string(f.field("Text2"));
    int traced = 0, withOthers = 0;
    for (pugi::xml_node t : d.child("Project").child("Tasks").children("Task")) {
        // One unbroken run of ExtendedAttribute elements.
        int runs = 0, values = 0;
        bool inRun = false, hasCode = false;
        for (pugi::xml_node c : t.children()) {
            const bool ea = std::string(c.name()) == "ExtendedAttribute";
            if (ea && !inRun) ++runs;
            inRun = ea;
            if (!ea) continue;
            ++values;
            hasCode = hasCode || c.child_value("FieldID") == text2;
        }
        EXPECT_LE(runs, 1) << "task UID " << t.child_value("UID");
        if (hasCode) ++traced;
        if (hasCode && values > 1) ++withOthers;
    }
    EXPECT_EQ(traced, 10);
    EXPECT_GT(withOthers, 0);  // the file's own values were there to join
}

}  // namespace
