#include "schedule/CpmNetwork.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace nodrava::schedule {

namespace {
bool takesPart(const Task& t) { return !t.isNull && t.active && t.uid != 0 && t.outlineLevel > 0; }
}  // namespace

void CpmNetwork::build(const Project& project) {
    project_ = &project;
    // Before any edge goes in: addLink must not patch an order of the old network.
    orderValid_ = false;
    sweepValid_ = false;
    order_.clear();
    pos_.clear();
    const size_t n = project.tasks.size();
    kind.clear();
    taskOf.clear();
    outAdj.clear();
    inAdj.clear();
    edges.clear();
    startNode.assign(n, -1);
    finishNode.assign(n, -1);
    parent.assign(n, -1);
    children.clear();

    // Outline: the parent of a row is the nearest row above it with a lower level.
    std::vector<int> open;  // rows of the current outline path
    for (size_t i = 0; i < n; ++i) {
        const Task& t = project.tasks[i];
        if (!takesPart(t)) continue;
        while (!open.empty() && project.tasks[static_cast<size_t>(open.back())].outlineLevel >= t.outlineLevel)
            open.pop_back();
        if (!open.empty()) parent[i] = open.back();
        open.push_back(static_cast<int>(i));
    }
    {
        std::vector<int> count(n, 0);
        size_t subtasks = 0;
        for (size_t i = 0; i < n; ++i)
            if (parent[i] >= 0) {
                ++count[static_cast<size_t>(parent[i])];
                ++subtasks;
            }
        children.reserve(n, subtasks);
        for (size_t i = 0; i < n; ++i) children.addList(static_cast<size_t>(count[i]));
        for (size_t i = 0; i < n; ++i)
            if (parent[i] >= 0) children.push_back(static_cast<size_t>(parent[i]), static_cast<int>(i));
    }
    auto newNode = [&](NodeKind k, int task) {
        kind.push_back(k);
        taskOf.push_back(task);
        return static_cast<int>(kind.size()) - 1;
    };
    for (size_t i = 0; i < n; ++i) {
        if (!takesPart(project.tasks[i])) continue;
        const int ti = static_cast<int>(i);
        if (!children[i].empty()) {
            startNode[i] = newNode(NodeKind::SummaryStart, ti);
            finishNode[i] = newNode(NodeKind::SummaryFinish, ti);
        } else {
            startNode[i] = finishNode[i] = newNode(NodeKind::Leaf, ti);
        }
    }
    // UIDs are mostly 1..n: a plain table answers faster than the project's hash map.
    int maxUid = 0;
    bool compact = true;
    for (const auto& t : project.tasks) {
        if (t.uid < 0 || t.uid > static_cast<int>(4 * n + 1024)) compact = false;
        maxUid = std::max(maxUid, t.uid);
    }
    uidIndex_.clear();
    if (compact) {
        uidIndex_.assign(static_cast<size_t>(maxUid) + 1, -1);
        for (size_t i = 0; i < n; ++i) uidIndex_[static_cast<size_t>(project.tasks[i].uid)] = static_cast<int>(i);
    }
    // Every node's lists laid out at once with room for what goes in, and one
    // more for a trial link, so building does not reallocate.
    std::vector<int> outDeg(kind.size(), 0), inDeg(kind.size(), 0);
    size_t structural = 0, linked = 0;
    for (size_t i = 0; i < n; ++i)
        if (parent[i] >= 0) {
            const auto p = static_cast<size_t>(parent[i]);
            ++outDeg[static_cast<size_t>(startNode[p])];
            ++inDeg[static_cast<size_t>(startNode[i])];
            ++outDeg[static_cast<size_t>(finishNode[i])];
            ++inDeg[static_cast<size_t>(finishNode[p])];
            structural += 2;
        }
    for (const auto& l : project.links) {
        const int p = taskIndex(l.predecessorUid), s = taskIndex(l.successorUid);
        if (p < 0 || s < 0 || finishNode[static_cast<size_t>(p)] < 0 || startNode[static_cast<size_t>(s)] < 0) continue;
        ++outDeg[static_cast<size_t>(finishNode[static_cast<size_t>(p)])];
        ++inDeg[static_cast<size_t>(startNode[static_cast<size_t>(s)])];
        ++linked;
    }
    outAdj.reserve(kind.size(), structural + linked + kind.size());
    inAdj.reserve(kind.size(), structural + linked + kind.size());
    for (size_t v = 0; v < kind.size(); ++v) {
        outAdj.addList(static_cast<size_t>(outDeg[v]) + 1);
        inAdj.addList(static_cast<size_t>(inDeg[v]) + 1);
    }
    edges.reserve(structural + linked);
    for (size_t i = 0; i < n; ++i)
        if (parent[i] >= 0) {
            const auto p = static_cast<size_t>(parent[i]);
            addEdge(startNode[p], startNode[i], true, Link{});
            addEdge(finishNode[i], finishNode[p], true, Link{});
        }
    for (const auto& l : project.links) addLink(l);
    stamp_.assign(kind.size(), 0);
    orderValid_ = false;
    pendingEdge_ = -1;
    labelsLost();
}

