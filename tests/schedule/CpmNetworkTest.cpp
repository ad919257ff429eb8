// The network under the passes: a rebuild of a grown project after an order
// was made, and the per-edge updates that must reach both ends of an edge.

#include "schedule/CpmNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace nodrava::schedule;

namespace {

Project chain(int tasks, bool backwards) {
    Project p;
    Task root;
    root.uid = 0;
    root.outlineLevel = 0;
    root.summary = true;
    p.tasks.push_back(root);
    for (int i = 1; i <= tasks; ++i) {
        Task t;
        t.uid = t.id = i;
        t.outlineLevel = 1;
        p.tasks.push_back(t);
    }
    // Links against row order force the order to move nodes on every link.
    for (int i = 1; i < tasks; ++i) {
        Link l;
        l.predecessorUid = backwards ? i + 1 : i;
        l.successorUid = backwards ? i : i + 1;
        p.links.push_back(l);
    }
    p.reindex();
    return p;
}

void expectTopological(CpmNetwork& net) {
    const auto& order = net.order();
    const auto& pos = net.positions();
    ASSERT_EQ(order.size(), static_cast<size_t>(net.nodeCount()));
    for (const auto& e : net.edges)
        if (net.usable(e)) {
            EXPECT_LT(pos[static_cast<size_t>(e.from)], pos[static_cast<size_t>(e.to)]);
        }
}

}  // namespace

// A rebuild of a larger project once an order exists must not patch the old,
// smaller order while the new links go in.
TEST(CpmNetworkTest, RebuildOfAGrownProjectAfterAnOrder) {
    const Project small = chain(2, false);
    CpmNetwork net;
    net.build(small);
    expectTopological(net);
    const Project grown = chain(300, true);
    net.build(grown);
    expectTopological(net);
}

// Many links on one node: lag and usability reach the right entry at both ends.
TEST(CpmNetworkTest, EdgeUpdatesReachBothEnds) {
    Project p = chain(1, false);
    for (int i = 2; i <= 40; ++i) {
        Task t;
        t.uid = t.id = i;
        t.outlineLevel = 1;
        p.tasks.push_back(t);
        Link l;
        l.predecessorUid = 1;
        l.successorUid = i;
        p.links.push_back(l);
    }
    p.reindex();
    CpmNetwork net;
    net.build(p);
    for (size_t e = 0; e < net.edges.size(); ++e) net.setLag(static_cast<int>(e), 100 + static_cast<int>(e));
    Link gone;
    gone.predecessorUid = 1;
    gone.successorUid = 17;
    const int removed = net.removeLink(gone);
    ASSERT_GE(removed, 0);
    for (size_t v = 0; v < net.outAdj.size(); ++v) {
        for (const CpmAdj& a : net.outAdj[v]) {
            EXPECT_EQ(a.lag, 100 + a.edge);
            EXPECT_EQ(a.ok, a.edge != removed);
        }
        for (const CpmAdj& a : net.inAdj[v]) {
            EXPECT_EQ(a.lag, 100 + a.edge);
            EXPECT_EQ(a.ok, a.edge != removed);
        }
    }
}

// Links added after the build outgrow the room their nodes' lists were laid out
// with: the lists move (or are all laid out again), and every node still holds
// exactly its own edges, in the order they came, with the right one usable; a
// trial link dropped again leaves nothing behind.
TEST(CpmNetworkTest, LinksAddedAfterTheBuildKeepEveryList) {
    Project p = chain(30, false);
    CpmNetwork net;
    net.build(p);
    for (int to = 3; to <= 30; to += 2) {
        Link l;
        l.predecessorUid = 1;
        l.successorUid = to;
        p.links.push_back(l);
        ASSERT_GE(net.addLink(p.links.back()), 0);
    }
    for (int from = 2; from <= 20; ++from) {
        Link l;
        l.predecessorUid = from;
        l.successorUid = 30;
        p.links.push_back(l);
        ASSERT_GE(net.addLink(p.links.back()), 0);
    }
    // Taken out and put back many times over: the lists are laid out afresh on the way.
    for (int round = 0; round < 200; ++round) {
        Link again;
        again.predecessorUid = 1 + round % 7;
        again.successorUid = 9 + round % 5;
        p.links.push_back(again);
        ASSERT_GE(net.addLink(again), 0);
        ASSERT_GE(net.removeLink(again), 0);
    }
    Link trial;
    trial.predecessorUid = 25;
    trial.successorUid = 30;
    const int e = net.addLink(trial);
    ASSERT_GE(e, 0);
    ASSERT_GE(net.removeLink(trial), 0);
    EXPECT_TRUE(net.dropNewest(e));

    std::vector<std::vector<int>> outs(static_cast<size_t>(net.nodeCount())), ins(outs.size());
    for (size_t ei = 0; ei < net.edges.size(); ++ei) {
        outs[static_cast<size_t>(net.edges[ei].from)].push_back(static_cast<int>(ei));
        ins[static_cast<size_t>(net.edges[ei].to)].push_back(static_cast<int>(ei));
    }
    ASSERT_EQ(net.outAdj.size(), outs.size());
    for (size_t v = 0; v < outs.size(); ++v) {
        std::vector<int> out, in;
        for (const CpmAdj& a : net.outAdj[v]) {
            out.push_back(a.edge);
            EXPECT_EQ(a.node, net.edges[static_cast<size_t>(a.edge)].to);
            EXPECT_EQ(a.ok, net.usable(net.edges[static_cast<size_t>(a.edge)]));
        }
        for (const CpmAdj& a : net.inAdj[v]) {
            in.push_back(a.edge);
            EXPECT_EQ(a.node, net.edges[static_cast<size_t>(a.edge)].from);
        }
        EXPECT_EQ(out, outs[v]) << "node " << v;
        EXPECT_EQ(in, ins[v]) << "node " << v;
    }
    expectTopological(net);
    EXPECT_TRUE(net.reaches(net.startNode[1], net.finishNode[30]));
}

