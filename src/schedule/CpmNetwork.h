#pragma once
// The network the passes walk: one node per leaf task, and a start node and a
// finish node per summary task, so that links on a summary act on all of its
// subtasks without one edge per subtask. Keeps a topological order current for
// the passes and for the loop test.

#include "schedule/Model.h"
#include "schedule/PooledLists.h"

#include <array>
#include <cstdint>
#include <vector>

namespace nodrava::schedule {

enum class NodeKind : std::uint8_t { Leaf, SummaryStart, SummaryFinish };

// What the passes need of a link, kept small so the edges stay cache-friendly.
struct EdgeLink {
    LinkType type = LinkType::FS;
    int lagFormat = DurationFormat::Days;
    std::int64_t linkLag = 0;  // as stored: tenths of a minute, or percent
};

// A lag in minutes as the passes take it: the scheduler refuses lags beyond a
// hundred years of minutes, which 32 bits hold.
using LagMinutes = std::int32_t;

struct CpmEdge {
    int from = 0;
    int to = 0;
    int outSlot = 0, inSlot = 0;  // where outAdj[from] and inAdj[to] hold this edge
    LagMinutes lag = 0;           // worked out by the scheduler
    bool structural = false;      // summary start -> subtask, subtask -> summary finish
    bool alive = true;            // false once the link was removed
    bool inLoop = false;          // part of a loop that came in through the file: left out
    bool elapsedLag = false;
    EdgeLink link;  // link edges only
};

// One end of an edge as a node's own list holds it, with what the passes read,
// so that walking a node's links stays in one piece of memory. 16 bytes: a
// large network holds two per edge.
struct CpmAdj {
    int node = 0;  // the node at the other end
    int edge = 0;
    LagMinutes lag = 0;
    std::uint8_t linkType = static_cast<std::uint8_t>(LinkType::FS);
    bool structural = false;
    bool ok = true;  // usable()
    bool elapsedLag = false;
    LinkType type() const { return static_cast<LinkType>(linkType); }
};
static_assert(sizeof(CpmAdj) == 16);

class CpmNetwork {
public:
    // Nodes for every task that takes part (not blank, active, not the project
    // summary), the outline's structure edges and one edge per link.
    void build(const Project& project);

    // Adds or retires the edge of a link; answers the edge, or -1 when the link
    // does not join two tasks of the network.
    int addLink(const Link& link);
    int removeLink(const Link& link);
    // Forgets a retired edge entirely when it is the newest one (a trial link
    // taken out again at once), so that trials leave nothing behind; answers
    // whether it did. Edge identifiers of other edges are not touched.
    bool dropNewest(int edge);

    // Leaves out the links of each loop and answers the loops as task indexes.
    std::vector<std::vector<int>> breakLoops();

    // Topological order over the edges in use (recomputed when a change broke it).
    const std::vector<int>& order();
    const std::vector<int>& positions();
    bool orderValid() {
        settleOrder();
        return orderValid_;
    }

    // Whether a path leads from node a to node b along the edges in use.
    bool reaches(int a, int b);
    // The same by searching alone, without the landmark labels.
    bool searchReaches(int a, int b);
    // Every node that node a reaches (a included), in no particular order. The
    // list and the marks below are kept for the next search to reuse: a large
    // network's search then allocates nothing.
    const std::vector<int>& reachedFrom(int a);
    // Whether the last reachedFrom met node v.
    bool reachedLast(int v) const {
        const auto i = static_cast<size_t>(v);
        return (reachedBits_[i / 64] >> (i % 64) & 1u) != 0;
    }

    bool usable(const CpmEdge& e) const { return e.alive && !e.inLoop; }

    int nodeCount() const { return static_cast<int>(kind.size()); }

    // Per node.
    std::vector<NodeKind> kind;
    std::vector<int> taskOf;            // index into Project::tasks
    PooledLists<CpmAdj> outAdj, inAdj;  // links out of and into each node