void CpmNetwork::addEdge(int from, int to, bool structural, const Link& link) {
    CpmEdge e;
    e.from = from;
    e.to = to;
    e.structural = structural;
    e.link = EdgeLink{link.type, link.lagFormat, link.linkLag};
    e.elapsedLag = DurationFormat::isElapsed(link.lagFormat);
    const int id = static_cast<int>(edges.size());
    e.outSlot = static_cast<int>(outAdj[static_cast<size_t>(from)].size());
    e.inSlot = static_cast<int>(inAdj[static_cast<size_t>(to)].size());
    edges.push_back(e);
    sweepValid_ = false;
    CpmAdj a;
    a.edge = id;
    a.linkType = static_cast<std::uint8_t>(e.link.type);
    a.structural = structural;
    a.elapsedLag = e.elapsedLag;
    a.node = to;
    outAdj.push_back(static_cast<size_t>(from), a);
    a.node = from;
    inAdj.push_back(static_cast<size_t>(to), a);
}

int CpmNetwork::addLink(const Link& link) {
    if (link.crossProject) return -1;
    const int p = taskIndex(link.predecessorUid);
    const int s = taskIndex(link.successorUid);
    if (p < 0 || s < 0 || finishNode[static_cast<size_t>(p)] < 0 || startNode[static_cast<size_t>(s)] < 0) return -1;
    const int from = finishNode[static_cast<size_t>(p)];
    const int to = startNode[static_cast<size_t>(s)];
    settleOrder();  // the order is whole again before the next edge waits
    addEdge(from, to, false, link);
    const int id = static_cast<int>(edges.size()) - 1;
    if (labels_ != Labels::None) {
        labels_ = Labels::Sound;
        ++addedSinceLabels_;
    }
    if (!orderValid_) return id;
    const int lo = pos_[static_cast<size_t>(to)], hi = pos_[static_cast<size_t>(from)];
    if (lo > hi) return id;  // the order already has it right
    pendingEdge_ = id;
    return id;
}

void CpmNetwork::settleOrder() {
    const int e = pendingEdge_;
    if (e < 0) return;
    pendingEdge_ = -1;
    if (orderValid_ && usable(edges[static_cast<size_t>(e)])) reorderFor(e);
}

