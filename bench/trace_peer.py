#!/usr/bin/env python3
"""The peer of the trace benchmark: the same reachability as a backward trace run,
computed with networkx. Reads an edge list ("pred succ" per line) and the events
in list order, times only the reachability and prints the seconds on the first
line, then one line per task that a trace reaches: "id code" (plain: the earliest
event that reaches it; append: every event that reaches it, comma-delimited)."""

import sys
import time

import networkx as nx


def main():
    edges_path, events_path, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    graph = nx.DiGraph()
    with open(edges_path) as f:
        for line in f:
            a, b = line.split()
            graph.add_edge(int(a), int(b))
    with open(events_path) as f:
        events = [(int(i), c) for i, c in (line.split() for line in f if line.strip())]
    for event, _ in events:
        graph.add_node(event)

    began = time.perf_counter()
    codes = {}
    for event, code in events:
        reached = nx.ancestors(graph, event)
        if mode == "append":
            codes[event] = [code]
            for t in reached:
                codes.setdefault(t, []).append(code)
        else:
            codes[event] = code
            for t in reached:
                codes.setdefault(t, code)
    seconds = time.perf_counter() - began

    out = [repr(seconds)]
    for t in sorted(codes):
        c = codes[t]
        out.append("%d %s" % (t, ("," + ",".join(c) + ",") if mode == "append" else c))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
