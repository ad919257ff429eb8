#pragma once
// The critical-path scheduler of the built-in host: forward and backward pass
// over working-time calendars, constraints, deadlines, actuals and summary
// roll-up, and the loop test that refuses a link closing a cycle.

#include "schedule/Model.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nodrava::schedule {

struct ScheduleReport {
    // Human-readable notes: links left out of the network, loops found in the file.
    std::vector<std::string> warnings;
    // Each loop that came in through the file, as the UIDs of its tasks.
    std::vector<std::vector<int>> loops;
};

// How constraints act. The files' own HonorConstraints flag is not trusted (the
// planning tools save 0 whatever the user chose), so the host decides.
struct SchedulerOptions {
    // On: a start-/finish-no-later-than constraint earlier than the logic pulls the
    // task back, and must-start/finish-on dates beat the links.
    bool honorConstraints = true;
};

class Scheduler {
public:
    explicit Scheduler(Project& project, SchedulerOptions options = {});
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Recalculation: writes start, finish, early and late dates, total and free
    // slack (working minutes) and the critical flag of every task, and the
    // project finish. After link changes alone (or edits of task fields) only the
    // tasks they can move are recomputed. Throws ScheduleError (Calendar.h) for a
    // duration, lag or date out of range.
    ScheduleReport recalculate();
    // The same, trusting that the tasks named by taskChanged (and the links
    // reported) since the last recalculation are all that changed, so that
    // the tasks are not searched for edits.
    ScheduleReport recalculateReported();
    // The host changed this task's own data (a constraint, deadline, duration...).
    void taskChanged(int uid);

    // What a recalculation would report about the network (loops that came in
    // through the file, links into other projects), without calculating.
    ScheduleReport networkReport();

    // Why a link predecessor -> successor may not be added (it would close a loop,
    // link a task to itself, or link a summary with one of its own subtasks);
    // nullopt when it may.
    std::optional<std::string> refuseLink(int predecessorUid, int successorUid);
    // Every task P for which refuseLink(P, successorUid) refuses, all at once,
    // as indexes into Project::tasks in row order: the tasks it reaches, its
    // summaries and subtasks, itself, and the tasks that cannot be linked at
    // all. Empty for a UID of no task. Into `rows`, whose room a caller asking
    // again reuses.
    void refusedPredecessors(int successorUid, std::vector<int>& rows);

    // The host tells the scheduler about every change to the network so that it
    // can keep its own indexes current without rescanning the project.
    void linkAdded(const Link& link);
    void linkRemoved(const Link& link);
    // Tasks were added, removed, moved or re-outlined: rebuild everything.
    void networkChanged();
    // Anything about the tasks may have changed (a calendar's hours, project
    // options): the next recalculation runs every task, on the network as it is.
    void tasksChanged();

    // Lets go of the network and the passes' tables (for a large schedule more
    // than the tasks' own records) when no calculation is expected for a while,
    // e.g. before a save that ends the work. Whatever asks next builds them
    // again, with the same results.
    void releaseWork();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nodrava::schedule
