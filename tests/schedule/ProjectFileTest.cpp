// Reading and saving Project XML files: the corpus of real files, bad input,
// links that cannot be scheduled, and saves that write exactly what changed.

#include "SharedData.h"
#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

using namespace nodrava::schedule;
namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(NODRAVA_SHARED_DIR) / "data" / "mspdi";

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "nodrava-files-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

bool whitespaceOnly(const pugi::xml_node& n) {
    if (n.type() != pugi::node_pcdata) return false;
    for (const char* c = n.value(); *c; ++c)
        if (!std::strchr(" \t\r\n", *c)) return false;
    return true;
}

// Compares two trees: names, attributes, text and order. Whitespace-only text may
// differ. Answers "" when equal, else the path of the first difference.
std::string diff(const pugi::xml_node& a, const pugi::xml_node& b, const std::string& path = "") {
    if (a.type() != b.type()) return path + " (node type)";
    if (std::strcmp(a.name(), b.name()) != 0) return path + " (name " + a.name() + " vs " + b.name() + ")";
    if (std::strcmp(a.value(), b.value()) != 0) return path + " (text '" + a.value() + "' vs '" + b.value() + "')";
    auto aa = a.first_attribute(), ba = b.first_attribute();
    for (; aa && ba; aa = aa.next_attribute(), ba = ba.next_attribute())
        if (std::strcmp(aa.name(), ba.name()) != 0 || std::strcmp(aa.value(), ba.value()) != 0)
            return path + " (attribute " + aa.name() + ")";
    if (aa || ba) return path + " (attribute count)";
    auto skip = [](pugi::xml_node n) {
        while (n && whitespaceOnly(n)) n = n.next_sibling();
        return n;
    };
    auto ac = skip(a.first_child()), bc = skip(b.first_child());
    for (int i = 0; ac && bc; ac = skip(ac.next_sibling()), bc = skip(bc.next_sibling()), ++i) {
        const std::string d = diff(ac, bc, path + "/" + ac.name() + "[" + std::to_string(i) + "]");
        if (!d.empty()) return d;
    }
    if (ac || bc) return path + " (child count)";
    return "";
}

pugi::xml_document parseFile(const fs::path& p) {
    pugi::xml_document d;
    const auto r = d.load_file(p.c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                              pugi::parse_pi | pugi::parse_ws_pcdata_single);
    EXPECT_TRUE(r) << p << ": " << r.description();
    return d;
}

std::vector<fs::path> corpus() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kCorpus))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

pugi::xml_node taskNode(pugi::xml_document& d, int uid) {
    for (auto t : d.document_element().child("Tasks").children("Task"))
        if (std::atoi(t.child_value("UID")) == uid) return t;
    return {};
}

Task& firstWorkTask(Project& p) {
    for (auto& t : p.tasks)
        if (t.uid != 0 && !t.isNull && !t.summary) return t;
    throw std::runtime_error("no work task");
}

}  // namespace

TEST(ProjectFileCorpus, EveryFileLoadsAndSavesAsTheSameDocument) {
    SKIP_WITHOUT_SHARED_DATA();
    const auto files = corpus();
    ASSERT_GE(files.size(), 30u);
    TempDir dir;
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        std::unique_ptr<ProjectFile> file;
        ASSERT_NO_THROW(file = ProjectFile::load(f.string()));
        EXPECT_FALSE(file->project().tasks.empty() && readText(f).find("<Task>") != std::string::npos);
        const fs::path out = dir.path / f.filename();
        file->save(out.string());
        // Nothing changed, so not a byte: the file's own layout is kept.
        EXPECT_TRUE(readText(out) == readText(f));
        auto before = parseFile(f), after = parseFile(out);
        EXPECT_EQ(diff(before, after), "");
        // What was saved loads again to the same model.
        auto again = ProjectFile::load(out.string());
        EXPECT_EQ(again->project().tasks.size(), file->project().tasks.size());
        EXPECT_EQ(again->project().links.size(), file->project().links.size());
    }
}

TEST(ProjectFileCorpus, ChangingOneTextFieldChangesExactlyThat) {
    SKIP_WITHOUT_SHARED_DATA();
    TempDir dir;
    for (const auto& f : corpus()) {
        SCOPED_TRACE(f.filename().string());
        auto file = ProjectFile::load(f.string());
        auto& p = file->project();
        if (std::none_of(p.tasks.begin(), p.tasks.end(),
                         [](const Task& t) { return t.uid != 0 && !t.isNull && !t.summary; }))
            continue;
        Task& t = firstWorkTask(p);
        const FieldId text7 = findField("Text7")->id;
        const std::string* old = t.customValue(text7);
        const std::string oldValue = old ? *old : "";
        const bool hadDefinition = p.fieldDefinition(text7) != nullptr;
        t.setCustomValue(text7, "M07 <&> \"trace\"");
        const fs::path out = dir.path / f.filename();
        file->save(out.string());

        auto before = parseFile(f), after = parseFile(out);
        // Undo the one change in the saved tree: what is left must be the original.
        pugi::xml_node value;
        for (auto ea : taskNode(after, t.uid).children("ExtendedAttribute"))
            if (std::atoi(ea.child_value("FieldID")) == text7) value = ea;
        ASSERT_TRUE(value);
        EXPECT_STREQ(value.child_value("Value"), "M07 <&> \"trace\"");
        if (old) value.child("Value").text().set(oldValue.c_str());
        else value.parent().remove_child(value);
        auto defs = after.document_element().child("ExtendedAttributes");
        if (!hadDefinition) {
            pugi::xml_node def;
            for (auto d : defs.children("ExtendedAttribute"))
                if (std::atoi(d.child_value("FieldID")) == text7) def = d;
            ASSERT_TRUE(def);
            EXPECT_STREQ(def.child_value("FieldName"), "Text7");
            defs.remove_child(def);
            if (!before.document_element().child("ExtendedAttributes")) {
                EXPECT_STREQ(defs.next_sibling().name(), "Calendars");
                after.document_element().remove_child(defs);
            }
        }
        EXPECT_EQ(diff(before, after), "");
    }
}