void CpmNetwork::reorderFor(int id) {
    const int from = edges[static_cast<size_t>(id)].from, to = edges[static_cast<size_t>(id)].to;
    if (stamp_.size() < kind.size()) stamp_.resize(kind.size(), 0);
    const int lo = pos_[static_cast<size_t>(to)], hi = pos_[static_cast<size_t>(from)];
    if (lo > hi) return;
    // Reorder only the nodes between the two positions: those reached from `to`
    // and those reaching `from` (dynamic topological sort).
    std::vector<int> fwd, bwd;
    ++epoch_;
    stack_.assign(1, to);
    stamp_[static_cast<size_t>(to)] = epoch_;
    while (!stack_.empty()) {
        const int v = stack_.back();
        stack_.pop_back();
        if (v == from) {  // the new link closes a loop: the next order() finds it
            orderValid_ = false;
            return;
        }
        fwd.push_back(v);
        for (int ei : outEdgeIds(static_cast<size_t>(v))) {
            const auto& e = edges[static_cast<size_t>(ei)];
            if (!usable(e) || pos_[static_cast<size_t>(e.to)] > hi || stamp_[static_cast<size_t>(e.to)] == epoch_)
                continue;
            stamp_[static_cast<size_t>(e.to)] = epoch_;
            stack_.push_back(e.to);
        }
    }
    stack_.assign(1, from);
    stamp_[static_cast<size_t>(from)] = epoch_;
    while (!stack_.empty()) {
        const int v = stack_.back();
        stack_.pop_back();
        bwd.push_back(v);
        for (int ei : inEdgeIds(static_cast<size_t>(v))) {
            const auto& e = edges[static_cast<size_t>(ei)];
            if (!usable(e) || pos_[static_cast<size_t>(e.from)] < lo || stamp_[static_cast<size_t>(e.from)] == epoch_)
                continue;
            stamp_[static_cast<size_t>(e.from)] = epoch_;
            stack_.push_back(e.from);
        }
    }
    auto byPos = [&](int a, int b) { return pos_[static_cast<size_t>(a)] < pos_[static_cast<size_t>(b)]; };
    std::sort(fwd.begin(), fwd.end(), byPos);
    std::sort(bwd.begin(), bwd.end(), byPos);
    std::vector<int> slots;
    slots.reserve(fwd.size() + bwd.size());
    for (int v : bwd) slots.push_back(pos_[static_cast<size_t>(v)]);
    for (int v : fwd) slots.push_back(pos_[static_cast<size_t>(v)]);
    std::sort(slots.begin(), slots.end());
    sweepValid_ = false;
    size_t k = 0;
    for (int v : bwd) pos_[static_cast<size_t>(v)] = slots[k++];
    for (int v : fwd) pos_[static_cast<size_t>(v)] = slots[k++];
    for (int v : bwd) order_[static_cast<size_t>(pos_[static_cast<size_t>(v)])] = v;
    for (int v : fwd) order_[static_cast<size_t>(pos_[static_cast<size_t>(v)])] = v;
}

int CpmNetwork::linkEdge(const Link& link) const {
    const int p = taskIndex(link.predecessorUid);
    const int s = taskIndex(link.successorUid);
    if (p < 0 || s < 0 || finishNode[static_cast<size_t>(p)] < 0 || startNode[static_cast<size_t>(s)] < 0) return -1;
    const int from = finishNode[static_cast<size_t>(p)];
    const int to = startNode[static_cast<size_t>(s)];
    int fallback = -1;
    for (int ei : outEdgeIds(static_cast<size_t>(from))) {
        const auto& e = edges[static_cast<size_t>(ei)];
        if (e.structural || !e.alive || e.to != to) continue;
        if (e.link.type == link.type && e.link.linkLag == link.linkLag) return ei;
        if (fallback < 0) fallback = ei;
    }
    return fallback;
}

int CpmNetwork::removeLink(const Link& link) {
    const int ei = linkEdge(link);
    if (ei >= 0 && ei == pendingEdge_) pendingEdge_ = -1;  // never placed: the order holds without it
    if (ei >= 0) {
        const bool wasUsable = usable(edges[static_cast<size_t>(ei)]);
        edges[static_cast<size_t>(ei)].alive = false;  // an order stays valid when edges go
        setUsable(ei);
        if (labels_ != Labels::None && wasUsable) {
            if (static_cast<size_t>(ei) >= labelEdges_) {
                // Not in the labels: once every such edge is gone they are exact again.
                if (--addedSinceLabels_ == 0) labels_ = Labels::Exact;
            } else if (!searchReaches(edges[static_cast<size_t>(ei)].from, edges[static_cast<size_t>(ei)].to)) {
                labelsLost();  // a path went with it
            }
        }
    }
    return ei;
}

