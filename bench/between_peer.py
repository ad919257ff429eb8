#!/usr/bin/env python3
"""The peer of the trace-between benchmark: the tasks between two tasks as
networkx's descendants(start) & ancestors(end). Reads an edge list ("pred succ"
per line), the start and the end; times only the reachability and prints the
seconds on the first line, then the IDs between, one per line."""

import sys
import time

import networkx as nx


def main():
    edges_path, start, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    graph = nx.DiGraph()
    with open(edges_path) as f:
        for line in f:
            a, b = line.split()
            graph.add_edge(int(a), int(b))
    began = time.perf_counter()
    between = (nx.descendants(graph, start) | {start}) & (nx.ancestors(graph, end) | {end})
    seconds = time.perf_counter() - began
    sys.stdout.write("\n".join([repr(seconds)] + [str(t) for t in sorted(between)]) + "\n")


if __name__ == "__main__":
    main()