TEST(ProjectFileRead, ModelValuesFromRealFiles) {
    SKIP_WITHOUT_SHARED_DATA();
    {
        auto f = ProjectFile::load((kCorpus / "links-4types-lags-msp2019.xml").string());
        const auto& p = f->project();
        int byType[4] = {};
        for (const auto& l : p.links) ++byType[static_cast<int>(l.type)];
        EXPECT_EQ(byType[static_cast<int>(LinkType::FS)], 5);
        EXPECT_EQ(byType[static_cast<int>(LinkType::SS)], 1);
        EXPECT_EQ(byType[static_cast<int>(LinkType::FF)], 1);
        EXPECT_EQ(byType[static_cast<int>(LinkType::SF)], 1);
        EXPECT_EQ(p.minutesPerDay, 480);
        EXPECT_TRUE(f->warnings().empty());
        ASSERT_NE(p.calendarByUid(p.calendarUid), nullptr);
        const auto& monday = p.calendarByUid(p.calendarUid)->week.days[1];
        ASSERT_TRUE(monday.has_value());
        EXPECT_EQ(*monday, (DayHours{{480, 720}, {780, 1020}}));
    }
    {
        // Percent lags stay the raw percentage; slack comes in as minutes.
        auto f = ProjectFile::load((kCorpus / "software-development-87tasks-msp2016.xml").string());
        const auto& p = f->project();
        const bool percent = std::any_of(p.links.begin(), p.links.end(), [](const Link& l) {
            return l.linkLag == -75 && DurationFormat::isPercent(l.lagFormat);
        });
        EXPECT_TRUE(percent);
        pugi::xml_document d = parseFile(kCorpus / "software-development-87tasks-msp2016.xml");
        for (const auto& t : p.tasks) {
            const auto n = taskNode(d, t.uid);
            if (!*n.child_value("TotalSlack")) continue;
            EXPECT_EQ(t.totalSlack, std::atoll(n.child_value("TotalSlack")) / 10) << t.uid;
        }
    }
    {
        auto f = ProjectFile::load((kCorpus / "null-tasks-450min-day-msp2007.xml").string());
        const auto& p = f->project();
        EXPECT_EQ(p.minutesPerDay, 450);
        EXPECT_TRUE(std::any_of(p.tasks.begin(), p.tasks.end(), [](const Task& t) { return t.isNull; }));
        EXPECT_EQ(p.tasks.front().uid, 0);
        EXPECT_EQ(p.tasks.front().outlineLevel, 0);
    }
    {
        auto f = ProjectFile::load((kCorpus / "custom-field-aliases-msp2003.xml").string());
        const auto& defs = f->project().fieldDefinitions;
        EXPECT_GE(std::count_if(defs.begin(), defs.end(), [](const FieldDefinition& d) { return !d.alias.empty(); }),
                  200);
    }
    {
        auto f = ProjectFile::load((kCorpus / "baselines-0-10-msp2019.xml").string());
        std::set<int> numbers;
        for (const auto& t : f->project().tasks)
            for (int n = 0; n <= 10; ++n)
                if (t.baseline(n).start) numbers.insert(n);
        EXPECT_EQ(numbers.size(), 11u);
    }
    {
        auto f = ProjectFile::load((kCorpus / "custom-text1-30-msp2019.xml").string());
        std::set<FieldId> fields;
        for (const auto& t : f->project().tasks)
            for (const auto& [id, v] : t.custom) fields.insert(id);
        for (int n = 1; n <= 30; ++n) EXPECT_TRUE(fields.count(findField("Text" + std::to_string(n))->id)) << n;
    }
}

// A file of this calendar writes every exception twice: expanded as DayType 0
// entries and as a recurrence rule. Our expansion of the rules must give the same days.
TEST(ProjectFileRead, RecurringExceptionsExpandToTheDaysTheFileLists) {
    SKIP_WITHOUT_SHARED_DATA();
    const fs::path path = kCorpus / "calendar-recurring-exceptions-msp2016.xml";
    auto f = ProjectFile::load(path.string());
    pugi::xml_document d = parseFile(path);
    for (auto cal : d.document_element().child("Calendars").children("Calendar")) {
        std::set<std::int64_t> listed;
        for (auto wd : cal.child("WeekDays").children("WeekDay")) {
            if (std::strcmp(wd.child_value("DayType"), "0") != 0) continue;
            const auto from = parseIsoDateTime(wd.child("TimePeriod").child_value("FromDate"));
            const auto to = parseIsoDateTime(wd.child("TimePeriod").child_value("ToDate"));
            for (auto day = dayOf(*from); day <= dayOf(*to); ++day) listed.insert(day);
        }
        if (listed.empty()) continue;
        const Calendar* c = f->project().calendarByUid(std::atoi(cal.child_value("UID")));
        ASSERT_NE(c, nullptr);
        std::set<std::int64_t> expanded;
        for (const auto& e : c->exceptions)
            for (auto day = e.firstDay; day <= e.lastDay; ++day)
                if (e.occursOn(day)) expanded.insert(day);
        EXPECT_EQ(expanded, listed) << c->name;
    }
}