// The tasks each task reaches, after every kind of change to the edges and the
// order: the same as a plain search over the usable edges, whether reachedFrom
// sweeps along the order or (with a loop closed since it was made) searches.
TEST(CpmNetworkTest, ReachedFromFollowsEveryChangeToTheEdges) {
    // Tasks 1-100 linked at random, 101-120 a chain after 100, 121-125 alone.
    Project p = chain(125, false);
    p.links.clear();
    std::uint32_t seed = 7;
    auto next = [&](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    auto link = [](int from, int to) {
        Link l;
        l.predecessorUid = from;
        l.successorUid = to;
        return l;
    };
    for (int k = 0; k < 200; ++k) {
        const int from = 1 + next(95);
        p.links.push_back(link(from, std::min(100, from + 1 + next(10))));
    }
    for (int from = 100; from < 120; ++from) p.links.push_back(link(from, from + 1));
    p.reindex();
    CpmNetwork net;
    net.build(p);
    auto expectSameAsSearch = [&](const char* after) {
        for (int a = 0; a < net.nodeCount(); a += 7) {
            std::vector<char> seen(static_cast<size_t>(net.nodeCount()), 0);
            std::vector<int> todo{a};
            seen[static_cast<size_t>(a)] = 1;
            while (!todo.empty()) {
                const int v = todo.back();
                todo.pop_back();
                for (const CpmEdge& e : net.edges)
                    if (e.from == v && net.usable(e) && !seen[static_cast<size_t>(e.to)]) {
                        seen[static_cast<size_t>(e.to)] = 1;
                        todo.push_back(e.to);
                    }
            }
            std::vector<int> got = net.reachedFrom(a), want;
            std::sort(got.begin(), got.end());
            for (int v = 0; v < net.nodeCount(); ++v) {
                if (seen[static_cast<size_t>(v)]) want.push_back(v);
                ASSERT_EQ(net.reachedLast(v), seen[static_cast<size_t>(v)] != 0) << after << ": " << a << " to " << v;
            }
            ASSERT_EQ(got, want) << after << ": from " << a;
        }
    };
    expectSameAsSearch("the build");
    net.order();
    expectSameAsSearch("the first order");
    // Against row order: the order moves nodes to take it.
    p.links.push_back(link(125, 121));
    ASSERT_GE(net.addLink(p.links.back()), 0);
    p.links.push_back(link(121, 50));
    ASSERT_GE(net.addLink(p.links.back()), 0);
    expectSameAsSearch("links against row order");
    ASSERT_GE(net.removeLink(link(110, 111)), 0);  // the chain cut in two
    expectSameAsSearch("a link removed");
    const Link trial = link(3, 115);
    const int e = net.addLink(trial);
    ASSERT_GE(e, 0);
    expectSameAsSearch("a trial link");
    ASSERT_GE(net.removeLink(trial), 0);
    ASSERT_TRUE(net.dropNewest(e));
    expectSameAsSearch("the trial dropped");
    // Back along the chain's first part: a loop, and no order.
    const Link loop = link(109, 101);
    ASSERT_GE(net.addLink(loop), 0);
    ASSERT_FALSE(net.orderValid());
    expectSameAsSearch("a loop closed");
    ASSERT_GE(net.removeLink(loop), 0);
    expectSameAsSearch("the loop opened");
}