bool CpmNetwork::dropNewest(int edge) {
    if (edge < 0 || edge != static_cast<int>(edges.size()) - 1 || usable(edges.back())) return false;
    const size_t from = static_cast<size_t>(edges.back().from), to = static_cast<size_t>(edges.back().to);
    const auto out = outAdj[from];
    const auto in = inAdj[to];
    if (out.empty() || in.empty() || out.back().edge != edge || in.back().edge != edge) return false;
    outAdj.pop_back(from);
    inAdj.pop_back(to);
    edges.pop_back();                              // never usable: the sweep's edges stay as they are
    if (labelEdges_ > edges.size()) labelsLost();  // made while it was there
    return true;
}

bool CpmNetwork::kahn() {
    pendingEdge_ = -1;  // the whole order is made anew
    sweepValid_ = false;
    const size_t n = kind.size();
    std::vector<int> indeg(n, 0);
    for (const auto& e : edges)
        if (usable(e)) ++indeg[static_cast<size_t>(e.to)];
    order_.clear();
    order_.reserve(n);
    // The lowest ready node first: where row order already agrees with the links
    // the passes then walk memory in row order.
    std::vector<int> ready;
    for (size_t v = 0; v < n; ++v)
        if (indeg[v] == 0) ready.push_back(static_cast<int>(v));
    std::make_heap(ready.begin(), ready.end(), std::greater<int>());
    while (!ready.empty()) {
        std::pop_heap(ready.begin(), ready.end(), std::greater<int>());
        const int v = ready.back();
        ready.pop_back();
        order_.push_back(v);
        for (int ei : outEdgeIds(static_cast<size_t>(v))) {
            const auto& e = edges[static_cast<size_t>(ei)];
            if (usable(e) && --indeg[static_cast<size_t>(e.to)] == 0) {
                ready.push_back(e.to);
                std::push_heap(ready.begin(), ready.end(), std::greater<int>());
            }
        }
    }
    if (order_.size() != n) return false;
    pos_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) pos_[static_cast<size_t>(order_[i])] = static_cast<int>(i);
    orderValid_ = true;
    // Made with the order, as part of the network: the first question of
    // which tasks one reaches then costs no more than the next.
    makeSweep();
    return true;
}

std::vector<std::vector<int>> CpmNetwork::breakLoops() {
    std::vector<std::vector<int>> loops;
    if (kahn()) return loops;
    labelsLost();  // edges leave the network
    // Strongly connected components (iterative Tarjan) over the edges in use.
    const size_t n = kind.size();
    std::vector<int> index(n, -1), low(n, 0), comp(n, -1);
    std::vector<char> onStack(n, 0);
    std::vector<int> st;
    std::vector<std::pair<int, size_t>> call;
    int next = 0, comps = 0;
    for (size_t root = 0; root < n; ++root) {
        if (index[root] >= 0) continue;
        call.emplace_back(static_cast<int>(root), 0);
        while (!call.empty()) {
            auto& [v, k] = call.back();
            const auto vs = static_cast<size_t>(v);
            if (k == 0 && index[vs] < 0) {
                index[vs] = low[vs] = next++;
                st.push_back(v);
                onStack[vs] = 1;
            }
            bool descended = false;
            while (k < outEdgeIds(vs).size()) {
                const auto& e = edges[static_cast<size_t>(outEdgeIds(vs)[k++])];
                if (!usable(e)) continue;
                const auto w = static_cast<size_t>(e.to);
                if (index[w] < 0) {
                    call.emplace_back(e.to, 0);
                    descended = true;
                    break;
                }
                if (onStack[w]) low[vs] = std::min(low[vs], index[w]);
            }
            if (descended) continue;
            if (low[vs] == index[vs]) {
                for (;;) {
                    const int w = st.back();
                    st.pop_back();
                    onStack[static_cast<size_t>(w)] = 0;
                    comp[static_cast<size_t>(w)] = comps;
                    if (w == v) break;
                }
                ++comps;
            }
            const int done = v;
            call.pop_back();
            if (!call.empty()) {
                const auto u = static_cast<size_t>(call.back().first);
                low[u] = std::min(low[u], low[static_cast<size_t>(done)]);
            }
        }
    }
    std::vector<int> size(static_cast<size_t>(comps), 0);
    for (size_t v = 0; v < n; ++v) ++size[static_cast<size_t>(comp[v])];
    std::vector<int> loopOf(static_cast<size_t>(comps), -1);
    for (auto& e : edges) {
        if (!usable(e) || e.structural) continue;
        const int c = comp[static_cast<size_t>(e.from)];
        if (c != comp[static_cast<size_t>(e.to)]) continue;
        e.inLoop = true;
        setUsable(static_cast<int>(&e - edges.data()));
        if (loopOf[static_cast<size_t>(c)] < 0) {
            loopOf[static_cast<size_t>(c)] = static_cast<int>(loops.size());
            loops.emplace_back();
        }
    }
    for (size_t v = 0; v < n; ++v) {
        const int l = loopOf[static_cast<size_t>(comp[v])];
        if (l < 0) continue;
        auto& tasks = loops[static_cast<size_t>(l)];
        if (std::find(tasks.begin(), tasks.end(), taskOf[v]) == tasks.end()) tasks.push_back(taskOf[v]);
    }
    for (auto& l : loops) std::sort(l.begin(), l.end());
    kahn();
    return loops;
}

