// A large schedule read on several threads gives exactly what a read on one
// thread gives: the same rows, links, warnings in the same order, and on bad
// input the same first error at the same element.

#include "schedule/FieldTable.h"
#include "schedule/MspdiDocument.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <optional>
#include <string>

using namespace nodrava::schedule;

namespace {

constexpr int kTasks = 20000;  // several ranges on every thread count tried

// Task i has UID i + 1 unless `uidOf` says otherwise; `extra` is added into
// the elements of the tasks it names.
std::string generate(const std::map<int, std::string>& extra, const std::map<int, int>& uidOf) {
    std::string x =
        "<?xml version=\"1.0\"?>\n<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
        "<MinutesPerDay>480</MinutesPerDay>\n<Tasks>\n";
    for (int i = 0; i < kTasks; ++i) {
        const auto uid = uidOf.count(i) ? uidOf.at(i) : i + 1;
        x += "<Task><UID>" + std::to_string(uid) + "</UID><ID>" + std::to_string(i + 1) + "</ID><Name>Task " +
             std::to_string(i) + (i % 7 == 0 ? " with a name too long for a short string" : "") +
             "</Name><OutlineLevel>1</OutlineLevel><Duration>PT" + std::to_string(8 * (i % 5)) +
             "H0M0S</Duration><Start>2024-01-0" + std::to_string(1 + i % 9) + "T08:00:00</Start>";
        if (i % 3 == 0) x += "<TotalSlack>" + std::to_string(4800 * (i % 4)) + "</TotalSlack>";
        if (i % 11 == 0)
            x += "<ExtendedAttribute><FieldID>" + std::to_string(FieldIds::Text1) + "</FieldID><Value>code " +
                 std::to_string(i) + "</Value></ExtendedAttribute>";
        if (i % 13 == 0) x += "<Baseline><Number>0</Number><Start>2024-02-01T08:00:00</Start></Baseline>";
        for (int k = 1; k <= 3 && k <= i; ++k)
            x += "<PredecessorLink><PredecessorUID>" + std::to_string(i + 1 - k) + "</PredecessorUID><Type>" +
                 std::to_string(k % 4) + "</Type><LinkLag>" + std::to_string(600 * k) + "</LinkLag></PredecessorLink>";
        // Links that only warn, spread over the whole file.
        if (i % 997 == 5) x += "<PredecessorLink><Type>1</Type></PredecessorLink>";
        if (i % 1499 == 7)
            x += "<PredecessorLink><PredecessorUID>3</PredecessorUID><CrossProject>1</CrossProject>"
                 "<CrossProjectName>Other.xml</CrossProjectName></PredecessorLink>";
        if (i % 1999 == 9)
            x += "<PredecessorLink><PredecessorUID>" + std::to_string(uid) + "</PredecessorUID></PredecessorLink>";
        if (i % 2503 == 11) x += "<PredecessorLink><PredecessorUID>999999</PredecessorUID></PredecessorLink>";
        if (extra.count(i)) x += extra.at(i);
        x += "</Task>\n";
    }
    return x + "</Tasks>\n</Project>\n";
}

struct Outcome {
    Project project;
    std::vector<std::string> warnings;
    std::optional<std::string> error;
    std::ptrdiff_t errorAt = -1;
    std::size_t taskNodes = 0;
};

Outcome readWith(const std::string& text, unsigned threads) {
    mspdi::Document doc;
    doc.buffer = text;
    EXPECT_TRUE(doc.xml.load_buffer_inplace(doc.buffer.data(), doc.buffer.size()));
    Outcome o;
    try {
        mspdi::readProject(doc, o.project, threads);
    } catch (const mspdi::ReadError& e) {
        o.error = e.what;
        o.errorAt = e.node.offset_debug();
    }
    o.warnings = doc.warnings;
    o.taskNodes = doc.taskNodes.size();
    return o;
}

void expectSame(const Outcome& one, const Outcome& many) {
    EXPECT_EQ(one.error, many.error);
    EXPECT_EQ(one.errorAt, many.errorAt);
    if (one.error) return;  // the model of a file that failed is dropped
    EXPECT_EQ(one.warnings, many.warnings);
    EXPECT_EQ(one.taskNodes, many.taskNodes);
    const auto& a = one.project;
    const auto& b = many.project;
    ASSERT_EQ(a.tasks.size(), b.tasks.size());
    for (std::size_t i = 0; i < a.tasks.size(); ++i) {
        const Task &s = a.tasks[i], &t = b.tasks[i];
        ASSERT_TRUE(s.uid == t.uid && s.id == t.id && s.name == t.name && s.duration == t.duration &&
                    s.start == t.start && s.totalSlack == t.totalSlack && s.custom == t.custom &&
                    s.baseline(0).start == t.baseline(0).start)
            << "row " << i;
    }
    ASSERT_EQ(a.links.size(), b.links.size());
    for (std::size_t i = 0; i < a.links.size(); ++i) {
        const Link &k = a.links[i], &l = b.links[i];
        ASSERT_TRUE(k.predecessorUid == l.predecessorUid && k.successorUid == l.successorUid &&
                    k.linkLag == l.linkLag && k.type == l.type && k.crossProject == l.crossProject)
            << "link " << i;
    }
    for (int uid : {1, kTasks / 2, kTasks}) EXPECT_EQ(a.indexOfUid(uid), b.indexOfUid(uid));
}

TEST(ParallelRead, SameModelWarningsAndFirstErrorAsOneThread) {
    const std::string badDuration = "<Duration>soon</Duration>";
    const std::string badDate = "<Start>tomorrow</Start>";
    const struct {
        const char* name;
        std::map<int, std::string> extra;
        std::map<int, int> uidOf;
        const char* error;  // part of the error expected, "" for none
    } cases[] = {
        {"good file", {}, {}, ""},
        {"error in a late task", {{kTasks - 3, badDuration}}, {}, "is not a duration"},
        {"error in an early task", {{2, badDate}}, {}, "is not a date"},
        {"errors early and late: the early one", {{4, badDate}, {kTasks - 10, badDuration}}, {}, "is not a date"},
        {"duplicate UID", {}, {{kTasks - 100, 50}}, "appears twice"},
        {"duplicate before an error", {{kTasks - 5, badDuration}}, {{kTasks / 3, 7}}, "appears twice"},
        {"error before a duplicate", {{kTasks / 3, badDate}}, {{kTasks - 5, 7}}, "is not a date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = generate(c.extra, c.uidOf);
        const Outcome one = readWith(text, 1);
        if (*c.error) {
            ASSERT_TRUE(one.error);
            EXPECT_NE(one.error->find(c.error), std::string::npos) << *one.error;
        } else {
            ASSERT_FALSE(one.error) << *one.error;
            EXPECT_EQ(one.project.tasks.size(), std::size_t{kTasks});
            EXPECT_FALSE(one.warnings.empty());
        }
        for (unsigned threads : {0u, 3u, 8u}) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            expectSame(one, readWith(text, threads));
        }
    }
}

}  // namespace
