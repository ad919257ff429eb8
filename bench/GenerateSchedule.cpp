#include "GenerateSchedule.h"

#include <random>
#include <unordered_set>

namespace nodrava::bench {

using namespace nodrava::schedule;

Project generateSchedule(const GeneratedShape& shape) {
    Project p;
    p.name = "Generated.xml";
    p.startDate = makeDateTime(2024, 1, 8, 8, 0);
    std::mt19937_64 rng(shape.seed);
    p.tasks.reserve(static_cast<size_t>(shape.tasks));
    for (int i = 1; i <= shape.tasks; ++i) {
        Task t;
        t.uid = i;
        t.id = i;
        t.name = "Task " + std::to_string(i);
        const int days = static_cast<int>(rng() % 11);
        t.duration = days == 0 && rng() % 4 != 0 ? 240 : days * 480;
        t.milestone = t.duration == 0;
        p.tasks.push_back(std::move(t));
    }
    p.reindex();
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(static_cast<size_t>(shape.links) * 2);
    p.links.reserve(static_cast<size_t>(shape.links));
    while (static_cast<int>(p.links.size()) < shape.links) {
        const int succ = 2 + static_cast<int>(rng() % static_cast<std::uint64_t>(shape.tasks - 1));
        const int back = 1 + static_cast<int>(rng() % static_cast<std::uint64_t>(std::min(shape.reach, succ - 1)));
        const int pred = succ - back;
        const std::uint64_t key = (static_cast<std::uint64_t>(pred) << 32) | static_cast<std::uint32_t>(succ);
        if (!seen.insert(key).second) continue;
        Link l;
        l.predecessorUid = pred;
        l.successorUid = succ;
        if (static_cast<int>(rng() % 100) < shape.otherTypesPercent) {
            const LinkType others[] = {LinkType::SS, LinkType::FF, LinkType::SF};
            l.type = others[rng() % 3];
        }
        if (static_cast<int>(rng() % 100) < shape.lagPercent)
            l.linkLag = (static_cast<std::int64_t>(rng() % 5) - 1) * 4800;  // -1 .. +3 days, in tenths of a minute
        p.links.push_back(l);
    }
    return p;
}

}  // namespace nodrava::bench