const std::vector<int>& CpmNetwork::order() {
    settleOrder();
    if (!orderValid_) breakLoops();
    return order_;
}

const std::vector<int>& CpmNetwork::positions() {
    settleOrder();
    if (!orderValid_) breakLoops();
    return pos_;
}

namespace {

// How far down its queue a search over every node reached asks for memory.
constexpr size_t kQueuedAhead = 16;

// Of the nodes pushed from `first` on, puts the one latest (or earliest) in the
// order on top of the stack, so that the search goes on from it.
void nearestOnTop(std::vector<int>& stack, size_t first, const std::vector<int>& pos, bool latest) {
    if (stack.size() < first + 2) return;
    size_t best = first;
    for (size_t k = first + 1; k < stack.size(); ++k) {
        const int pk = pos[static_cast<size_t>(stack[k])], pb = pos[static_cast<size_t>(stack[best])];
        if (latest ? pk > pb : pk < pb) best = k;
    }
    std::swap(stack[best], stack.back());
}

}  // namespace

bool CpmNetwork::reaches(int a, int b) {
    if (a == b) return true;
    const auto& pos = positions();
    if (pos[static_cast<size_t>(a)] > pos[static_cast<size_t>(b)]) return false;
    // Labels pay off over many questions on a large network: made after a few.
    constexpr int kNodesForLabels = 1024, kQueriesForLabels = 16;
    if (labels_ == Labels::None && kind.size() >= kNodesForLabels && ++queriesWithoutLabels_ >= kQueriesForLabels)
        makeLabels();
    if (labels_ != Labels::None) {
        const LabelBits &da = down_[static_cast<size_t>(a)], &ub = up_[static_cast<size_t>(b)];
        for (size_t k = 0; k < da.size(); ++k)
            if (da[k] & ub[k]) return true;
        if (labels_ == Labels::Exact) {
            const LabelBits &ua = up_[static_cast<size_t>(a)], &db = down_[static_cast<size_t>(b)];
            for (size_t k = 0; k < da.size(); ++k)
                if ((ua[k] & ~ub[k]) || (db[k] & ~da[k])) return false;
        }
    }
    return searchReaches(a, b);
}

