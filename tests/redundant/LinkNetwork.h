#pragma once
// A schedule built in memory for the link tests: tasks of one day each in rows
// 1..n (some of them summaries over the rows below), links by ID with type and
// lag, opened in the built-in host and calculated.

#include "host/BuiltinHost.h"
#include "schedule/DateText.h"
#include "schedule/ProjectFile.h"

#include <memory>
#include <string>
#include <vector>

namespace nodrava::testing {

struct NetLink {
    int from, to;
    schedule::LinkType type = schedule::LinkType::FS;
    long lagMinutes = 0;
};

struct NetTask {
    int level = 1;
    bool summary = false;
    long duration = 480;
};

// Tasks get UID = ID; all start on Monday 4 March 2024 before links push them.
inline std::unique_ptr<schedule::ProjectFile> linkNetwork(const std::vector<NetTask>& tasks,
                                                          const std::vector<NetLink>& links) {
    auto file = schedule::ProjectFile::createEmpty();
    schedule::Project& p = file->project();
    p.name = "Links.xml";
    p.startDate = schedule::makeDateTime(2024, 3, 4, 8);
    p.tasks.resize(1);  // the project summary row
    p.tasks[0].uid = 0;
    p.tasks[0].id = 0;
    p.tasks[0].summary = true;
    p.tasks[0].outlineLevel = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        schedule::Task t;
        t.uid = static_cast<int>(i + 1);
        t.id = static_cast<int>(i + 1);
        t.name = "Task " + std::to_string(i + 1);
        t.outlineLevel = tasks[i].level;
        t.summary = tasks[i].summary;
        t.duration = tasks[i].summary ? 0 : tasks[i].duration;
        t.start = p.startDate;
        t.finish = schedule::makeDateTime(2024, 3, 4, 17);
        p.tasks.push_back(t);
    }
    for (const NetLink& n : links) {
        schedule::Link l;
        l.predecessorUid = n.from;
        l.successorUid = n.to;
        l.type = n.type;
        l.linkLag = n.lagMinutes * 10;
        p.links.push_back(l);
    }
    p.reindex();
    return file;
}

inline std::unique_ptr<schedule::ProjectFile> linkNetwork(int n, const std::vector<NetLink>& links) {
    return linkNetwork(std::vector<NetTask>(static_cast<size_t>(n)), links);
}

}  // namespace nodrava::testing