TEST(ProjectFileRead, OldFilesTakeExceptionsFromDayTypeZero) {
    SKIP_WITHOUT_SHARED_DATA();
    auto f = ProjectFile::load((kCorpus / "sample-20tasks-summaries-msp2003.xml").string());
    pugi::xml_document d = parseFile(kCorpus / "sample-20tasks-summaries-msp2003.xml");
    size_t listed = 0;
    for (auto wd : d.document_element().child("Calendars").select_nodes(".//WeekDay[DayType='0']")) (void)wd, ++listed;
    size_t read = 0;
    for (const auto& c : f->project().calendars) read += c.exceptions.size();
    EXPECT_EQ(read, listed);
}

namespace {

// A small schedule: three tasks, links given by the caller.
std::string smallSchedule(const std::string& links3, const std::string& extra = "") {
    auto task = [](int uid, const std::string& name, const std::string& more) {
        return "<Task><UID>" + std::to_string(uid) + "</UID><ID>" + std::to_string(uid) + "</ID><Name>" + name +
               "</Name><OutlineLevel>1</OutlineLevel><Start>2024-03-04T08:00:00</Start>"
               "<Finish>2024-03-05T17:00:00</Finish><Duration>PT16H0M0S</Duration><DurationFormat>7</DurationFormat>"
               "<ConstraintType>0</ConstraintType><CalendarUID>-1</CalendarUID>" +
               more + "</Task>";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
           "\t<Name>small.xml</Name>\n\t<CalendarUID>1</CalendarUID>\n\t<MinutesPerDay>480</MinutesPerDay>\n" +
           extra +
           "\t<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar></Calendar></"
           "Calendars>\n"
           "\t<Tasks>\n" +
           task(1, "Design", "") + "\n" +
           task(2, "Build",
                "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type><LinkLag>0</LinkLag>"
                "<LagFormat>7</LagFormat></PredecessorLink>") +
           "\n" + task(3, "Test", links3) + "\n\t</Tasks>\n</Project>\n";
}

std::string link(int pred, int type = 1, const std::string& more = "") {
    return "<PredecessorLink><PredecessorUID>" + std::to_string(pred) + "</PredecessorUID><Type>" +
           std::to_string(type) + "</Type>" + more +
           "<LinkLag>4800</LinkLag><LagFormat>7</LagFormat></PredecessorLink>";
}

}  // namespace

TEST(ProjectFileRead, BadInputIsRefusedWithTheFileAndWhatIsWrong) {
    const std::string good = smallSchedule(link(2));
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* expected;  // part of the message
        bool line;             // the message names a line
    };
    const std::vector<Case> cases = {
        {"not XML", "this is not XML at all", "not an XML document", false},
        {"binary", std::string("PK\x03\x04\x00\x01<", 7), "not well-formed XML", true},
        {"empty", "", "not an XML document", false},
        {"other document", "<?xml version=\"1.0\"?>\n<Workbook><Sheet/></Workbook>", "not a Project XML document",
         false},
        {"other namespace", "<Project xmlns=\"urn:other\"><Tasks/></Project>", "not a Project XML document", false},
        {"truncated", good.substr(0, good.size() / 2), "the file ends before its XML document does", true},
        {"end tags crossed", replace("</Tasks>", "</Task></Tasks>"), "not well-formed XML", true},
        {"duplicate UID", replace("<UID>3</UID>", "<UID>2</UID>"), "Task UID 2 appears twice", true},
        {"bad date", replace("<Start>2024-03-04T08:00:00</Start>", "<Start>2024-13-45T08:00:00</Start>"),
         "Task UID 1 Start: '2024-13-45T08:00:00' is not a date", true},
        {"bad number", replace("<OutlineLevel>1</OutlineLevel>", "<OutlineLevel>one</OutlineLevel>"),
         "OutlineLevel: 'one' is not a whole number", true},
        {"outline level out of range",
         replace("<OutlineLevel>1</OutlineLevel>", "<OutlineLevel>2147483647</OutlineLevel>"),
         "OutlineLevel: 2147483647 is out of range", true},
        {"bad duration", replace("<Duration>PT16H0M0S</Duration>", "<Duration>16 hours</Duration>"),
         "is not a duration", true},
        {"bad link type", smallSchedule(link(2, 7)), "is not a link type", true},
        {"lag out of range", replace("<LinkLag>0</LinkLag>", "<LinkLag>1e300</LinkLag>"),
         "LinkLag: '1e300' is not a number", true},
        {"bad custom date",
         smallSchedule("<ExtendedAttribute><FieldID>188743945</FieldID><Value>soon</Value></ExtendedAttribute>"),
         "Date1: 'soon' is not a valid date", true},
        {"doctype with entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE Project [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n" +
             good.substr(good.find("<Project")),
         "document type declaration", true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir.path / "bad.xml";
        writeText(p, c.text);
        try {
            ProjectFile::load(p.string());
            ADD_FAILURE() << "loaded";
        } catch (const FileError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(p.string()), std::string::npos) << m;
            EXPECT_NE(m.find(c.expected), std::string::npos) << m;
            if (c.line) {
                EXPECT_NE(m.find(": line "), std::string::npos) << m;
            }
        }
        EXPECT_EQ(readText(p), c.text);  // never touched
    }
    EXPECT_THROW(ProjectFile::load((dir.path / "missing.xml").string()), FileError);
    EXPECT_THROW(ProjectFile::load(dir.path.string()), FileError);  // a folder
}