void CpmNetwork::makeLabels() {
    const auto& ord = order();
    const size_t n = kind.size();
    up_.assign(n, LabelBits{});
    down_.assign(n, LabelBits{});
    constexpr size_t kLandmarks = 64 * std::tuple_size_v<LabelBits>;
    // Spread over the order, so that a path between two tasks far apart passes one.
    for (size_t i = 0; i < kLandmarks && i < n; ++i) {
        const auto v = static_cast<size_t>(ord[(2 * i + 1) * n / (2 * kLandmarks)]);
        up_[v][i / 64] |= std::uint64_t{1} << (i % 64);
        down_[v][i / 64] |= std::uint64_t{1} << (i % 64);
    }
    for (int v : ord)
        for (const CpmAdj& e : outAdj[static_cast<size_t>(v)])
            if (e.ok)
                for (size_t k = 0; k < kLandmarks / 64; ++k)
                    up_[static_cast<size_t>(e.node)][k] |= up_[static_cast<size_t>(v)][k];
    for (auto it = ord.rbegin(); it != ord.rend(); ++it)
        for (const CpmAdj& e : inAdj[static_cast<size_t>(*it)])
            if (e.ok)
                for (size_t k = 0; k < kLandmarks / 64; ++k)
                    down_[static_cast<size_t>(e.node)][k] |= down_[static_cast<size_t>(*it)][k];
    labels_ = Labels::Exact;
    labelEdges_ = edges.size();
    addedSinceLabels_ = 0;
    queriesWithoutLabels_ = 0;
}

bool CpmNetwork::searchReaches(int a, int b) {
    if (a == b) return true;
    const auto& pos = positions();
    const int lo = pos[static_cast<size_t>(a)], hi = pos[static_cast<size_t>(b)];
    if (lo > hi) return false;  // the order rules a path out at once
    if (stamp_.size() < kind.size()) stamp_.resize(kind.size(), 0);
    if (backStamp_.size() < kind.size()) backStamp_.resize(kind.size(), 0);
    // Search forward from a and backward from b at once, each side only
    // between the two positions: a path shows when the sides meet, none when
    // either runs out.
    ++epoch_;
    stack_.assign(1, a);
    backStack_.assign(1, b);
    stamp_[static_cast<size_t>(a)] = epoch_;
    backStamp_[static_cast<size_t>(b)] = epoch_;
    while (!stack_.empty() && !backStack_.empty()) {
        if (stack_.size() <= backStack_.size()) {
            const auto v = static_cast<size_t>(stack_.back());
            stack_.pop_back();
            const size_t first = stack_.size();
            for (const CpmAdj& out : outAdj[v]) {
                const auto w = static_cast<size_t>(out.node);
                if (stamp_[w] == epoch_ || !out.ok) continue;
                if (backStamp_[w] == epoch_) return true;
                if (pos[w] >= hi) continue;
                stamp_[w] = epoch_;
                stack_.push_back(out.node);
            }
            // Go on from the node nearest to b in the order: a path to a
            // far task is then found in a few long strides.
            nearestOnTop(stack_, first, pos, true);
        } else {
            const auto v = static_cast<size_t>(backStack_.back());
            backStack_.pop_back();
            const size_t first = backStack_.size();
            for (const CpmAdj& in : inAdj[v]) {
                const auto w = static_cast<size_t>(in.node);
                if (backStamp_[w] == epoch_ || !in.ok) continue;
                if (stamp_[w] == epoch_) return true;
                if (pos[w] <= lo) continue;
                backStamp_[w] = epoch_;
                backStack_.push_back(in.node);
            }
            nearestOnTop(backStack_, first, pos, false);
        }
    }
    return false;
}

void CpmNetwork::setUsable(int edge) {
    const CpmEdge& e = edges[static_cast<size_t>(edge)];
    sweepValid_ = false;
    outAdj[static_cast<size_t>(e.from)][static_cast<size_t>(e.outSlot)].ok = usable(e);
    inAdj[static_cast<size_t>(e.to)][static_cast<size_t>(e.inSlot)].ok = usable(e);
}

void CpmNetwork::setLag(int edge, std::int64_t minutes) {
    CpmEdge& e = edges[static_cast<size_t>(edge)];
    const auto lag = static_cast<LagMinutes>(minutes);
    if (e.lag == lag) return;  // both ends hold it already
    e.lag = lag;
    outAdj[static_cast<size_t>(e.from)][static_cast<size_t>(e.outSlot)].lag = lag;
    inAdj[static_cast<size_t>(e.to)][static_cast<size_t>(e.inSlot)].lag = lag;
}

