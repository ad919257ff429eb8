// Recalculation after small changes: the tasks whose own data changed and the
// links added or removed seed both passes, which stop where dates hold.

#include "schedule/SchedulerState.h"

#include <algorithm>
#include <functional>

namespace nodrava::schedule {

using namespace scheduler_state;

void Scheduler::Impl::touch(int v) {
    if (!touchMark[static_cast<size_t>(v)]) {
        touchMark[static_cast<size_t>(v)] = 1;
        touchedNodes.push_back(v);
    }
}

void Scheduler::Impl::markRewrite(int ti) {
    if (!rewriteMark[static_cast<size_t>(ti)]) {
        rewriteMark[static_cast<size_t>(ti)] = 1;
        rewriteTasks.push_back(ti);
    }
}

void Scheduler::Impl::clearScratch() {
    for (int v : touchedNodes) touchMark[static_cast<size_t>(v)] = 0;
    for (int ti : rewriteTasks) rewriteMark[static_cast<size_t>(ti)] = 0;
    touchedNodes.clear();
    rewriteTasks.clear();
    movedFwd.clear();
}

// Recomputes only the nodes reached from the seeds, in topological order,
// stopping wherever a node's dates come out unchanged. The passes walk the
// order from the first seed on and skip unmarked nodes, so even a change
// that moves every node costs no more than a full pass.
bool Scheduler::Impl::runIncremental() {
    if (anyAlap || loopsPresent || !net.orderValid()) return false;
    const auto& order = net.order();
    const auto& pos = net.positions();
    const size_t nodes = es.size();
    // A run that stopped half-way (a changed project finish, a bad date)
    // left marks behind, perhaps for a network rebuilt since: start afresh.
    if (scratchDirty || fwdMark.size() != nodes || rewriteMark.size() != p.tasks.size()) {
        fwdMark.assign(nodes, 0);
        bwdMark.assign(nodes, 0);
        touchMark.assign(nodes, 0);
        rewriteMark.assign(p.tasks.size(), 0);
        touchedNodes.clear();
        rewriteTasks.clear();
        movedFwd.clear();
    }
    scratchDirty = true;

    size_t pending = 0, k = order.size();
    for (int v : seedsFwd)
        if (!fwdMark[static_cast<size_t>(v)]) {
            fwdMark[static_cast<size_t>(v)] = 1;
            ++pending;
            k = std::min(k, static_cast<size_t>(pos[static_cast<size_t>(v)]));
        }
    for (; pending > 0 && k < order.size(); ++k) {
        const int v = order[k];
        const auto vi = static_cast<size_t>(v);
        if (!fwdMark[vi]) continue;
        fwdMark[vi] = 0;
        --pending;
        const DateTime oldS = es[vi], oldF = ef[vi];
        withTask(v, [&] { forwardNode(v); });
        if (es[vi] == oldS && ef[vi] == oldF) continue;
        touch(v);
        movedFwd.push_back(v);
        for (const CpmAdj& a : net.outAdj[vi]) {
            const auto w = static_cast<size_t>(a.node);
            if (!a.ok || fwdMark[w]) continue;
            fwdMark[w] = 1;
            ++pending;
        }
    }
    const DateTime newPf = projectFinish();
    if (newPf != pf) return false;  // every open end moves: a full backward pass is due

    pending = 0;
    size_t hi = 0;
    auto pushB = [&](int v) {
        const auto vi = static_cast<size_t>(v);
        if (bwdMark[vi]) return;
        bwdMark[vi] = 1;
        ++pending;
        hi = std::max(hi, static_cast<size_t>(pos[vi]) + 1);
    };
    for (int v : seedsBwd) pushB(v);
    for (int v : movedFwd) {
        pushB(v);
        // Start links out of a summary follow whichever subtask starts first.
        for (const CpmAdj& a : net.outAdj[static_cast<size_t>(v)])
            if (a.structural)
                for (const CpmAdj& b : net.inAdj[static_cast<size_t>(a.node)])
                    if (b.structural) pushB(b.node);
    }
    for (k = hi; pending > 0 && k-- > 0;) {
        const int v = order[k];
        const auto vi = static_cast<size_t>(v);
        if (!bwdMark[vi]) continue;
        bwdMark[vi] = 0;
        --pending;
        const DateTime oldS = ls[vi], oldF = lf[vi], oldCf = capF[vi], oldCs = capS[vi];
        withTask(v, [&] { backwardNode(v); });
        if (ls[vi] == oldS && lf[vi] == oldF && capF[vi] == oldCf && capS[vi] == oldCs) continue;
        touch(v);
        // Predecessors, and subtasks, which read the bounds of their summary's finish node.
        for (const CpmAdj& a : net.inAdj[vi])
            if (a.ok) pushB(a.node);
    }
    // Results: the tasks whose dates moved or whose own data changed, their
    // predecessors (free slack) and the summaries above them.
    for (int v : seedsFwd) touch(v);
    for (int v : seedsBwd) touch(v);
    for (int v : touchedNodes) {
        const int ti = net.taskOf[static_cast<size_t>(v)];
        markRewrite(ti);
        // Free slack of a predecessor reads the successor's dates (a summary's
        // through its finish node, its links end at its start node).
        for (const int node : {v, net.startNode[static_cast<size_t>(ti)]})
            for (const CpmAdj& a : net.inAdj[static_cast<size_t>(node)])
                if (!a.structural) markRewrite(net.taskOf[static_cast<size_t>(a.node)]);
    }
    for (int v : touchedNodes) withTask(v, [&] { cacheWork(static_cast<size_t>(v)); });
    for (size_t r = 0; r < rewriteTasks.size(); ++r)
        for (int a = net.parent[static_cast<size_t>(rewriteTasks[r])]; a >= 0 && !rewriteMark[static_cast<size_t>(a)];
             a = net.parent[static_cast<size_t>(a)])
            markRewrite(a);
    // Leaves first, then summaries from the deepest up (a subtask's index is
    // above its summary's), as their dates roll up.
    std::sort(rewriteTasks.begin(), rewriteTasks.end(), std::greater<>());
    for (int ti : rewriteTasks) {
        const auto t = static_cast<size_t>(ti);
        if (net.startNode[t] >= 0 && net.kind[static_cast<size_t>(net.startNode[t])] == NodeKind::Leaf)
            withTask(net.startNode[t], [&] { writeLeaf(t); });
    }
    for (int ti : rewriteTasks) {
        const auto t = static_cast<size_t>(ti);
        if (net.startNode[t] >= 0 && net.kind[static_cast<size_t>(net.startNode[t])] != NodeKind::Leaf) writeSummary(t);
    }
    // The project finish is unchanged (checked above), so is the file's.
    clearScratch();
    scratchDirty = false;
    return true;
}

// Takes in what changed on one task since the last run; false when the
// change needs a rebuild of the network.
bool Scheduler::Impl::noteTask(size_t ti) {
    const Task& t = p.tasks[ti];
    if (t.uid != shape.outline[ti].first || outlineKey(t) != shape.outline[ti].second) return false;
    if (sameInputs(t, inputs[ti])) return true;
    const TaskInputs now = inputsOf(t);
    if (now.calendarUid != inputs[ti].calendarUid || now.durationFormat != inputs[ti].durationFormat) return false;
    inputs[ti] = now;
    tflags[ti] = flagsOf(t);
    if (net.startNode[ti] < 0) return true;
    const auto sn = static_cast<size_t>(net.startNode[ti]);
    doneLeaf[sn] = net.kind[sn] == NodeKind::Leaf && (tflags[ti] & kDone);
    readDuration(ti);
    computeLagsFrom(net.finishNode[ti]);
    if (t.constraintType == ConstraintType::AsLateAsPossible) anyAlap = true;
    seedsFwd.push_back(net.startNode[ti]);
    seedsBwd.push_back(net.finishNode[ti]);
    return true;
}

}  // namespace nodrava::schedule
