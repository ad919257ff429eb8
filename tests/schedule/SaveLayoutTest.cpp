// A save keeps the file's own layout: one schedule written three ways (one
// line, tab-indented, two spaces with CRLF) is changed the same way, and each
// saved file must be exactly the original with only the changed elements
// rewritten, laid out as their neighbours.

#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace nodrava::schedule;
namespace fs = std::filesystem;

namespace {

// An element, either written whole as the file has it (`raw`) or with children.
struct El {
    std::string tag;  // start tag content: name and attributes
    std::vector<El> kids;
    std::string raw;
};
El raw(std::string text) { return {"", {}, std::move(text)}; }
El value(const std::string& name, const std::string& text) { return raw("<" + name + ">" + text + "</" + name + ">"); }
El el(std::string tag, std::vector<El> kids) { return {std::move(tag), std::move(kids), ""}; }

struct Layout {
    const char* label;
    std::string newline;  // between elements; "" for the one-line form
    std::string unit;
    std::string lineEnd;  // after the declaration and at the end
};

std::string render(const El& e, const Layout& l, int depth) {
    if (e.tag.empty()) return e.raw;
    std::string indent;
    for (int i = 0; i < depth; ++i) indent += l.unit;
    const std::string name = e.tag.substr(0, e.tag.find(' '));
    std::string out = "<" + e.tag + ">";
    for (const El& k : e.kids) out += l.newline + indent + l.unit + render(k, l, depth + 1);
    return out + l.newline + indent + "</" + name + ">";
}

std::string document(const El& root, const Layout& l) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>" + l.lineEnd + render(root, l, 0) + l.lineEnd;
}

El task(int uid, const std::string& name, const std::string& finish, std::vector<El> more) {
    std::vector<El> kids = {value("UID", std::to_string(uid)),
                            value("ID", std::to_string(uid)),
                            value("Name", name),
                            raw("<WBS />"),
                            value("OutlineLevel", "1"),
                            value("Start", "2024-03-04T08:00:00"),
                            value("Finish", finish),
                            value("Duration", "PT16H0M0S"),
                            value("DurationFormat", "7"),
                            value("ConstraintType", "0"),
                            value("CalendarUID", "-1")};
    for (El& m : more) kids.push_back(std::move(m));
    return el("Task", std::move(kids));
}

El predecessor(int uid) {
    return el("PredecessorLink", {value("PredecessorUID", std::to_string(uid)), value("Type", "1"),
                                  value("LinkLag", "0"), value("LagFormat", "7")});
}