// A monthly rule whose step is the largest whole number ends after its first day.
TEST(ProjectFileRead, AHugeRecurrencePeriodEndsTheSeries) {
    const std::string calendar =
        "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><Exceptions><Exception>"
        "<EnteredByOccurrences>0</EnteredByOccurrences><TimePeriod><FromDate>2024-03-04T00:00:00</FromDate>"
        "<ToDate>2030-03-04T23:59:00</ToDate></TimePeriod><Occurrences>1</Occurrences><Name>Audit</Name>"
        "<Type>4</Type><Period>2147483647</Period><MonthDay>4</MonthDay><DayWorking>0</DayWorking>"
        "</Exception></Exceptions></Calendar>";
    std::string text = smallSchedule(link(2));
    const std::string plain =
        "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar></Calendar>";
    text.replace(text.find(plain), plain.size(), calendar);
    TempDir dir;
    writeText(dir.path / "cal.xml", text);
    auto f = ProjectFile::load((dir.path / "cal.xml").string());
    const auto& ex = f->project().calendarByUid(1)->exceptions;
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].firstDay, dayOf(makeDateTime(2024, 3, 4, 0)));
}

TEST(ProjectFileRead, LinksThatCannotBeScheduledAreWarnedAndKept) {
    struct Case {
        const char* name;
        std::string links;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"missing predecessor", link(2) + link(99), "UID 99 names no task"},
        {"self link", link(2) + link(3), "linked to itself"},
        {"other project",
         link(2) + link(42, 1, "<CrossProject>1</CrossProject><CrossProjectName>Other.mpp</CrossProjectName>"),
         "another project (Other.mpp)"},
        // Left out before a good link of the same task: the good one is still the one kept.
        {"no predecessor UID, first", "<PredecessorLink><Type>1</Type></PredecessorLink>" + link(2),
         "a link without a predecessor UID"},
        {"self link, first", link(3) + link(2), "linked to itself"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = dir.path / "in.xml", out = dir.path / "out.xml";
        writeText(in, smallSchedule(c.links));
        auto f = ProjectFile::load(in.string());
        ASSERT_EQ(f->warnings().size(), 1u);
        EXPECT_NE(f->warnings()[0].find("Task 3 'Test' (UID 3)"), std::string::npos) << f->warnings()[0];
        EXPECT_NE(f->warnings()[0].find(c.warning), std::string::npos) << f->warnings()[0];
        ASSERT_EQ(f->project().links.size(), 2u);  // 1->2 and 2->3 only
        for (const Link& l : f->project().links) EXPECT_EQ(l.predecessorUid + 1, l.successorUid);
        // Deleting the good link of task 3 still keeps the unschedulable one as it was.
        auto& links = f->project().links;
        links.erase(std::remove_if(links.begin(), links.end(), [](const Link& l) { return l.successorUid == 3; }),
                    links.end());
        f->save(out.string());
        auto saved = parseFile(out);
        const auto t3 = taskNode(saved, 3);
        std::vector<std::string> preds;
        for (auto l : t3.children("PredecessorLink")) preds.push_back(l.child_value("PredecessorUID"));
        ASSERT_EQ(preds.size(), 1u);
        EXPECT_NE(preds[0], "2");
    }
}

TEST(ProjectFileSave, ChangedValuesAreWrittenInSchemaOrderAndReadBack) {
    TempDir dir;
    const fs::path in = dir.path / "in.xml", out = dir.path / "out.xml";
    writeText(in, smallSchedule(link(2, 3)));
    auto f = ProjectFile::load(in.string());
    auto& p = f->project();
    Task& build = *p.taskByUid(2);
    build.deadline = makeDateTime(2024, 3, 8, 17);
    build.constraintType = ConstraintType::StartNoEarlierThan;
    build.constraintDate = makeDateTime(2024, 3, 4, 8);
    build.totalSlack = -960;
    build.editBaseline(3).finish = makeDateTime(2024, 3, 6, 17);
    build.setCustomValue(findField("Date1")->id, "2024-03-09T17:00:00");
    p.ensureFieldDefinition(findField("Date1")->id, "Date1").alias = "Target Date";
    p.links.push_back(Link{2, 1, -2400, DurationFormat::Days, LinkType::FF, false});  // a new link 2->1
    for (auto& l : p.links)
        if (l.successorUid == 3) l.linkLag = 9600;
    p.links.erase(std::remove_if(p.links.begin(), p.links.end(), [](const Link& l) { return l.successorUid == 2; }),
                  p.links.end());
    p.statusDate = makeDateTime(2024, 3, 6, 17);
    f->save(out.string());

    auto again = ProjectFile::load(out.string());
    const auto& q = again->project();
    const Task& b = *q.taskByUid(2);
    EXPECT_EQ(b.deadline, build.deadline);
    EXPECT_EQ(b.constraintType, ConstraintType::StartNoEarlierThan);
    EXPECT_EQ(b.constraintDate, build.constraintDate);
    EXPECT_EQ(b.totalSlack, -960);
    EXPECT_EQ(b.baseline(3).finish, build.baseline(3).finish);
    EXPECT_EQ(q.statusDate, p.statusDate);
    ASSERT_NE(q.fieldDefinition(findField("Date1")->id), nullptr);
    EXPECT_EQ(q.fieldDefinition(findField("Date1")->id)->alias, "Target Date");
    ASSERT_EQ(q.links.size(), 2u);
    EXPECT_EQ(q.links[0].successorUid, 1);
    EXPECT_EQ(q.links[0].type, LinkType::FF);
    EXPECT_EQ(q.links[0].linkLag, -2400);
    EXPECT_EQ(q.links[1].successorUid, 3);
    EXPECT_EQ(q.links[1].type, LinkType::SS);
    EXPECT_EQ(q.links[1].linkLag, 9600);

    // New elements sit where the schema puts them.
    auto saved = parseFile(out);
    const auto t2 = taskNode(saved, 2);
    std::vector<std::string> names;
    for (auto c : t2.children()) names.push_back(c.name());
    auto pos = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(pos("ConstraintType"), pos("CalendarUID"));
    EXPECT_LT(pos("CalendarUID"), pos("ConstraintDate"));
    EXPECT_LT(pos("ConstraintDate"), pos("Deadline"));
    EXPECT_LT(pos("TotalSlack"), pos("ConstraintType"));
    EXPECT_LT(pos("ExtendedAttribute"), pos("Baseline"));
    EXPECT_EQ(pos("PredecessorLink"), static_cast<long>(names.size()));  // its one link was deleted
    const auto root = saved.document_element();
    EXPECT_STREQ(root.child("ExtendedAttributes").next_sibling().name(), "Calendars");

    // Clearing values removes their elements.
    Task& again2 = *again->project().taskByUid(2);
    again2.deadline.reset();
    again2.constraintType = ConstraintType::AsSoonAsPossible;
    again2.constraintDate.reset();
    again2.custom.clear();
    again->save(out.string());
    auto cleared = parseFile(out);
    const auto c2 = taskNode(cleared, 2);
    EXPECT_FALSE(c2.child("Deadline"));
    EXPECT_FALSE(c2.child("ConstraintDate"));
    EXPECT_FALSE(c2.child("ExtendedAttribute"));
    EXPECT_STREQ(c2.child_value("ConstraintType"), "0");
}