    // The edge identifiers of a node's list.
    struct EdgeIds {
        PooledLists<CpmAdj>::Range<const CpmAdj> list;
        struct It {
            const CpmAdj* p;
            int operator*() const { return p->edge; }
            It& operator++() {
                ++p;
                return *this;
            }
            bool operator!=(const It& o) const { return p != o.p; }
        };
        It begin() const { return {list.data()}; }
        It end() const { return {list.data() + list.size()}; }
        size_t size() const { return list.size(); }
        int operator[](size_t k) const { return list[k].edge; }
    };
    EdgeIds outEdgeIds(size_t v) const { return {outAdj[v]}; }
    EdgeIds inEdgeIds(size_t v) const { return {inAdj[v]}; }
    std::vector<CpmEdge> edges;

    // Per task index: its nodes (-1 when it takes no part), parent summary
    // (-1 at the top) and, for summaries, direct subtasks.
    std::vector<int> startNode, finishNode, parent;
    PooledLists<int> children;

    // Sets an edge's lag in minutes at both of its ends (within the range of LagMinutes).
    void setLag(int edge, std::int64_t minutes);

    bool isAncestor(int ancestorTask, int task) const;
    int taskIndex(int uid) const;  // -1 when no task has it

private:
    int linkEdge(const Link& link) const;  // alive edge of this link, -1 when none
    bool kahn();
    void addEdge(int from, int to, bool structural, const Link& link);

    const Project* project_ = nullptr;
    std::vector<int> uidIndex_;  // dense UID -> task index when UIDs are compact
    std::vector<int> order_, pos_;
    bool orderValid_ = false;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t epoch_ = 0;
    std::vector<int> stack_, backStack_;
    std::vector<std::uint32_t> backStamp_;
    // reachedFrom's queue, and a bit per node it met: small enough to stay in
    // the nearest cache while the lists are read.
    std::vector<int> reached_;
    std::vector<std::uint64_t> reachedBits_;
    // While the order holds, reachedFrom sweeps along it instead of searching:
    // every edge leads to a later position, so with the usable edges as pairs
    // of positions, sorted by where they leave, the node an edge leaves is
    // settled by the time the edge is read. One pass front to back over a
    // block a quarter of the adjacency lists' size, without a branch per node.
    // Made with each new order, and again when first needed after a change to
    // the edges or the order.
    struct SweepEdge {
        std::uint32_t from, to;  // positions in the order
    };
    std::vector<SweepEdge> sweepEdges_;
    std::vector<std::uint64_t> sweepBits_;  // reached, by position
    bool sweepValid_ = false;
    void makeSweep();
    void sweepFrom(int a);
    void searchFrom(int a);
    void setUsable(int edge);  // copies alive/inLoop into both ends
    // The newest link edge when it still has to be placed in the topological
    // order (-1 when none): placing it waits until the order is needed, so a
    // trial link deleted before that costs no reordering.
    int pendingEdge_ = -1;
    void settleOrder();
    void reorderFor(int edge);

    // Landmark labels for the reachability question: for a few hundred nodes
    // spread over the order, which of them reach each node (up_) and which each
    // node reaches (down_), a bit each. a reaches b when some landmark lies
    // between them; while the labels are exact, a landmark that reaches a but
    // not b (or that b reaches but a does not) rules a path out. Links added
    // since the labels were made only add paths, so the first test stays sound;
    // a removed link that leaves its ends connected changes no reachability.
    using LabelBits = std::array<std::uint64_t, 4>;
    enum class Labels : std::uint8_t { None, Exact, Sound };
    Labels labels_ = Labels::None;
    std::vector<LabelBits> up_, down_;
    size_t labelEdges_ = 0;     // edges there were when the labels were made
    int addedSinceLabels_ = 0;  // usable edges added since then
    int queriesWithoutLabels_ = 0;
    void makeLabels();
    void labelsLost() { labels_ = Labels::None; }
};

}  // namespace nodrava::schedule