int CpmNetwork::taskIndex(int uid) const {
    if (!uidIndex_.empty()) {
        if (uid < 0 || static_cast<size_t>(uid) >= uidIndex_.size()) return -1;
        return uidIndex_[static_cast<size_t>(uid)];
    }
    return project_->indexOfUid(uid);
}

const std::vector<int>& CpmNetwork::reachedFrom(int a) {
    reachedBits_.assign(kind.size() / 64 + 1, 0);
    reached_.clear();
    // Without an order (a loop came in since it was made) the search finds the
    // same nodes; breaking the loop here would change the network.
    if (orderValid()) sweepFrom(a);
    else searchFrom(a);
    return reached_;
}

void CpmNetwork::makeSweep() {
    sweepEdges_.clear();
    sweepEdges_.reserve(edges.size());
    for (size_t k = 0; k < order_.size(); ++k)
        for (const CpmAdj& e : outAdj[static_cast<size_t>(order_[k])])
            if (e.ok)
                sweepEdges_.push_back(
                    {static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(pos_[static_cast<size_t>(e.node)])});
    sweepValid_ = true;
}

void CpmNetwork::sweepFrom(int a) {
    if (!sweepValid_) makeSweep();
    std::vector<std::uint64_t>& at = sweepBits_;
    at.assign(order_.size() / 64 + 1, 0);
    const auto from = static_cast<std::uint32_t>(pos_[static_cast<size_t>(a)]);
    at[from / 64] |= std::uint64_t{1} << (from % 64);
    // An edge passes on whether the node it leaves is reached; the edges
    // leaving nodes before a cannot.
    const auto first = std::lower_bound(sweepEdges_.begin(), sweepEdges_.end(), from,
                                        [](const SweepEdge& e, std::uint32_t k) { return e.from < k; });
    for (auto e = first; e != sweepEdges_.end(); ++e)
        at[e->to / 64] |= (at[e->from / 64] >> (e->from % 64) & 1) << (e->to % 64);
    for (size_t w = from / 64; w < at.size(); ++w)
        for (std::uint64_t bits = at[w]; bits != 0; bits &= bits - 1) {
            const auto v = static_cast<size_t>(order_[w * 64 + static_cast<size_t>(std::countr_zero(bits))]);
            reached_.push_back(static_cast<int>(v));
            reachedBits_[v / 64] |= std::uint64_t{1} << (v % 64);
        }
}

void CpmNetwork::searchFrom(int a) {
    std::vector<int>& out = reached_;
    out.push_back(a);
    const auto mark = [this](size_t v) { reachedBits_[v / 64] |= std::uint64_t{1} << (v % 64); };
    mark(static_cast<size_t>(a));
    for (size_t k = 0; k < out.size(); ++k) {
        // The nodes queued next are known: ask for their lists (first where
        // each list is, then the list itself), so that the fetches overlap.
        if (k + 2 * kQueuedAhead < out.size())
            __builtin_prefetch(outAdj.slotOf(static_cast<size_t>(out[k + 2 * kQueuedAhead])));
        if (k + kQueuedAhead < out.size()) {
            // A list of a few links often crosses into the next cache line.
            const auto list = outAdj[static_cast<size_t>(out[k + kQueuedAhead])];
            __builtin_prefetch(list.data());
            __builtin_prefetch(list.end() - 1);
        }
        for (const CpmAdj& e : outAdj[static_cast<size_t>(out[k])])
            if (e.ok && !reachedLast(e.node)) {
                mark(static_cast<size_t>(e.node));
                out.push_back(e.node);
            }
    }
}

bool CpmNetwork::isAncestor(int ancestorTask, int task) const {
    for (int p = parent[static_cast<size_t>(task)]; p >= 0; p = parent[static_cast<size_t>(p)])
        if (p == ancestorTask) return true;
    return false;
}

}  // namespace nodrava::schedule
