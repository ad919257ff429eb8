// The change notices a walk causes: many writes while screen updating is off
// stand for one data notice, so a window that listens is not woken per task.

#include "host/BuiltinHost.h"

#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"

#include <gtest/gtest.h>

using namespace nodrava;
using host::HostChange;
namespace F = schedule::FieldIds;

namespace {

std::unique_ptr<schedule::ProjectFile> chain(int tasks) {
    auto file = schedule::ProjectFile::createEmpty();
    schedule::Project& p = file->project();
    for (int i = 1; i <= tasks; ++i) {
        schedule::Task t;
        t.uid = t.id = i;
        t.name = "T" + std::to_string(i);
        t.outlineLevel = 1;
        t.duration = 480;
        p.tasks.push_back(t);
    }
    p.reindex();
    return file;
}

TEST(QuietNotices, WritesWhileScreenUpdatingIsOffGiveOneDataNoticeUntilItComesBackOn) {
    host::BuiltinApplication app;
    app.openProject(chain(3));
    std::vector<HostChange> seen;
    app.addListener([&](HostChange c) { seen.push_back(c); });
    auto write = [&](long id, const char* v) { app.activeProject()->taskById(id)->setField(F::Text1, v); };

    write(1, "a");
    write(2, "b");
    EXPECT_EQ(seen, (std::vector<HostChange>{HostChange::Data, HostChange::Data}));  // shown: every write

    seen.clear();
    app.setScreenUpdating(false);
    write(1, "c");
    app.setStatusBar("Trace back Item 1 of 1");
    write(2, "d");
    write(3, "e");
    // A view change in between is told, and the next write is told again after it.
    app.filterApply("All Tasks");
    write(3, "f");
    write(1, "g");
    app.setScreenUpdating(true);
    write(2, "h");
    EXPECT_EQ(seen, (std::vector<HostChange>{HostChange::Data, HostChange::StatusBar, HostChange::View,
                                             HostChange::Data, HostChange::Data, HostChange::Data}));
    EXPECT_EQ(app.activeProject()->taskById(1)->getField(F::Text1), "g");

    // The next quiet stretch starts afresh.
    seen.clear();
    app.setScreenUpdating(false);
    write(3, "i");
    write(3, "j");
    EXPECT_EQ(seen, (std::vector<HostChange>{HostChange::Data}));
}

}  // namespace