// What a total slack trace leaves: every date of every task moved and three
// text fields written; `round` varies the values so a later round changes them again.
void changeEveryTask(Project& p, int round) {
    const FieldId fields[] = {findField("Text2")->id, findField("Text3")->id, findField("Text4")->id};
    for (Task& t : p.tasks) {
        for (OptDate* d : {&t.start, &t.finish, &t.earlyStart, &t.earlyFinish, &t.lateStart, &t.lateFinish})
            if (*d) **d += 24 * 60 * round;
        if (t.totalSlack) *t.totalSlack += 480;
        for (FieldId f : fields)
            t.setCustomValue(f, "E" + std::to_string((t.uid + round) % 20) + (round > 1 ? "&<" : ""));
        // Some values go again; the first task keeps one, so the field's definition stays as the first save wrote it.
        if (round > 1 && &t != &p.tasks.front() && t.uid % 3 == 0) t.setCustomValue(fields[1], "");
    }
}

// Two rounds of edits in one session, saved after each (and once more with
// nothing changed, which must not change a byte), against one save of a fresh
// load given both rounds: the bytes must be the same. Returns the session's file.
// The schedule in f loaded afresh, given both rounds of edits and saved once.
void savedAtOnce(const fs::path& f, const fs::path& once, void (*edit)(Project&, int)) {
    auto fresh = ProjectFile::load(f.string());
    edit(fresh->project(), 1);
    edit(fresh->project(), 2);
    fresh->save(once.string());
}

std::unique_ptr<ProjectFile> savedInRounds(const fs::path& f, const fs::path& dir, const fs::path& twice,
                                           void (*edit)(Project&, int)) {
    const fs::path once = dir / "once.xml";
    auto file = ProjectFile::load(f.string());
    edit(file->project(), 1);
    file->save(twice.string());
    const std::string first = readText(twice);
    file->save(twice.string());
    EXPECT_TRUE(readText(twice) == first);  // nothing changed since: not a byte
    edit(file->project(), 2);
    file->save(twice.string());
    savedAtOnce(f, once, edit);
    EXPECT_TRUE(readText(twice) == readText(once));
    return file;
}

TEST(ProjectFileCorpus, LaterSavesWriteWhatOneSaveOfAllTheChangesWrites) {
    SKIP_WITHOUT_SHARED_DATA();
    TempDir dir;
    for (const auto& f : corpus()) {
        SCOPED_TRACE(f.filename().string());
        const fs::path twice = dir.path / "twice.xml";
        const auto file = savedInRounds(f, dir.path, twice, changeEveryTask);

        auto again = ProjectFile::load(twice.string());
        ASSERT_EQ(again->project().tasks.size(), file->project().tasks.size());
        for (size_t i = 0; i < file->project().tasks.size(); ++i) {
            const Task &want = file->project().tasks[i], &got = again->project().tasks[i];
            EXPECT_EQ(got.finish, want.finish);
            EXPECT_EQ(got.lateStart, want.lateStart);
            EXPECT_EQ(got.custom, want.custom) << "UID " << want.uid;
        }
    }
}

// Rows moved and one inserted between two saves of a session: each task's
// values still go to its own element, as when the rows stay where they were read.
TEST(ProjectFileCorpus, RowsMovedBetweenSavesWriteWhatRowsInPlaceWrite) {
    SKIP_WITHOUT_SHARED_DATA();
    TempDir dir;
    for (const auto& f : corpus()) {
        SCOPED_TRACE(f.filename().string());
        const fs::path moved = dir.path / "moved.xml", once = dir.path / "once.xml";
        auto file = ProjectFile::load(f.string());
        Project& p = file->project();
        changeEveryTask(p, 1);
        file->save(moved.string());
        // The first row stays (the edits treat it apart); the second goes last,
        // so every row after it lies one place from where it was read.
        if (p.tasks.size() > 2) std::rotate(p.tasks.begin() + 1, p.tasks.begin() + 2, p.tasks.end());
        p.reindex();
        changeEveryTask(p, 2);
        file->save(moved.string());
        savedAtOnce(f, once, changeEveryTask);
        EXPECT_TRUE(readText(moved) == readText(once));
    }
}

