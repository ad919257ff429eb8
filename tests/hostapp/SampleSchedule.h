#pragma once
// A small schedule built by hand: two summaries, a blank row, a milestone,
// links of two types and a custom text field, scheduled by the host's engine.

#include "schedule/FieldTable.h"
#include "schedule/Model.h"
#include "schedule/Scheduler.h"

#include <memory>

namespace nodrava::hostapp::test {

inline std::unique_ptr<schedule::Project> sampleSchedule() {
    using namespace schedule;
    auto p = std::make_unique<Project>();
    p->name = "Sample.xml";
    p->startDate = makeDateTime(2026, 3, 2, 8, 0);
    auto add = [&](int uid, const char* name, int level, std::int64_t days, bool summary = false) {
        Task t;
        t.uid = uid;
        t.id = static_cast<int>(p->tasks.size());
        t.name = name;
        t.outlineLevel = level;
        t.summary = summary;
        t.duration = days * 480;
        t.milestone = !summary && days == 0;
        p->tasks.push_back(t);
    };
    add(0, "Sample", 0, 0, true);
    add(1, "Design", 1, 0, true);
    add(2, "Survey site", 2, 3);
    add(3, "Draw plans", 2, 5);
    add(4, "Build", 1, 0, true);
    add(5, "Foundations", 2, 4);
    add(6, "Walls", 2, 6);
    Task blank;
    blank.uid = 7;
    blank.id = static_cast<int>(p->tasks.size());
    blank.isNull = true;
    p->tasks.push_back(blank);
    add(8, "Handover", 1, 0);
    p->tasks[2].setCustomValue(FieldIds::Text1, "A1");
    p->tasks[6].setCustomValue(FieldIds::Text1, "B2");
    p->fieldDefinitions.push_back({FieldIds::Text1, "Text1", "Trace", ""});
    auto link = [&](int from, int to, LinkType type, std::int64_t lagTenths = 0) {
        Link l;
        l.predecessorUid = from;
        l.successorUid = to;
        l.type = type;
        l.linkLag = lagTenths;
        p->links.push_back(l);
    };
    link(2, 3, LinkType::FS);
    link(3, 5, LinkType::FS, 9600);  // +2 days
    link(5, 6, LinkType::SS);
    link(6, 8, LinkType::FS);
    p->reindex();
    Scheduler(*p).recalculate();
    return p;
}

}  // namespace nodrava::hostapp::test
