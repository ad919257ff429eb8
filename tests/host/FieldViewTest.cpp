// The walks' read paths on the built-in host: a field's text as a view and the
// linked tasks into a reused list give exactly what getField and the task
// lists give, for every kind of field.

#include "host/BuiltinHost.h"

#include "schedule/DateText.h"
#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"

#include <gtest/gtest.h>

using namespace nodrava;

namespace {

schedule::FieldId field(const char* name) { return schedule::findField(name)->id; }

TEST(FieldView, ReadsAsGetFieldDoesAndWritesReuseTheField) {
    schedule::setDatePattern("%m/%d/%Y");
    auto file = schedule::ProjectFile::createEmpty();
    schedule::Project& p = file->project();
    for (int i = 1; i <= 3; ++i) {
        schedule::Task t;
        t.uid = t.id = i;
        t.name = "Task " + std::to_string(i);
        t.outlineLevel = 1;
        t.duration = 480;
        p.tasks.push_back(t);
    }
    for (auto [from, to] : {std::pair{1, 3}, {2, 3}, {1, 2}}) {
        schedule::Link l;
        l.predecessorUid = from;
        l.successorUid = to;
        p.links.push_back(l);
    }
    host::BuiltinApplication app;
    app.openProject(std::move(file));
    app.calculateAll();
    host::HostTask& t = *app.activeProject()->taskById(3);

    const std::string longCode = ",E1,E2,E3,E4,E5,E6,E7,E8,E9,E10,E11,";
    const struct {
        const char* field;
        const char* value;  // written first; nullptr: left as it is
    } cases[] = {
        {"Text1", longCode.c_str()}, {"Text2", "A"},     {"Text3", nullptr},  {"Text4", ""},
        {"Outline Code1", "1.2"},    {"Number1", "2.5"}, {"Flag1", "Yes"},    {"Date1", "03/05/2024"},
        {"Duration1", "2d"},         {"Name", nullptr},  {"Finish", nullptr}, {"Total Slack", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const schedule::FieldId f = field(c.field);
        if (c.value) t.setField(f, c.value);
        std::string scratch;
        EXPECT_EQ(t.getFieldView(f, scratch), t.getField(f));
    }

    // A field written again and again (a code list growing by one code a row) reads back each time.
    const schedule::FieldId text5 = field("Text5");
    std::string grown = ",";
    for (int row = 1; row <= 40; ++row) {
        grown += "R" + std::to_string(row) + ",";
        t.setField(text5, grown);
        std::string scratch;
        ASSERT_EQ(t.getFieldView(text5, scratch), grown);
    }

    // Linked tasks into a list that already holds others.
    std::vector<host::HostTask*> into{&t, &t, &t, &t};
    t.predecessorTasksInto(into);
    EXPECT_EQ(into, t.predecessorTasks());
    EXPECT_EQ(into.size(), 2u);
    host::HostTask& first = *app.activeProject()->taskById(1);
    first.successorTasksInto(into);
    EXPECT_EQ(into, first.successorTasks());
    t.successorTasksInto(into);
    EXPECT_TRUE(into.empty());
}

}  // namespace