// Links a planner edits between saves: some retyped, some removed, new ones
// from the row above; a later round takes some of the new ones out again.
void editLinks(Project& p, int round) {
    for (Link& l : p.links)
        if ((l.successorUid + l.predecessorUid + round) % 5 == 0) {
            l.type = round == 1 ? LinkType::SS : LinkType::FS;
            l.linkLag += 480 * round;
        }
    p.links.erase(std::remove_if(p.links.begin(), p.links.end(),
                                 [&](const Link& l) {
                                     return round == 1 ? (l.successorUid * 3 + l.predecessorUid) % 7 == 0
                                                       : l.type == LinkType::FF && l.successorUid % 20 == 1;
                                 }),
                  p.links.end());
    for (size_t i = 1; i < p.tasks.size(); ++i) {
        const Task &t = p.tasks[i], &above = p.tasks[i - 1];
        if (t.isNull || above.isNull || above.uid == t.uid || t.uid % 10 != (round == 1 ? 1 : 5)) continue;
        p.links.push_back(Link{above.uid, t.uid, 480, DurationFormat::Days, LinkType::FF, false});
    }
}

TEST(ProjectFileCorpus, LinksEditedBetweenSavesAreWrittenAsOneSaveOfTheEditsWrites) {
    SKIP_WITHOUT_SHARED_DATA();
    TempDir dir;
    for (const auto& f : corpus()) {
        SCOPED_TRACE(f.filename().string());
        const fs::path twice = dir.path / "twice.xml";
        const auto file = savedInRounds(f, dir.path, twice, editLinks);

        auto again = ProjectFile::load(twice.string());
        auto key = [](const Link& l) {
            return std::make_tuple(l.successorUid, l.predecessorUid, static_cast<int>(l.type), l.linkLag, l.lagFormat);
        };
        std::multiset<decltype(key(Link{}))> want, got;
        for (const Link& l : file->project().links) want.insert(key(l));
        for (const Link& l : again->project().links) got.insert(key(l));
        EXPECT_TRUE(got == want);
    }
}

TEST(ProjectFileSave, ValuesAndLinksPutBackAfterASaveAreWrittenBack) {
    TempDir dir;
    const fs::path in = dir.path / "in.xml", out = dir.path / "out.xml", plain = dir.path / "plain.xml";
    writeText(in, smallSchedule(link(2, 3)));
    ProjectFile::load(in.string())->save(plain.string());
    auto f = ProjectFile::load(in.string());
    auto& p = f->project();
    Task& t = *p.taskByUid(2);
    const auto start = t.start;
    const auto duration = t.duration;
    const std::vector<Link> links = p.links;
    *t.start += 24 * 60;
    t.duration += 480;
    for (Link& l : p.links) l.type = LinkType::FF;
    f->save(out.string());
    EXPECT_NE(readText(out), readText(plain));
    t.start = start;
    t.duration = duration;
    p.links = links;
    f->save(out.string());
    EXPECT_EQ(readText(out), readText(plain));
}

TEST(ProjectFileSave, AnUnchangedValueKeepsItsOriginalText) {
    // Equal as values, different as text: a save with no change keeps the text.
    TempDir dir;
    const fs::path in = dir.path / "in.xml", out = dir.path / "out.xml";
    std::string text = smallSchedule(link(2));
    auto swap = [&](const std::string& a, const std::string& b) { text.replace(text.find(a), a.size(), b); };
    swap("<Duration>PT16H0M0S</Duration>", "<Duration>PT15H60M0S</Duration>");
    swap("<Start>2024-03-04T08:00:00</Start>", "<Start>2024-03-04T08:00:00.000</Start>");
    swap("<LinkLag>4800</LinkLag>", "<LinkLag>4800.0</LinkLag>");
    writeText(in, "\xEF\xBB\xBF" + text);
    auto f = ProjectFile::load(in.string());
    f->save(out.string());
    const std::string saved = readText(out);
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF<?xml", 0), 0u);  // the byte order mark stays
    EXPECT_NE(saved.find("PT15H60M0S"), std::string::npos);
    EXPECT_NE(saved.find("2024-03-04T08:00:00.000"), std::string::npos);
    EXPECT_NE(saved.find("4800.0"), std::string::npos);
    EXPECT_NE(saved.find("\n\t<Tasks>"), std::string::npos);  // still one element a line, tab-indented
}

// Foreign content nested deeply on one line must not be re-indented a tab per level.
TEST(ProjectFileSave, ADateIsRewrittenOnlyWhenItsValueChanges) {
    // A file's own forms of a date: one naming the model's date keeps its text
    // when the model keeps it, and every one gives way to the new date when it moves.
    struct Case {
        const char* text;
        DateTime value;
    };
    const Case cases[] = {
        {"2024-03-04T08:00:00", makeDateTime(2024, 3, 4, 8)},   {"2024-03-04T08:00", makeDateTime(2024, 3, 4, 8)},
        {" 2024-03-04T08:00:00 ", makeDateTime(2024, 3, 4, 8)}, {"2024-03-04T08:00:40", makeDateTime(2024, 3, 4, 8, 1)},
        {"2024-03-03T24:00:00", makeDateTime(2024, 3, 4)},      {"2024-03-04", makeDateTime(2024, 3, 4)},
    };
    TempDir dir;
    const fs::path in = dir.path / "in.xml", out = dir.path / "out.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = smallSchedule(link(2));
        const std::string start = "<Start>2024-03-04T08:00:00</Start>";
        text.replace(text.find(start), start.size(), std::string("<Start>") + c.text + "</Start>");
        writeText(in, text);
        auto f = ProjectFile::load(in.string());
        Task& t = *f->project().taskByUid(1);
        ASSERT_EQ(t.start, c.value);
        t.finish = *t.finish + 1;  // a change in the task beside the date
        f->save(out.string());
        EXPECT_NE(readText(out).find(std::string("<Start>") + c.text + "</Start>"), std::string::npos);
        t.start = c.value + 24 * 60;
        f->save(out.string());
        EXPECT_NE(readText(out).find("<Start>" + formatIsoDateTime(c.value + 24 * 60) + "</Start>"), std::string::npos);
        EXPECT_EQ(ProjectFile::load(out.string())->project().taskByUid(1)->start, c.value + 24 * 60);
    }
}

