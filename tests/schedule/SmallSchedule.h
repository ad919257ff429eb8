#pragma once
// A small schedule built by hand: the project summary row, two summaries with
// subtasks, a blank row and a loose task, on working days of 480 minutes.

#include "schedule/Model.h"

#include <string>

namespace nodrava::testing {

using schedule::makeDateTime;

inline schedule::Task makeTask(int uid, std::string name, int level, bool summary, int finishDay) {
    schedule::Task t;
    t.uid = uid;
    t.name = std::move(name);
    t.outlineLevel = level;
    t.summary = summary;
    t.start = makeDateTime(2024, 3, finishDay, 8);
    t.finish = makeDateTime(2024, 3, finishDay, 17);
    t.duration = 480;
    return t;
}

// Rows (ID: name, level, finish day in March 2024):
//   1 Design (summary)   2  Sketch, 5      3  Review, 3
//   4 (blank)
//   5 Build (summary)    6  Frame, 1
//   7 Handover, 2
inline schedule::Project smallSchedule() {
    schedule::Project p;
    p.name = "Small.xml";
    schedule::Task root;
    root.uid = 0;
    root.id = 0;
    root.summary = true;
    root.outlineLevel = 0;
    p.tasks.push_back(root);
    p.tasks.push_back(makeTask(10, "Design", 1, true, 5));
    p.tasks.push_back(makeTask(11, "Sketch", 2, false, 5));
    p.tasks.push_back(makeTask(12, "Review", 2, false, 3));
    schedule::Task blank;
    blank.uid = 13;
    blank.isNull = true;
    blank.outlineLevel = 0;
    p.tasks.push_back(blank);
    p.tasks.push_back(makeTask(14, "Build", 1, true, 1));
    p.tasks.push_back(makeTask(15, "Frame", 2, false, 1));
    p.tasks.push_back(makeTask(16, "Handover", 1, false, 2));
    for (size_t i = 0; i < p.tasks.size(); ++i) p.tasks[i].id = static_cast<int>(i);
    p.reindex();
    return p;
}

}  // namespace nodrava::testing