// The schedule before (`changed` false) and after the changes the test makes.
El schedule(bool changed) {
    const std::string text1 = std::to_string(findField("Text1")->id);
    std::vector<El> first = {value("Notes", "a &lt; b &amp; &apos;c&apos;")};
    if (changed) first.push_back(el("ExtendedAttribute", {value("FieldID", text1), value("Value", "A&amp;B")}));
    std::vector<El> third;
    if (!changed) third.push_back(predecessor(1));
    third.push_back(predecessor(2));
    std::vector<El> project = {
        value("SaveVersion", "14"), value("Name", "layout.xml"), value("Title", "R&amp;D &#x263A;"), raw("<Company/>"),
        raw("<Author></Author>"),   value("CalendarUID", "1"),   value("MinutesPerDay", "480")};
    if (changed)
        project.push_back(el("ExtendedAttributes",
                             {el("ExtendedAttribute", {value("FieldID", text1), value("FieldName", "Text1")})}));
    project.push_back(el(
        "Calendars", {el("Calendar", {value("UID", "1"), value("Name", "Standard"), value("IsBaseCalendar", "1")})}));
    project.push_back(
        el("Tasks", {task(1, "Design", "2024-03-05T17:00:00", std::move(first)),
                     task(2, "Build", changed ? "2024-03-06T17:00:00" : "2024-03-05T17:00:00", {predecessor(1)}),
                     task(3, "Test", "2024-03-05T17:00:00", std::move(third))}));
    return el("Project xmlns=\"http://schemas.microsoft.com/project\"", std::move(project));
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(SaveLayout, OnlyTheChangedElementsDifferInEveryLayout) {
    const std::vector<Layout> layouts = {
        {"one line", "", "", "\n"},
        {"tabs", "\n", "\t", "\n"},
        {"two spaces, CRLF", "\r\n", "  ", "\r\n"},
    };
    const fs::path dir = fs::path(::testing::TempDir()) / ("layout-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.label);
        const fs::path in = dir / "in.xml", out = dir / "out.xml";
        const std::string before = document(schedule(false), l);
        std::ofstream(in, std::ios::binary) << before;

        auto file = ProjectFile::load(in.string());
        file->save(out.string());
        EXPECT_EQ(readText(out), before);  // nothing changed: not a byte

        Project& p = file->project();
        p.taskByUid(2)->finish = makeDateTime(2024, 3, 6, 17);
        p.taskByUid(1)->setCustomValue(findField("Text1")->id, "A&B");
        p.links.erase(std::remove_if(p.links.begin(), p.links.end(),
                                     [](const Link& k) { return k.successorUid == 3 && k.predecessorUid == 1; }),
                      p.links.end());
        file->save(out.string());
        const std::string after = document(schedule(true), l);
        EXPECT_EQ(readText(out), after);
        // A second save writes the same again: what the first one changed is kept in mind.
        file->save(out.string());
        EXPECT_EQ(readText(out), after);
    }
    fs::remove_all(dir);
}

TEST(SaveLayout, AFileInAnotherEncodingIsSavedWhole) {
    // UTF-16 is parsed from a converted copy: there is no layout to keep, but the save must still be right.
    const Layout tabs{"tabs", "\n", "\t", "\n"};
    const std::string text = document(schedule(false), tabs);
    std::string utf16 = "\xFF\xFE";
    for (char c : text) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    const fs::path dir = fs::path(::testing::TempDir()) / ("layout16-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "in.xml", out = dir / "out.xml";
    std::ofstream(in, std::ios::binary) << utf16;
    auto file = ProjectFile::load(in.string());
    file->project().taskByUid(2)->finish = makeDateTime(2024, 3, 6, 17);
    file->save(out.string());
    auto again = ProjectFile::load(out.string());
    EXPECT_EQ(again->project().taskByUid(2)->finish, makeDateTime(2024, 3, 6, 17));
    EXPECT_EQ(again->project().taskByUid(1)->name, "Design");
    fs::remove_all(dir);
}

namespace {

// As a file saved a while ago is: its timestamp shows a later write.
void age(const fs::path& p) {
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

void changeAsTheLayoutTestDoes(Project& p) {
    p.taskByUid(2)->finish = makeDateTime(2024, 3, 6, 17);
    p.taskByUid(1)->setCustomValue(findField("Text1")->id, "A&B");
    p.links.erase(std::remove_if(p.links.begin(), p.links.end(),
                                 [](const Link& k) { return k.successorUid == 3 && k.predecessorUid == 1; }),
                  p.links.end());
}

}  // namespace

TEST(SaveLayout, AFileWrittenInPlaceSinceItWasReadIsSavedWholeFromWhatWasRead) {
    const Layout tabs{"tabs", "\n", "\t", "\n"};
    const std::string before = document(schedule(false), tabs);
    std::string other = before;
    for (const char* name : {"Design", "Build"}) other.replace(other.find(name), 5, "XXXXX");
    const struct {
        const char* label;
        std::string next;
    } cases[] = {
        {"same size, other names", other},
        {"truncated", ""},
        {"cut in the middle", before.substr(0, before.size() / 2)},
        {"grown", before + std::string(1 << 16, ' ')},
    };
    const fs::path dir = fs::path(::testing::TempDir()) / ("inplace-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path in = dir / "in.xml", out = dir / "out.xml";
        std::ofstream(in, std::ios::binary | std::ios::trunc) << before;
        age(in);
        auto file = ProjectFile::load(in.string());
        changeAsTheLayoutTestDoes(file->project());
        std::ofstream(in, std::ios::binary | std::ios::trunc) << c.next;
        file->save(out.string());

        auto again = ProjectFile::load(out.string());
        const Project& p = again->project();
        ASSERT_EQ(p.tasks.size(), 3u);
        EXPECT_EQ(p.taskByUid(1)->name, "Design");
        EXPECT_EQ(p.taskByUid(2)->name, "Build");
        EXPECT_EQ(p.taskByUid(2)->finish, makeDateTime(2024, 3, 6, 17));
        const std::string* text1 = p.taskByUid(1)->customValue(findField("Text1")->id);
        ASSERT_NE(text1, nullptr);
        EXPECT_EQ(*text1, "A&B");
        EXPECT_EQ(p.links.size(), 2u);
        EXPECT_EQ(readText(out).find("XXXXX"), std::string::npos);
    }
    fs::remove_all(dir);
}

TEST(SaveLayout, AFileReplacedByARenameKeepsItsLayoutOnEverySave) {
    // The host saves over the file it opened: each save replaces it, and the next one still copies from it as read.
    const Layout tabs{"tabs", "\n", "\t", "\n"};
    const std::string before = document(schedule(false), tabs), after = document(schedule(true), tabs);
    const fs::path dir = fs::path(::testing::TempDir()) / ("renamed-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "in.xml";
    std::ofstream(in, std::ios::binary) << before;
    age(in);
    auto file = ProjectFile::load(in.string());
    changeAsTheLayoutTestDoes(file->project());
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        file->save(in.string());
        EXPECT_EQ(readText(in), after);
    }
    fs::remove_all(dir);
}

TEST(SaveLayout, AFileRewrittenInPlaceDuringTheSaveIsNeverMixedIntoIt) {
    // Another program rewrites the file in place (same size, other names) at
    // some moment of each save: the save is the file's layout or the whole
    // document, never bytes of the rewrite.
    const Layout tabs{"tabs", "\n", "\t", "\n"};
    std::vector<El> tasks;
    for (int uid = 1; uid <= 4000; ++uid) tasks.push_back(task(uid, "Named", "2024-03-05T17:00:00", {}));
    const std::string before =
        document(el("Project xmlns=\"http://schemas.microsoft.com/project\"",
                    {value("Name", "race.xml"), value("MinutesPerDay", "480"),
                     el("Calendars",
                        {el("Calendar", {value("UID", "1"), value("Name", "Standard"), value("IsBaseCalendar", "1")})}),
                     el("Tasks", std::move(tasks))}),
                 tabs);
    std::string other = before;
    for (std::size_t at = other.find(">Named<"); at != std::string::npos; at = other.find(">Named<", at))
        other.replace(at + 1, 5, "XXXXX");
    const fs::path dir = fs::path(::testing::TempDir()) / ("race-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "in.xml", out = dir / "out.xml";
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::ofstream(in, std::ios::binary | std::ios::trunc) << before;
        age(in);
        auto file = ProjectFile::load(in.string());
        file->project().taskByUid(2000)->finish = makeDateTime(2024, 3, 6, 17);
        file->project().taskByUid(3000)->setCustomValue(findField("Text1")->id, "A&B");
        std::atomic<bool> stop{false};
        std::thread rewriter([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(400 * round));
            const int fd = ::open(in.c_str(), O_WRONLY);
            for (bool flip = false; !stop; flip = !flip) {
                const std::string& text = flip ? before : other;
                if (::pwrite(fd, text.data(), text.size(), 0) < 0) break;
            }
            ::close(fd);
        });
        file->save(out.string());
        stop = true;
        rewriter.join();
        EXPECT_EQ(readText(out).find("XXXXX"), std::string::npos);
        auto again = ProjectFile::load(out.string());
        ASSERT_EQ(again->project().tasks.size(), 4000u);
        EXPECT_EQ(again->project().taskByUid(2000)->finish, makeDateTime(2024, 3, 6, 17));
        // A value the save adds to a task is in the file, whichever way it was saved.
        const std::string* text1 = again->project().taskByUid(3000)->customValue(findField("Text1")->id);
        ASSERT_NE(text1, nullptr);
        EXPECT_EQ(*text1, "A&B");
    }
    fs::remove_all(dir);
}