TEST(ProjectFileSave, DeeplyNestedForeignContentDoesNotGrow) {
    std::string nested;
    for (int i = 0; i < 3000; ++i) nested += "<x>";
    for (int i = 0; i < 3000; ++i) nested += "</x>";
    const std::string text = smallSchedule(link(2), "\t<Foreign>" + nested + "</Foreign>\n");
    TempDir dir;
    writeText(dir.path / "deep.xml", text);
    auto f = ProjectFile::load((dir.path / "deep.xml").string());
    f->project().taskByUid(1)->name = "Changed";
    f->save((dir.path / "out.xml").string());
    const std::string saved = readText(dir.path / "out.xml");
    EXPECT_LT(saved.size(), text.size() * 2);
    auto back = ProjectFile::load((dir.path / "out.xml").string());
    EXPECT_EQ(back->project().taskByUid(1)->name, "Changed");
}

TEST(ProjectFileSave, AFailedSaveLeavesTheTargetAsItWas) {
    TempDir dir;
    const fs::path in = dir.path / "in.xml";
    writeText(in, smallSchedule(link(2)));
    auto f = ProjectFile::load(in.string());
    f->project().taskByUid(1)->name = "Changed";

    // A directory in the way of the target, and a folder that does not exist.
    const fs::path blocked = dir.path / "blocked.xml";
    fs::create_directory(blocked);
    writeText(blocked / "keep.txt", "kept");
    for (const fs::path& target : {blocked, dir.path / "no-such-folder" / "out.xml"}) {
        SCOPED_TRACE(target.string());
        try {
            f->save(target.string());
            ADD_FAILURE() << "saved";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("not changed"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(readText(blocked / "keep.txt"), "kept");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"blocked.xml", "in.xml"}));  // no temporary file left behind

    // Saving over the original replaces it whole.
    f->save(in.string());
    EXPECT_EQ(ProjectFile::load(in.string())->project().taskByUid(1)->name, "Changed");
}

TEST(ProjectFileCreate, AnEmptyScheduleHasAStandardCalendarAndSaves) {
    auto f = ProjectFile::createEmpty();
    const auto& p = f->project();
    ASSERT_NE(p.calendarByUid(p.calendarUid), nullptr);
    EXPECT_EQ(p.calendarByUid(p.calendarUid)->name, "Standard");
    EXPECT_FALSE(p.calendarByUid(p.calendarUid)->week.days[0]->size());
    EXPECT_EQ(p.calendarByUid(p.calendarUid)->week.days[3]->size(), 2u);
    ASSERT_EQ(p.tasks.size(), 1u);
    EXPECT_EQ(p.tasks[0].uid, 0);
    EXPECT_TRUE(p.startDate.has_value());
    TempDir dir;
    f->save((dir.path / "new.xml").string());
    EXPECT_EQ(ProjectFile::load((dir.path / "new.xml").string())->project().calendars.size(), 1u);
}

TEST(ProjectFileExample, TheBundledScheduleHasWhatTheToolNeeds) {
    const fs::path path = fs::path(NODRAVA_SOURCE_DIR) / "examples" / "office-building.xml";
    auto f = ProjectFile::load(path.string());
    const auto& p = f->project();
    EXPECT_TRUE(f->warnings().empty());
    EXPECT_GE(p.tasks.size(), 60u);
    EXPECT_LE(p.tasks.size(), 151u);
    std::set<std::string> codes;
    for (const auto& t : p.tasks) {
        if (const std::string* code = t.customValue(FieldIds::Text1)) {
            EXPECT_TRUE(t.milestone) << t.name;
            EXPECT_NE(t.customValue(FieldIds::Date1), nullptr) << t.name;
            codes.insert(*code);
        }
    }
    EXPECT_EQ(codes, (std::set<std::string>{"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08"}));
    std::set<LinkType> types;
    bool lead = false, lag = false;
    for (const auto& l : p.links) {
        types.insert(l.type);
        lead |= l.linkLag < 0;
        lag |= l.linkLag > 0;
    }
    EXPECT_EQ(types.size(), 4u);
    EXPECT_TRUE(lead && lag);
    std::set<ConstraintType> constraints;
    for (const auto& t : p.tasks) constraints.insert(t.constraintType);
    for (auto c : {ConstraintType::StartNoEarlierThan, ConstraintType::FinishNoLaterThan, ConstraintType::MustStartOn})
        EXPECT_TRUE(constraints.count(c));
    EXPECT_TRUE(std::any_of(p.tasks.begin(), p.tasks.end(), [](const Task& t) { return t.deadline.has_value(); }));
    ASSERT_NE(p.calendarByUid(p.calendarUid), nullptr);
    EXPECT_EQ(p.calendarByUid(p.calendarUid)->exceptions.size(), 1u);
    for (const char* name : {"Text1", "Date1", "Text2", "Number1", "Text3"})
        EXPECT_NE(p.fieldDefinition(findField(name)->id), nullptr) << name;
    EXPECT_EQ(p.fieldDefinition(FieldIds::Text1)->alias, "Milestone Code");
}

namespace {

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string cell;
    std::getline(s, cell, '|');
    while (std::getline(s, cell, '|')) {
        const auto a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    return out;
}

std::map<std::string, int> countsOf(const std::string& text) {  // "FS 5, SS 1" -> {FS:5, SS:1}
    std::map<std::string, int> m;
    if (text == "none") return m;
    std::stringstream s(text);
    std::string item;
    while (std::getline(s, item, ',')) {
        std::stringstream p(item);
        std::string name;
        int n = 0;
        p >> name >> n;
        m[name] = n;
    }
    return m;
}

}  // namespace

