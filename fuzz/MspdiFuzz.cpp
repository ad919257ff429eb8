// Project XML: load, recalculate, grow the schedule by a task and a link and
// recalculate again (the path a rebuild of the network takes), then save. A
// refusal is fine; a crash, a hang, or a save far larger than what was read is not.

#include "FuzzInput.h"
#include "schedule/Calendar.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"

#include <cstdio>
#include <fstream>

using namespace nodrava::schedule;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = nodrava::fuzz::scratch() / "in.xml";
    const auto out = nodrava::fuzz::scratch() / "out.xml";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::unique_ptr<ProjectFile> file;
    try {
        file = ProjectFile::load(in.string());
    } catch (const FileError&) {
        return 0;
    }
    Project& p = file->project();
    try {
        Scheduler sched(p);
        sched.recalculate();
        int uid = 1, firstLeaf = -1;
        for (const auto& t : p.tasks) {
            uid = std::max(uid, t.uid + 1);
            if (firstLeaf < 0 && !t.summary && !t.isNull && t.uid != 0) firstLeaf = t.uid;
        }
        Task t;
        t.uid = uid;
        t.id = static_cast<int>(p.tasks.size());
        t.name = "Added";
        t.duration = 480;
        p.tasks.push_back(t);
        p.reindex();
        if (firstLeaf >= 0) {
            Link l;
            l.predecessorUid = firstLeaf;
            l.successorUid = uid;
            p.links.push_back(l);
        }
        sched.recalculate();
    } catch (const ScheduleError&) {
        // a schedule the engine refuses; the save must still work
    }
    try {
        file->save(out.string());
    } catch (const FileError&) {
        return 0;
    }
    std::error_code ec;
    const auto saved = std::filesystem::file_size(out, ec);
    // What a save keeps it writes once: never a multiple of the input.
    if (!ec && saved > 2 * size + 256 * 1024) {
        std::fprintf(stderr, "a %zu-byte file saved as %ju bytes\n", size, static_cast<std::uintmax_t>(saved));
        std::abort();
    }
    return 0;
}