// The corpus description lists what each file holds; the model must hold the same.
TEST(ProjectFileCorpus, CountsMatchTheCorpusDescription) {
    SKIP_WITHOUT_SHARED_DATA();
    std::ifstream manifest(kCorpus / "MANIFEST.md");
    std::string line;
    int checked = 0;
    const char* linkNames[] = {"FF", "FS", "SF", "SS"};
    const char* constraintNames[] = {"ASAP", "ALAP", "MSO", "MFO", "SNET", "SNLT", "FNET", "FNLT"};
    while (std::getline(manifest, line)) {
        const auto c = cells(line);
        if (c.size() < 9 || c[0].size() < 5 || c[0].substr(c[0].size() - 4) != ".xml") continue;
        SCOPED_TRACE(c[0]);
        auto f = ProjectFile::load((kCorpus / c[0]).string());
        const auto& p = f->project();
        int tasks = 0, summaries = 0, started = 0, finished = 0;
        std::map<std::string, int> links, constraints;
        for (const auto& t : p.tasks) {
            if (t.uid == 0 || t.isNull) continue;
            ++tasks;
            summaries += t.summary;
            started += t.actualStart.has_value();
            finished += t.actualFinish.has_value();
            ++constraints[constraintNames[static_cast<int>(t.constraintType)]];
        }
        for (const auto& l : p.links) ++links[linkNames[static_cast<int>(l.type)]];
        EXPECT_EQ(std::to_string(tasks), c[2]);
        EXPECT_EQ(std::to_string(summaries), c[3]);
        EXPECT_EQ(links, countsOf(c[4]));
        EXPECT_EQ(constraints, countsOf(c[5]));
        EXPECT_EQ(std::to_string(started) + "/" + std::to_string(finished), c[7]);
        EXPECT_TRUE(f->warnings().empty());
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(corpus().size()));
}

TEST(ProjectFileRead, WorkWeeksMidnightAndWorkingExceptions) {
    const std::string calendars =
        "<Calendars>"
        "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><BaseCalendarUID>-1</"
        "BaseCalendarUID>"
        "<WeekDays><WeekDay><DayType>1</DayType><DayWorking>0</DayWorking></WeekDay>"
        "<WeekDay><DayType>2</DayType><DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>08:00:00</"
        "FromTime>"
        "<ToTime>12:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay></WeekDays>"
        "<Exceptions><Exception><EnteredByOccurrences>0</"
        "EnteredByOccurrences><TimePeriod><FromDate>2024-03-09T00:00:00</FromDate>"
        "<ToDate>2024-03-10T23:59:00</ToDate></TimePeriod><Name>Weekend "
        "shift</Name><Type>1</Type><DayWorking>1</DayWorking>"
        "<WorkingTimes><WorkingTime><FromTime>09:00:00</FromTime><ToTime>13:00:00</ToTime></WorkingTime></WorkingTimes>"
        "</Exception></Exceptions>"
        "<WorkWeeks><WorkWeek><TimePeriod><FromDate>2024-07-01T00:00:00</FromDate><ToDate>2024-08-30T23:59:00</"
        "ToDate></TimePeriod>"
        "<Name>Summer</Name><WeekDays><WeekDay><DayType>6</DayType><DayWorking>0</DayWorking></WeekDay></WeekDays></"
        "WorkWeek></WorkWeeks>"
        "</Calendar>"
        "<Calendar><UID>2</UID><Name>24 "
        "Hours</Name><IsBaseCalendar>1</IsBaseCalendar><BaseCalendarUID>0</BaseCalendarUID>"
        "<WeekDays><WeekDay><DayType>3</DayType><DayWorking>1</"
        "DayWorking><WorkingTimes><WorkingTime><FromTime>00:00:00</FromTime>"
        "<ToTime>00:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay></WeekDays></Calendar>"
        "<Calendar><UID>3</UID><Name>Crane "
        "operator</Name><IsBaseCalendar>0</IsBaseCalendar><BaseCalendarUID>1</BaseCalendarUID></Calendar>"
        "</Calendars>";
    std::string text = smallSchedule(link(2));
    const std::string old =
        "\t<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar></Calendar></"
        "Calendars>\n";
    text.replace(text.find(old), old.size(), calendars);
    TempDir dir;
    writeText(dir.path / "cal.xml", text);
    auto f = ProjectFile::load((dir.path / "cal.xml").string());
    const auto& p = f->project();
    const Calendar* standard = p.calendarByUid(1);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->week.days[0], DayHours{});
    EXPECT_EQ(standard->week.days[1], (DayHours{{480, 720}}));
    EXPECT_FALSE(standard->week.days[2].has_value());  // not given: inherited
    ASSERT_EQ(standard->exceptions.size(), 1u);
    EXPECT_EQ(standard->exceptions[0].firstDay, daysFromCivil(2024, 3, 9));
    EXPECT_EQ(standard->exceptions[0].lastDay, daysFromCivil(2024, 3, 10));
    EXPECT_EQ(standard->exceptions[0].hours, (DayHours{{540, 780}}));
    EXPECT_FALSE(standard->exceptions[0].recurring);
    ASSERT_EQ(standard->workWeeks.size(), 1u);
    EXPECT_EQ(standard->workWeeks[0].name, "Summer");
    EXPECT_EQ(standard->workWeeks[0].lastDay, daysFromCivil(2024, 8, 30));
    EXPECT_EQ(standard->workWeeks[0].week.days[5], DayHours{});
    EXPECT_EQ(p.calendarByUid(2)->week.days[2], (DayHours{{0, 1440}}));
    EXPECT_FALSE(p.calendarByUid(3)->isBase);
    EXPECT_EQ(p.calendarByUid(3)->baseUid, 1);
}
